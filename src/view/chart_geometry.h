#pragma once
// The mapping between chart pixels and the reflection coefficient, and the constant-Q arc table.
#include <array>
#include <cstdint>

#include "view/chart_mapping.h"  // the centre and scale of the chart

namespace vdx {

using QArcTable = std::array<std::array<std::int16_t, 4>, 235>;

// Rows of the upper-left quarters of the Q = 0.5, 1, 2, 5 arcs for screen columns 2..234.
QArcTable buildQArcTable();

}  // namespace vdx
