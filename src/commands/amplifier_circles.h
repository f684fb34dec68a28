#pragma once
// Ctrl-A: the amplifier circles of the selected block over the chart, and keys 1, 2 and 3 that put the
// cursor on ΓMS, ΓML and Γopt while they are shown.
#include "program/program.h"

namespace vdx {

// With a block selected (F6): K, |Δ| and μ on rows 22 and 23, and on the chart, by XOR, the source
// and load stability circles (dashed, with dots on their unstable side), the available and operating
// gain circles of the maximum gain less 1, 2 and 3 dB, the noise circles of NFmin plus 0.25, 0.5 and
// 1 dB, and ΓMS, ΓML and Γopt as small crosses. Pressed again, it takes exactly those pixels off.
// Without a selected block, or with the block out of range at f0, it beeps.
void amplifierCirclesCommand(Program& p);

// 1, 2, 3: the cursor on ΓMS, ΓML or Γopt while the circles are shown, and the readout there; a beep
// where the point does not exist; without the circles nothing, as before there were such keys.
void cursorToSimultaneousSource(Program& p);
void cursorToSimultaneousLoad(Program& p);
void cursorToNoiseOptimum(Program& p);

}  // namespace vdx
