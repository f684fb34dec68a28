#pragma once
// The working frequency f0: its entry, the "+"/"-" steps and the sweep across a band, which leaves
// the locus of the network's output on the chart as recorded marks.
#include "program/program.h"

namespace vdx {

// F5 and the start of every new network: asks f0 until it is not 0.
void enterWorkingFrequency(Program& p);
// Re-derives what depends on f0; f0 = 0 asks for it again.
void applyWorkingFrequency(Program& p);
// The network computed anew from the start as it stands, which is kept whatever its kind: what f0
// changes in a fixed start, and a loaded design's start whose file holds the point already.
void computeFromStart(Program& p);

// "+" and "-": f0 moves by tuningStep / 100 MHz, and the network follows at once. Reaching exactly
// 0 asks for f0.
void stepFrequencyUp(Program& p);
void stepFrequencyDown(Program& p);

// The most steps a sweep's band may take: (stop - start) / increment above it is refused.
inline constexpr double kMaxSweepSteps = 1e6;

enum class SweepIncrement { accepted, doesNotMove, tooManySteps };
// Whether an increment may sweep the band: it must move f0 (not 0, and start + increment is not start
// again in doubles) and, pointing towards the stop, reach it within kMaxSweepSteps steps. One that
// points away from the stop runs no pass and is accepted.
SweepIncrement checkSweepIncrement(double startMhz, double stopMhz, double incrementMhz);

// "!": asks start, stop, increment and the steps per cross marker, then marks the network's output
// at every frequency of the band (each pixel once), until the band ends, ESC or the list is full.
// An increment that checkSweepIncrement refuses beeps and is asked again; a pass after which f0
// would not move (doubles too coarse for the increment) is the last. f0 and the normal points per
// arc come back afterwards.
void frequencySweep(Program& p);
// The same with the passes computed ahead on `threads` threads (1: on this one, as they are drawn) where
// the start stays where it is; 0 computes each pass in turn as applyWorkingFrequency does. Every way
// draws the same.
void frequencySweep(Program& p, int threads);

// Ctrl-P: asks the points per arc; a drawn network is redrawn with them at f0.
void setPointsPerArc(Program& p);
// Beep, the "Buffer full" notice on row 23 for two seconds.
void showBufferFull(Program& p);

}  // namespace vdx
