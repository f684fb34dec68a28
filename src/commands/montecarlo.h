#pragma once
// MonteCarlo tolerance analysis (F10): the network is recomputed with every element scattered
// within percentage tolerances, and each distinct end point is left on the chart as a mark that
// "^" takes off and puts back.
#include "program/program.h"

namespace vdx {

// What a trial multiplies a value by: 1 + 2 (r - 0.5) t, uniform in [1 - t, 1 + t) for r in [0, 1).
double toleranceFactor(double r, double tolerance);

// F10: asks the six tolerances and the trial count, runs the trials until the count, ESC or a full
// list, then brings back the panel, the cursor and the nominal network.
void monteCarloRun(Program& p);
// "^": toggles the marks of the latest sweep or MonteCarlo run, in list order.
void toggleMarks(Program& p);

}  // namespace vdx
