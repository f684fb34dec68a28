#pragma once
// The power the design's ladder loses, over a band or at one node: the dissipative loss between the
// output (or a node) and the load, from the chain matrices of the elements with their Q (rf/ladder_loss),
// and the mismatch loss 10 log10(1 - |Γ|²) of the output (or the node), negative for a mismatch. Each
// is missing where it has no value (no power reaches the load, |Γ| ≥ 1). Pure.
#include <optional>
#include <span>

#include "design/program_state.h"
#include "rf/conversions.h"

namespace vdx {

struct LadderLoss {
    std::optional<double> dissipatedDb;
    std::optional<double> mismatchDb;
};

// At each of freqsMhz (out the same size): the whole ladder, from the start at that frequency
// (startGammaAt, storedStart for the kinds that keep it) to its output.
void bandLosses(const Design& design, const Settings& settings, Gamma storedStart,
                std::span<const double> freqsMhz, std::span<LadderLoss> out);
LadderLoss bandLossAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz);

}  // namespace vdx
