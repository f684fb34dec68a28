#pragma once
// The impedance engine: recomputes elements computeFrom..computeTo, each drawn as the arc its
// output follows while the element grows from nothing to its full value.
#include "core/program.h"

namespace vdx {

inline constexpr int kMaxPointsPerArc = 104;  // what one row of the arc store holds

// Erases the old arcs of the elements computed, draws the new ones, stores every node's Γ, moves
// the end marker to the output and makes it the marking position; sets outputGamma and qPenalty.
void computeNetwork(Program& p);
// The four yellow dots around the network's end point (XOR: drawing twice erases).
void toggleEndMarker(Program& p);
// Takes the arcs of elements from..to off the chart and marks them not drawn, so that a later
// computation draws them afresh (the end marker stays as it is).
void eraseArcs(Program& p, int from, int to);
// The whole part of a points-per-arc setting, within what the arc store holds.
int wholePointsPerArc(double pointsPerArc);

}  // namespace vdx
