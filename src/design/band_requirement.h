#pragma once
// A design's band requirement: the band f1..f2 over which its output must keep the SWR below a limit. Kept in
// the design file's extension block (band.f1, band.f2, band.swr); a design without a requirement has none of
// those keys, so it is written as before. Pure.
#include <array>
#include <optional>
#include <string>

#include "design/extension_block.h"
#include "rf/element_kinds.h"

namespace vdx {

inline constexpr double kDefaultSwrLimit = 2;

struct BandRequirement {
    double f1Mhz = 0, f2Mhz = 0;
    double swrMax = kDefaultSwrLimit;
    bool operator==(const BandRequirement&) const = default;
};

// A requirement needs 0 < f1 < f2, all finite, and an SWR limit above 1.
bool usableBandRequirement(const BandRequirement& requirement);

// The requirement the block holds; nothing when a key is missing, is no number or the requirement is not
// usable.
std::optional<BandRequirement> bandRequirementOf(const Extensions& block);
// Writes the requirement's keys (17 significant digits, so a read gives the same doubles back), or takes them
// out for none. An unusable requirement is taken out as none.
void setBandRequirement(Extensions& block, const std::optional<BandRequirement>& requirement);

// The |Γ| of an SWR: (s - 1) / (s + 1).
double reflectionOfSwr(double swr);
// The SWR of a |Γ|: (1 + m) / (1 - m); infinity from m = 1 on, and for a magnitude that is no number.
double swrOfReflection(double magnitude);

// The whole text as a finite number, or nothing.
std::optional<double> exactNumberOf(const std::string& text);

}  // namespace vdx
