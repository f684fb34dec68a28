#pragma once
// The impedance engine: recomputes elements computeFrom..computeTo, each drawn as the arc its
// output follows while the element grows from nothing to its full value.
#include "core/program.h"
#include "screen/arc_store.h"

namespace vdx {

// Erases the old arcs of the elements computed, draws the new ones, stores every node's Γ, moves
// the end marker to the output and makes it the marking position; sets outputGamma and qPenalty.
void computeNetwork(Program& p);
// The four yellow dots around the network's end point (XOR: drawing twice erases).
void toggleEndMarker(Program& p);

}  // namespace vdx
