#pragma once
// The design's output over a band of frequencies, computed without drawing: at each frequency the start
// as a frequency change derives it, then every element with the engine's own element procedures at its
// full value, so each point is the output the chart shows at that working frequency.
#include <span>
#include <vector>

#include "design/program_state.h"
#include "rf/elements.h"

namespace vdx {

// Output Γ of elements[0..] chained from start at their full values (the node chain of the engine).
Gamma networkOutput(std::span<const Element> elements, Gamma start, const ElementContext& context);

// n frequencies equally spaced from fromMhz to toMhz, both included; n = 1 gives fromMhz alone.
std::vector<double> bandFrequencies(double fromMhz, double toMhz, int n);

// The output Γ of the design at each of freqsMhz into out (same size): elements 1..elementCount.
void bandResponse(const ProgramState& design, std::span<const double> freqsMhz, std::span<Gamma> out);
// The same at one frequency.
Gamma bandResponseAt(const ProgramState& design, double freqMhz);
// The same with another ladder on the design's start: elements[0..] in place of the design's own.
void bandResponse(const ProgramState& design, std::span<const Element> elements,
                  std::span<const double> freqsMhz, std::span<Gamma> out);

}  // namespace vdx
