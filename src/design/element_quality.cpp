#include "design/element_quality.h"

#include <cmath>
#include <cstddef>

#include "design/network_size.h"
#include "text/exact_number.h"
#include "text/number_format.h"

namespace vdx {
namespace {

double qualityOf(const std::string* value) {
    if (value == nullptr) return 0;
    const double q = numericValue(*value);
    return q > 0 && std::isfinite(q) ? q : 0;
}

// A Q the block can hold: what the editor accepts (NaN and negatives never reach the element).
double storedQuality(double q) {
    return q > 0 && std::isfinite(q) ? q : 0;
}

}  // namespace

std::string qualityKey(int row) {
    return "element." + std::to_string(row) + ".q";
}

void putElementQualities(Extensions& block, std::span<const Element> table, int count) {
    for (int row = 1; row <= kMaxElements; ++row) {
        const std::string key = qualityKey(row);
        const bool part = row <= count && static_cast<std::size_t>(row) < table.size();
        const double q = part ? storedQuality(table[static_cast<std::size_t>(row)].quality) : 0;
        const std::string* held = block.find(key);
        if (held != nullptr && qualityOf(held) == q) continue;
        if (q == 0) {
            block.erase(key);
            continue;
        }
        std::string text;
        appendShortest(text, q);
        block.set(key, text);
    }
}

void takeElementQualities(const Extensions& block, std::span<Element> table) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        const bool listed = row >= 1 && row <= static_cast<std::size_t>(kMaxElements);
        table[row].quality = listed ? qualityOf(block.find(qualityKey(static_cast<int>(row)))) : 0;
    }
}

}  // namespace vdx
