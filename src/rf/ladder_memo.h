#pragma once
// The ladder walk of rf/ladder, remembering what it computed: each element's preparation and its
// output for the input it had. A walk over the same ladder with one element changed (a tuning step,
// every step of autotune) prepares only that element and walks on from the node before it; every
// node is the one ladderNodes gives, to the bit. Nothing needs telling when something changes: an
// element is taken from the memo only when its fields, the context and its input node are the same
// bits as when it was computed. A block is prepared and walked afresh every time (its data sit behind
// a pointer). Pure computation: the memo is the caller's data.
#include <array>
#include <cstddef>
#include <span>

#include "rf/elements.h"
#include "rf/ladder.h"

namespace vdx {

class LadderMemo {
  public:
    // How many elements from the first the memo keeps; the walk of any further ones is plain.
    static constexpr std::size_t kCapacity = 16;

    // ladderNodes(elements, context, nodes, range), to the same bits.
    void ladderNodes(std::span<const Element> elements, const ElementContext& context, std::span<Gamma> nodes,
                     ElementRange range);

  private:
    // An element as its preparation reads it (the reserved numbers and the block aside).
    struct Key {
        std::array<double, 7> fields{};
        bool operator==(const Key&) const;
    };
    struct Entry {
        bool known = false;   // the preparation is the key's
        bool walked = false;  // output is the element's output for input
        Key key;
        Gamma input, output;
    };
    static Key keyOf(const Element& e);
    bool sameContext(const ElementContext& context) const;

    ElementContext context_{};
    bool contextKnown_ = false;
    std::array<Entry, kCapacity> entries_{};
    std::array<PreparedElement, kCapacity> prepared_{};  // element i at i - 1, as the walk takes them
};

}  // namespace vdx
