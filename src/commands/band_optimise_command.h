#pragma once
// Ctrl-O: the band optimiser on the design (rf/band_optimiser), against its band requirement.
#include "program/program.h"

namespace vdx {

// Moves the main values of the elements autotune may change (not those left out with "/") so that the
// worst SWR over the requirement's band is least, with standard values for L and C when they are on. Shows
// the evaluations and the best worst SWR while it runs, the arcs of the best design at most ten times a
// second; Esc stops it with the best design found. It ends with the worst SWR before and after and
// whether the requirement is met, until a key. Without a requirement, a start or an element: a beep.
void bandOptimiseCommand(Program& p);

}  // namespace vdx
