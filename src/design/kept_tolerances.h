#pragma once
// The tolerances of a design's last MonteCarlo run, kept in its extension block so that the next
// run, also after the design is opened again, offers them.
#include <array>
#include <optional>
#include <string_view>

#include "design/extension_block.h"
#include "rf/element_kinds.h"

namespace vdx {

inline constexpr std::string_view kTolerancesKey = "montecarlo.tolerances";
using TolerancesPercent = std::array<double, kToleranceSlotCount>;

// The tolerances the block holds, by tolerance slot, in percent: nothing without the key, or when
// its value is not that many finite numbers (the questions check their own ranges).
std::optional<TolerancesPercent> keptTolerances(const Extensions& extensions);
// Puts them into the block ("5 0 10 1 2 0"); a full block keeps what it had.
void keepTolerances(Extensions& extensions, const TolerancesPercent& percent);

}  // namespace vdx
