#include "rf/ladder.h"

#include <algorithm>
#include <array>

namespace vdx {
namespace {

// The one walk: element by element, and within each element across the N ladders. The ladders' places
// are copied into locals, which the element procedures cannot reach, so they stay in registers across
// the calls, and so does each ladder's latest node.
template <std::size_t N>
void walk(const std::span<const Element>* ladders, const ElementContext& context,
          const std::span<Gamma>* nodes, int first, int last) {
    std::array<const Element*, N> elements;
    std::array<Gamma*, N> out;
    std::array<Gamma, N> node;
    for (std::size_t v = 0; v < N; ++v) {
        elements[v] = ladders[v].data();
        out[v] = nodes[v].data();
        node[v] = out[v][first - 1];
    }
    for (int i = first; i <= last; ++i) {
        for (std::size_t v = 0; v < N; ++v) {
            node[v] = elementOutput(prepareElement(elements[v][i - 1], context),
                                    elementInputGamma(node[v], i == 1), 1.0);
            out[v][i] = node[v];
        }
    }
}

// Up to kLaddersSideBySide ladders over range, clipped to the shortest of them.
void walkInStep(std::span<const std::span<const Element>> ladders, const ElementContext& context,
                std::span<const std::span<Gamma>> nodes, ElementRange range) {
    const std::size_t n = std::min({ladders.size(), nodes.size(), kLaddersSideBySide});
    const int first = std::max(range.from, 1);
    int last = range.to;
    for (std::size_t v = 0; v < n; ++v)
        last = std::min({last, static_cast<int>(ladders[v].size()), static_cast<int>(nodes[v].size()) - 1});
    if (first > last) return;
    static_assert(kLaddersSideBySide == 4);
    switch (n) {
        case 1:
            return walk<1>(ladders.data(), context, nodes.data(), first, last);
        case 2:
            return walk<2>(ladders.data(), context, nodes.data(), first, last);
        case 3:
            return walk<3>(ladders.data(), context, nodes.data(), first, last);
        case 4:
            return walk<4>(ladders.data(), context, nodes.data(), first, last);
        default:
            return;
    }
}

}  // namespace

void ladderNodes(std::span<const Element> elements, const ElementContext& context, std::span<Gamma> nodes,
                 ElementRange range) {
    walkInStep(std::span(&elements, 1), context, std::span(&nodes, 1), range);
}

void ladderNodes(std::span<const Element> elements, Gamma start, const ElementContext& context,
                 std::span<Gamma> nodes) {
    if (nodes.empty()) return;
    nodes[0] = start;
    ladderNodes(elements, context, nodes, {1, static_cast<int>(elements.size())});
}

void ladderNodesSideBySide(std::span<const std::span<const Element>> ladders, const ElementContext& context,
                           std::span<const std::span<Gamma>> nodes, ElementRange range) {
    const std::size_t n = std::min(ladders.size(), nodes.size());
    for (std::size_t v = 0; v < n; v += kLaddersSideBySide) {
        const std::size_t group = std::min(kLaddersSideBySide, n - v);
        walkInStep(ladders.subspan(v, group), context, nodes.subspan(v, group), range);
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
