#pragma once
// "Q": the unloaded Q of the selected L or C (0 = ideal), asked in the prompt rows.
#include "program/program.h"

namespace vdx {

// Beeps unless an L or C is selected (F6). Esc leaves the element as it was; a negative Q is refused
// as a bad number and asked again. The network is computed again from the element, whose readout
// then shows its new output and loss; the selection ends there, as it does after F8.
void setElementQuality(Program& p);

}  // namespace vdx
