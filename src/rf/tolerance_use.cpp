/*
 * Collects the tolerance slots that a design's element kinds refer to, looking each kind up by its
 * code.
 */
#include "rf/tolerance_use.h"

#include <algorithm>
#include <cstddef>

namespace vdx {

std::array<bool, kToleranceSlotCount> tolerancesInUse(std::span<const Element> table, int count) {
    std::array<bool, kToleranceSlotCount> used{};
    const auto mark = [&used](ToleranceSlot slot) {
        if (slot != ToleranceSlot::none) used[static_cast<std::size_t>(slot)] = true;
    };
    // Index 0 is skipped and count is clipped to the table: 5 entries with count 10 end at 4, an
    // empty table at -1.
    const int last = std::min(count, static_cast<int>(table.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const ElementKind* kind = elementKindOfCode(table[static_cast<std::size_t>(i)].kind);
        if (kind == nullptr) continue;
        mark(kind->valueTolerance);
        mark(kind->secondTolerance);
    }
    return used;
}

}  // namespace vdx
