#pragma once
// The working frequency f0: its entry, the "+"/"-" steps and the sweep across a band, which leaves
// the locus of the network's output on the chart as recorded marks.
#include "program/program.h"

namespace vdx {

// F5 and the start of every new network: asks f0 until it is not 0.
void enterWorkingFrequency(Program& p);
// Re-derives what depends on f0; f0 = 0 asks for it again.
void applyWorkingFrequency(Program& p);

// "+" and "-": f0 moves by tuningStep / 100 MHz, and the network follows at once. Reaching exactly
// 0 asks for f0.
void stepFrequencyUp(Program& p);
void stepFrequencyDown(Program& p);

// "!": asks start, stop, increment and the steps per cross marker, then marks the network's output
// at every frequency of the band (each pixel once), until the band ends, ESC or the list is full.
// f0 and the normal points per arc come back afterwards.
void frequencySweep(Program& p);

// Ctrl-P: asks the points per arc; a drawn network is redrawn with them at f0.
void setPointsPerArc(Program& p);
// Beep, the "Buffer full" notice on row 23 for two seconds.
void showBufferFull(Program& p);

}  // namespace vdx
