#include "design/impedance_table.h"

#include <algorithm>
#include <optional>

#include "text/number_format.h"
#include "text/text_items.h"

namespace vdx {
namespace {

// The row count as read: clamped first so that any value, however large, rounds without overflow.
int rowCountOf(double item) {
    const int count = roundHalfEven(std::clamp(item, -1.0, static_cast<double>(kMaxImpedanceRows)));
    return std::max(count, 0);
}

}  // namespace

std::vector<ImpedanceRow> readImpedanceTable(const std::string& content) {
    TextItemReader items(content);
    std::vector<ImpedanceRow> rows;
    const std::optional<double> count = items.number();
    if (!count) return rows;
    const int wanted = rowCountOf(*count);
    rows.reserve(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
        const std::optional<double> freqMhz = items.number();
        const std::optional<double> rOhm = items.number();
        const std::optional<double> xOhm = items.number();
        if (!freqMhz || !rOhm || !xOhm) break;
        rows.push_back(ImpedanceRow{*freqMhz, *rOhm, *xOhm});
    }
    // The interpolation counts the rows below a frequency, which needs ascending order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ImpedanceRow& a, const ImpedanceRow& b) { return a.freqMhz < b.freqMhz; });
    return rows;
}

}  // namespace vdx
