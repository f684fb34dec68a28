#include "design/band_response.h"

#include <algorithm>

#include "design/start_values.h"

namespace vdx {

Gamma networkOutput(std::span<const Element> elements, Gamma start, const ElementContext& context) {
    Gamma node = start;
    for (const Element& element : elements)
        node = elementOutput(prepareElement(element, context), guardedInputGamma(node), 1.0);
    return node;
}

std::vector<double> bandFrequencies(double fromMhz, double toMhz, int n) {
    std::vector<double> freqs(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        // The last one is exactly toMhz, whatever the rounding of the steps before it.
        freqs[static_cast<std::size_t>(i)] =
            i == n - 1 && n > 1 ? toMhz : fromMhz + (toMhz - fromMhz) * i / (n - 1 > 0 ? n - 1 : 1);
    }
    return freqs;
}

Gamma bandResponseAt(const ProgramState& design, double freqMhz) {
    Gamma out;
    bandResponse(design, std::span<const double>(&freqMhz, 1), std::span<Gamma>(&out, 1));
    return out;
}

void bandResponse(const ProgramState& design, std::span<const double> freqsMhz, std::span<Gamma> out) {
    const int count = std::clamp(design.design.elementCount, 0, kMaxElements);
    const std::span<const Element> elements =
        std::span<const Element>(design.design.elementTable).subspan(1, static_cast<std::size_t>(count));
    bandResponse(design, elements, freqsMhz, out);
}

void bandResponse(const ProgramState& design, std::span<const Element> elements,
                  std::span<const double> freqsMhz, std::span<Gamma> out) {
    ElementContext context{design.settings.referenceImpedance, 0, design.settings.lightSpeed};
    const std::size_t n = std::min(freqsMhz.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        context.freqMhz = freqsMhz[i];
        out[i] = networkOutput(elements, startGammaAt(design, freqsMhz[i]), context);
    }
}

}  // namespace vdx
