#pragma once
// The mapping between chart pixels and the reflection coefficient, and the constant-Q arc table.
#include <array>
#include <cstdint>

#include "view/chart_mapping.h"  // the centre and scale of the chart

namespace vdx {

using QArcTable = std::array<std::array<std::int16_t, 4>, 235>;

// The constant-Q arcs (Q = 0.5, 1, 2, 5): arcs of circles of a fixed radius in pixels about a point
// on screen column kQArcCentreColumn and the arc's centre row, squashed vertically by kQArcSquash.
struct QArc {
    double radiusPx, centreRow;
};
inline constexpr std::array<QArc, 4> kQArcs = {{{522, 513}, {330, 343}, {260, 257}, {237, 205}}};
inline constexpr double kQArcSquash = 0.729;
inline constexpr int kQArcCentreColumn = 235;
// The screen columns of the stored upper-left quarters; toggleQPoint4 draws their mirror images.
inline constexpr int kQArcFirstColumn = 2, kQArcLastColumn = 234;

// Rows of the upper-left quarters of the Q = 0.5, 1, 2, 5 arcs for screen columns 2..234.
QArcTable buildQArcTable();

}  // namespace vdx
