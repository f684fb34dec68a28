#pragma once
// "#": a coordinate search over the elements' main values that brings the network's output onto
// the chart point under the cursor. Element by element it tries one tuning step up, then two down,
// and keeps whatever lowered the cost.
#include "program/program.h"
#include "rf/conversions.h"

namespace vdx {

inline constexpr int kAutotunePasses = 7;
inline constexpr int kAutotuneCyclesPerPass = 30;

// Squared chart distance of the output from the target, plus the Q penalty the engine worked out.
double cost(Gamma outputGamma, Gamma target, double qPenalty);

// The "#" command. ESC typed during the run stops it at the end of the cycle; the tuned values
// stay, the points per arc and the F7 step come back, and the main loop redraws the full arcs.
void autotune(Program& p);

}  // namespace vdx
