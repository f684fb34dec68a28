#pragma once
// Ctrl-B: the design's band requirement, f1 and f2 in MHz and the SWR limit, asked in the prompt rows.
#include "program/program.h"

namespace vdx {

// "f1(MHz)=", "f2(MHz)=", "SWR max=" (empty: 2). Enter on an empty f1 takes the requirement away; Esc at any
// prompt leaves it as it was. A band that does not rise from a positive f1, or a limit of 1 or less,
// beeps and asks again from f1.
void bandRequirementCommand(Program& p);

}  // namespace vdx
