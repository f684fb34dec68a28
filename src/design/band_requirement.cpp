#include "design/band_requirement.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/exact_number.h"

namespace vdx {
namespace {

constexpr const char* kF1Key = "band.f1";
constexpr const char* kF2Key = "band.f2";
constexpr const char* kSwrKey = "band.swr";

std::optional<double> numberAt(const Extensions& block, const char* key) {
    const std::string* text = block.find(key);
    return text ? exactNumberOf(*text) : std::nullopt;
}

}  // namespace

bool usableBandRequirement(const BandRequirement& requirement) {
    return requirement.f1Mhz > 0 && requirement.f2Mhz > requirement.f1Mhz &&
           std::isfinite(requirement.f2Mhz) && requirement.swrMax > 1 && std::isfinite(requirement.swrMax);
}

std::optional<BandRequirement> bandRequirementOf(const Extensions& block) {
    const std::optional<double> f1 = numberAt(block, kF1Key), f2 = numberAt(block, kF2Key),
                                swr = numberAt(block, kSwrKey);
    if (!f1 || !f2 || !swr) return std::nullopt;
    const BandRequirement requirement{*f1, *f2, *swr};
    if (!usableBandRequirement(requirement)) return std::nullopt;
    return requirement;
}

void setBandRequirement(Extensions& block, const std::optional<BandRequirement>& requirement) {
    if (!requirement || !usableBandRequirement(*requirement)) {
        block.erase(kF1Key);
        block.erase(kF2Key);
        block.erase(kSwrKey);
        return;
    }
    block.set(kF1Key, shortestText(requirement->f1Mhz));
    block.set(kF2Key, shortestText(requirement->f2Mhz));
    block.set(kSwrKey, shortestText(requirement->swrMax));
}

double reflectionOfSwr(double swr) {
    return (swr - 1) / (swr + 1);
}

double swrOfReflection(double magnitude) {
    if (!(magnitude < 1)) return std::numeric_limits<double>::infinity();
    return (1 + magnitude) / (1 - magnitude);
}

std::optional<double> exactNumberOf(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace vdx
