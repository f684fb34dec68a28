#pragma once
// Ctrl-G: the cursor at a point typed as numbers.
#include "program/program.h"

namespace vdx {

// Asks the point's two values under msgCursorAt, as the display modes in force show the point: with
// the reflection shown as Re and Im or in dB, |r| and phi (degrees); else with Cs/Cp or Ls/Lp shown,
// G and B (siemens); else R and X (ohm). Each field takes numbers as every field does. The cursor
// goes to the point's pixel and the readout shows the typed values exactly (the marking position
// and autotune's target too) until the cursor moves or Z0 changes. Esc or an empty first field
// cancels; a point off the chart (R or G below 0, |r| above 1) beeps and changes nothing.
void typedCursorCommand(Program& p);

}  // namespace vdx
