#include "design/band_response.h"

#include <algorithm>

#include "design/start_values.h"
#include "rf/ladder.h"

namespace vdx {

std::vector<double> bandFrequencies(double fromMhz, double toMhz, int n) {
    std::vector<double> freqs(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        // The last one is exactly toMhz, whatever the rounding of the steps before it.
        freqs[static_cast<std::size_t>(i)] =
            i == n - 1 && n > 1 ? toMhz : fromMhz + (toMhz - fromMhz) * i / (n - 1 > 0 ? n - 1 : 1);
    }
    return freqs;
}

void bandResponse(const Design& design, const Settings& settings, Gamma storedStart,
                  std::span<const double> freqsMhz, std::span<Gamma> out) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    const std::span<const Element> elements =
        std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count));
    bandResponse(design, settings, storedStart, elements, freqsMhz, out);
}

Gamma bandResponseAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz) {
    Gamma out;
    bandResponse(design, settings, storedStart, std::span<const double>(&freqMhz, 1),
                 std::span<Gamma>(&out, 1));
    return out;
}

void bandResponse(const Design& design, const Settings& settings, Gamma storedStart,
                  std::span<const Element> elements, std::span<const double> freqsMhz, std::span<Gamma> out) {
    ElementContext context{settings.referenceImpedance, 0, settings.lightSpeed};
    const std::size_t n = std::min(freqsMhz.size(), out.size());
    std::vector<Gamma> nodes(elements.size() + 1);
    for (std::size_t i = 0; i < n; ++i) {
        context.freqMhz = freqsMhz[i];
        ladderNodes(elements, startGammaAt(design, settings, storedStart, freqsMhz[i]), context, nodes);
        out[i] = nodes.back();
    }
}

}  // namespace vdx
