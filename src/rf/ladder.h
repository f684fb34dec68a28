#pragma once
// The ladder walk: the Γ of every node with the elements at their full values, from the start through
// each element in turn. The chart's engine (and with it autotune), the band response, the export and
// MonteCarlo all walk the ladder here, so they agree to the bit, singular elements included: only the
// start is guarded on the rim, and an exact open or short that an element leaves is taken by the next
// as it is (elementInputGamma). Pure functions.
#include <cstddef>
#include <span>

#include "rf/elements.h"

namespace vdx {

// Elements from..to of a ladder, counted from 1, both included; empty when from > to.
struct ElementRange {
    int from = 0, to = 0;
};

// nodes[0] is the start and nodes[i] the output of element i, elements[i - 1]. Computes the nodes of
// range (from element 1 at the earliest, up to the last element and node there are), each from the
// node before it: the nodes before the range are taken as they are, those after it are left alone.
void ladderNodes(std::span<const Element> elements, const ElementContext& context, std::span<Gamma> nodes,
                 ElementRange range);

// The whole ladder from start: nodes[0] = start, then nodes[1..elements.size()].
void ladderNodes(std::span<const Element> elements, Gamma start, const ElementContext& context,
                 std::span<Gamma> nodes);

// How many ladders ladderNodesSideBySide walks in step.
inline constexpr std::size_t kLaddersSideBySide = 4;

// Several ladders (ladders[v] into nodes[v], each from its own nodes[v][0]) over the same range, to the
// same bits as ladderNodes gives each of them. The steps of different ladders do not depend on each
// other, so walking a few in step lets the processor overlap their long chains of divisions.
void ladderNodesSideBySide(std::span<const std::span<const Element>> ladders, const ElementContext& context,
                           std::span<const std::span<Gamma>> nodes, ElementRange range);

// The points of an element's arc while it grows from nothing to its full value: points[k - 1] at the
// share k / points.size(), by the arc steps from the node before it (previous; the start when
// fromStart). The last point is node, the element's output as ladderNodes gave it.
void elementArc(const Element& element, const ElementContext& context, Gamma previous, bool fromStart,
                Gamma node, std::span<Gamma> points);

}  // namespace vdx
