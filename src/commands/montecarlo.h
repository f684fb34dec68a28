#pragma once
// MonteCarlo tolerance analysis (F10): the network is recomputed with every element scattered
// within percentage tolerances, and each distinct end point is left on the chart as a mark that
// "^" takes off and puts back.
#include "commands/random.h"
#include "program/program.h"

namespace vdx {

// toleranceFactor, what a trial multiplies a value by, lives beside the generator.

// F10: asks the six tolerances and the trial count, runs the trials until the count, ESC or a full
// list, then brings back the panel, the cursor and the nominal network.
void monteCarloRun(Program& p);
// The same with the trials' ladders computed on `threads` threads (1: all on this one); every count
// gives the same run to the bit.
void monteCarloRun(Program& p, int threads);
// "^": toggles the marks of the latest sweep or MonteCarlo run, in list order.
void toggleMarks(Program& p);

}  // namespace vdx
