#include "rf/ladder.h"

#include <algorithm>
#include <array>

namespace vdx {
namespace {

// The one walk: element by element, and within each element across the N ladders, over range clipped
// to the shortest of them. The ladders' places are copied into locals, which the element procedures
// cannot reach, so they stay in registers across the calls. Each node is written where it belongs and
// read back from there as the next element's input, as two halves: no wider load waits on the stores.
template <std::size_t N>
void walk(const std::span<const Element>* ladders, const ElementContext& context,
          const std::span<Gamma>* nodes, ElementRange range) {
    const int first = std::max(range.from, 1);
    int last = range.to;
    for (std::size_t v = 0; v < N; ++v)
        last = std::min({last, static_cast<int>(ladders[v].size()), static_cast<int>(nodes[v].size()) - 1});
    if (first > last) return;
    std::array<const Element*, N> elements;
    std::array<Gamma*, N> out;
    for (std::size_t v = 0; v < N; ++v) {
        elements[v] = ladders[v].data();
        out[v] = nodes[v].data();
    }
    const auto step = [&](int i, bool fromStart) {
        for (std::size_t v = 0; v < N; ++v)
            out[v][i] = elementOutput(prepareElement(elements[v][i - 1], context),
                                      elementInputGamma(out[v][i - 1], fromStart), 1.0);
    };
    // The first element works from the start, the others from an element's output.
    int i = first;
    if (i == 1) step(i++, true);
    for (; i <= last; ++i) step(i, false);
}

}  // namespace

void ladderNodes(std::span<const Element> elements, const ElementContext& context, std::span<Gamma> nodes,
                 ElementRange range) {
    walk<1>(&elements, context, &nodes, range);
}

void ladderNodes(std::span<const Element> elements, Gamma start, const ElementContext& context,
                 std::span<Gamma> nodes) {
    if (nodes.empty()) return;
    nodes[0] = start;
    ladderNodes(elements, context, nodes, {1, static_cast<int>(elements.size())});
}

void ladderNodesSideBySide(std::span<const std::span<const Element>> ladders, const ElementContext& context,
                           std::span<const std::span<Gamma>> nodes, ElementRange range) {
    static_assert(kLaddersSideBySide == 4);
    const std::size_t n = std::min(ladders.size(), nodes.size());
    for (std::size_t v = 0; v < n; v += kLaddersSideBySide) {
        const std::span<const Element>* group = ladders.data() + v;
        const std::span<Gamma>* groupNodes = nodes.data() + v;
        switch (std::min(kLaddersSideBySide, n - v)) {
            case 1:
                walk<1>(group, context, groupNodes, range);
                break;
            case 2:
                walk<2>(group, context, groupNodes, range);
                break;
            case 3:
                walk<3>(group, context, groupNodes, range);
                break;
            default:
                walk<4>(group, context, groupNodes, range);
                break;
        }
    }
}

void elementArc(const Element& element, const ElementContext& context, Gamma previous, bool fromStart,
                Gamma node, std::span<Gamma> points) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return;
    if (n > 1) {
        const PreparedElement prepared = prepareElement(element, context);
        const Gamma in = elementInputGamma(previous, fromStart);
        ArcSteps steps;
        for (int k = 1; k < n; ++k)
            points[static_cast<std::size_t>(k - 1)] = steps.output(prepared, in, k, n);
    }
    points[static_cast<std::size_t>(n - 1)] = node;
}

}  // namespace vdx
