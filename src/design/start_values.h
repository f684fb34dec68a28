#pragma once
// The start impedance at a frequency, as a frequency change derives it: pure arithmetic shared by the
// chart's start commands and the band export.
#include <optional>

#include "design/program_state.h"
#include "rf/conversions.h"

namespace vdx {

// X in ohm of the impedance entry's second value at freqMhz: X as typed, a series C (pF) or a series
// L (uH). A capacitance of 0 in series is an open circuit; an overflow keeps its sign as 1e23.
double seriesReactance(char unitLetter, double value, double freqMhz);
// B in siemens of the admittance entry's second value at freqMhz: B as typed, a parallel C (pF) or a
// parallel L (uH). An inductance of 0 in parallel is a short circuit.
double parallelSusceptance(char unitLetter, double value, double freqMhz);

// R and X in ohm of a table start (rows 1..tableRows of the entry) at freqMhz; nothing without rows.
std::optional<Impedance> tableImpedance(const StartEntry& e, double freqMhz);

// The start Γ as the engine cache holds it, node 0: what the start commands last set.
inline Gamma storedStartGamma(const EngineCache& e) {
    return {e.gammaTable[0][0], e.gammaTable[0][1]};
}

// The design's start Γ at freqMhz: kinds 2 to 5 from their entry values, kind 6 from its table, kinds
// 0 and 1 (and a table without rows) storedStart, which does not depend on frequency.
Gamma startGammaAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz);

}  // namespace vdx
