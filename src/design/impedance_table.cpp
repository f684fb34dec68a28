#include "design/impedance_table.h"

#include <algorithm>
#include <cmath>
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

// a + t (b - a); a difference beyond the double range is taken as the weighted sum instead.
double between(double a, double b, double t) {
    const double value = a + t * (b - a);
    return std::isfinite(value) ? value : (1 - t) * a + t * b;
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

Impedance impedanceAtFrequency(std::span<const ImpedanceRow> rows, double freqMhz) {
    if (rows.empty()) return {};
    // Rows in ascending order: the rows below freqMhz, and after them those at it, are counted by
    // binary search, so a measured load of many points costs little per frequency change.
    const auto byFrequency = [](const ImpedanceRow& row, double f) { return row.freqMhz < f; };
    const auto firstNotBelow = std::lower_bound(rows.begin(), rows.end(), freqMhz, byFrequency);
    const auto firstAbove = std::upper_bound(
        rows.begin(), rows.end(), freqMhz, [](double f, const ImpedanceRow& row) { return f < row.freqMhz; });
    if (firstAbove != firstNotBelow) {
        const ImpedanceRow& exact = *(firstAbove - 1);  // the last of the rows at exactly freqMhz
        return {exact.rOhm, exact.xOhm};
    }
    const std::size_t below = static_cast<std::size_t>(firstNotBelow - rows.begin());
    if (below == 0) return {rows.front().rOhm, rows.front().xOhm};
    if (below == rows.size()) return {rows.back().rOhm, rows.back().xOhm};
    const ImpedanceRow& lower = rows[below - 1];
    const ImpedanceRow& upper = rows[below];
    const double t = (freqMhz - lower.freqMhz) / (upper.freqMhz - lower.freqMhz);
    if (!std::isfinite(t)) return {lower.rOhm, lower.xOhm};
    return {between(lower.rOhm, upper.rOhm, t), between(lower.xOhm, upper.xOhm, t)};
}

}  // namespace vdx
