#include "rf/ladder_memo.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vdx {
namespace {

// Bits, not values: NaN is then equal to itself and -0 differs from +0, as the arithmetic may tell.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameBits(Gamma a, Gamma b) {
    return sameBits(a.re, b.re) && sameBits(a.im, b.im);
}

}  // namespace

bool LadderMemo::Key::operator==(const Key& other) const {
    return std::equal(fields.begin(), fields.end(), other.fields.begin(),
                      [](double a, double b) { return sameBits(a, b); });
}

LadderMemo::Key LadderMemo::keyOf(const Element& e) {
    return {{e.kind, e.value, e.connection, e.ztx, e.speedFactor, e.attenuation, e.quality}};
}

bool LadderMemo::sameContext(const ElementContext& context) const {
    return contextKnown_ && sameBits(context.z0Ohm, context_.z0Ohm) &&
           sameBits(context.freqMhz, context_.freqMhz) && sameBits(context.lightSpeed, context_.lightSpeed);
}

void LadderMemo::ladderNodes(std::span<const Element> elements, const ElementContext& context,
                             std::span<Gamma> nodes, ElementRange range) {
    const int first = std::max(range.from, 1);
    const int last =
        std::min({range.to, static_cast<int>(elements.size()), static_cast<int>(nodes.size()) - 1});
    if (first > last) return;
    if (last > static_cast<int>(kCapacity)) return vdx::ladderNodes(elements, context, nodes, range);
    if (!sameContext(context)) {
        // A sweep meets a new context at every step: remembering would only cost it. The memo starts
        // with the next walk in this context.
        for (Entry& entry : entries_) entry.known = entry.walked = false;
        context_ = context;
        contextKnown_ = true;
        return vdx::ladderNodes(elements, context, nodes, range);
    }
    // The walk goes on from the first element that is not as remembered, or whose input is not.
    int from = first;
    for (int i = first; i <= last; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        Entry& entry = entries_[at];
        const Element& e = elements[at];
        const Key key = keyOf(e);
        const bool block = e.kind == kKindBlock || e.block != nullptr;
        if (block || !entry.known || !(entry.key == key)) {
            prepared_[at] = prepareElement(e, context);
            entry = {!block, false, key, {}, {}};
        }
        if (from == i && entry.walked && sameBits(entry.input, nodes[at])) {
            nodes[at + 1] = entry.output;
            from = i + 1;
        }
    }
    if (from > last) return;
    const std::span<const PreparedElement> ladder(prepared_.data(), static_cast<std::size_t>(last));
    vdx::ladderNodesSideBySide(std::span(&ladder, 1), std::span(&nodes, 1), {from, last});
    for (int i = from; i <= last; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        Entry& entry = entries_[at];
        entry.walked = entry.known;
        entry.input = nodes[at];
        entry.output = nodes[at + 1];
    }
}

}  // namespace vdx
