#include "design/kept_tolerances.h"

#include <charconv>
#include <cmath>
#include <string>

#include "text/exact_number.h"

namespace vdx {

std::optional<TolerancesPercent> keptTolerances(const Extensions& extensions) {
    const std::string* value = extensions.find(kTolerancesKey);
    if (!value) return std::nullopt;
    TolerancesPercent percent{};
    const char* at = value->data();
    const char* end = value->data() + value->size();
    for (double& slot : percent) {
        while (at < end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, slot, std::chars_format::general);
        if (error != std::errc() || !std::isfinite(slot)) return std::nullopt;
        at = next;
    }
    while (at < end && *at == ' ') ++at;
    if (at != end) return std::nullopt;
    return percent;
}

void keepTolerances(Extensions& extensions, const TolerancesPercent& percent) {
    std::string text;
    for (const double slot : percent) {
        if (!text.empty()) text += ' ';
        appendShortest(text, slot);
    }
    extensions.set(kTolerancesKey, text);
}

}  // namespace vdx
