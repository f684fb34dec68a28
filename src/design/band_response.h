#pragma once
// The design's output over a band of frequencies, computed without drawing: at each frequency the start
// as a frequency change derives it, then the engine's own ladder walk (rf/ladder), so each point is the
// output the chart shows at that working frequency, to the bit.
#include <span>
#include <vector>

#include "design/program_state.h"
#include "rf/conversions.h"

namespace vdx {

// n frequencies equally spaced from fromMhz to toMhz, both included; n = 1 gives fromMhz alone.
std::vector<double> bandFrequencies(double fromMhz, double toMhz, int n);

// The output Γ of the design at each of freqsMhz into out (same size): elements 1..elementCount from
// the start at that frequency (startGammaAt, with storedStart for the kinds that keep it).
void bandResponse(const Design& design, const Settings& settings, Gamma storedStart,
                  std::span<const double> freqsMhz, std::span<Gamma> out);
// The same at one frequency.
Gamma bandResponseAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz);
// The same with another ladder on the design's start: elements[0..] in place of the design's own.
void bandResponse(const Design& design, const Settings& settings, Gamma storedStart,
                  std::span<const Element> elements, std::span<const double> freqsMhz, std::span<Gamma> out);

}  // namespace vdx
