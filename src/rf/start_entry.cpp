#include "rf/start_entry.h"

#include <algorithm>
#include <cmath>

namespace vdx {
namespace {

// a + t (b - a); a difference beyond the double range is taken as the weighted sum instead.
double between(double a, double b, double t) {
    const double value = a + t * (b - a);
    return std::isfinite(value) ? value : (1 - t) * a + t * b;
}

}  // namespace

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
