#pragma once
// Undoing what the network drew on the chart, by the same XOR toggles that drew it.
#include <array>
#include <cstdint>
#include <vector>

#include "program/program.h"

namespace vdx::test {

using MarkList = std::vector<std::array<std::int16_t, 2>>;

// Removes the end marker, the arcs, the start marker, the marks of the last sweep and the marks of
// earlier ones (which a new sweep forgets, so the caller keeps them).
void eraseNetworkDrawing(Program& p, const MarkList& earlierMarks);

// The chart area (inside the frame) of two screens is the same.
bool sameChart(const Raster& a, const Raster& b);

}  // namespace vdx::test
