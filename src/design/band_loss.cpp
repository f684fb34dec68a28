#include "design/band_loss.h"

#include <algorithm>
#include <vector>

#include "design/start_values.h"
#include "rf/ladder.h"
#include "rf/ladder_loss.h"
#include "rf/two_port.h"

namespace vdx {
namespace {

std::span<const Element> ladderElements(const Design& design) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    return std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count));
}

}  // namespace

void bandLosses(const Design& design, const Settings& settings, Gamma storedStart,
                std::span<const double> freqsMhz, std::span<LadderLoss> out) {
    const std::span<const Element> elements = ladderElements(design);
    ElementContext context{settings.referenceImpedance, 0, settings.lightSpeed};
    const std::size_t n = std::min(freqsMhz.size(), out.size());
    std::vector<Gamma> nodes(elements.size() + 1);
    for (std::size_t i = 0; i < n; ++i) {
        context.freqMhz = freqsMhz[i];
        const Gamma start = startGammaAt(design, settings, storedStart, freqsMhz[i]);
        ladderNodes(elements, start, context, nodes);
        out[i].dissipatedDb = ladderLossDb(elements, start, context, static_cast<int>(elements.size()));
        out[i].mismatchDb = mismatchLossDb(nodes.back());
    }
}

LadderLoss bandLossAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz) {
    LadderLoss loss;
    bandLosses(design, settings, storedStart, std::span<const double>(&freqMhz, 1),
               std::span<LadderLoss>(&loss, 1));
    return loss;
}

}  // namespace vdx
