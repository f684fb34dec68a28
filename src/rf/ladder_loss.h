#pragma once
// The power a ladder burns, from its elements as the design holds them (each L and C with its own Q):
// the dissipative loss from a node down to the load, and the mismatch loss at a node. The ladder walk
// (rf/ladder) and these agree because both take Q from the element. Pure functions.
#include <optional>
#include <span>

#include "rf/conversions.h"
#include "rf/element.h"
#include "rf/elements.h"

namespace vdx {

// The power entering node `node` (1..elements.size(), the output of elements[node - 1]) over the power
// reaching the load, in dB, through elements[0..node - 1]; `start` is the load's Γ, normalised to the
// context's Z0. 0 exactly for a ladder without loss; no value where dissipatedLossDb has none (no power
// reaches the load) or for a node outside the ladder.
std::optional<double> ladderLossDb(std::span<const Element> elements, Gamma start, const ElementContext& ctx,
                                   int node);

}  // namespace vdx
