/*
 * Builds one chain matrix per element up to the node, in a fixed array without heap use, and
 * reduces them with the load to a loss in dB.
 */
#include "rf/ladder_loss.h"

#include <array>
#include <cstddef>

#include "rf/two_port.h"

namespace vdx {

std::optional<double> ladderLossDb(std::span<const Element> elements, Gamma start, const ElementContext& ctx,
                                   int node) {
    constexpr std::size_t kMostElements = 64;
    // Node 0 passes and gives an empty span; node 65 gives no value even in a longer ladder,
    // because the array holds 64.
    if (node < 0 || static_cast<std::size_t>(node) > elements.size() ||
        static_cast<std::size_t>(node) > kMostElements)
        return std::nullopt;
    std::array<ChainMatrix, kMostElements> ladder;
    const auto n = static_cast<std::size_t>(node);
    for (std::size_t i = 0; i < n; ++i) ladder[i] = elementChainMatrix(elements[i], ctx, elements[i].quality);
    return dissipatedLossDb(std::span(ladder).first(n), start, ctx.z0Ohm);
}

}  // namespace vdx
