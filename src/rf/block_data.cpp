/*
 * Looks up a measured two-port's S-parameters or noise parameters at one frequency, and
 * re-expresses them for another reference resistance or port order. Both lookups share one
 * bracketing search, whose index and share then drive a linear blend of two neighbouring points.
 * The functions keep no state, and the lookups leave values at the file's reference, so changing
 * the reference is a separate step.
 */
#include "rf/block_data.h"

#include <algorithm>

namespace vdx {
namespace {

using Complex = std::complex<double>;

// The index of the first point at or above freqMhz among those of a strictly increasing list, and the
// share of the way from the point before it; none outside the list's range.
template <class Point>
std::optional<std::pair<std::size_t, double>> bracket(const std::vector<Point>& list, double freqMhz) {
    // Written as a negated range test so that a NaN frequency is refused too.
    if (list.empty() || !(freqMhz >= list.front().freqMhz && freqMhz <= list.back().freqMhz))
        return std::nullopt;
    const auto above = std::lower_bound(list.begin(), list.end(), freqMhz,
                                        [](const Point& p, double f) { return p.freqMhz < f; });
    const auto i = static_cast<std::size_t>(above - list.begin());
    // A share of 1 means the point itself: callers test for it before reading index i - 1, which
    // does not exist when i is 0.
    if (list[i].freqMhz == freqMhz || i == 0) return std::pair{i, 1.0};
    const double low = list[i - 1].freqMhz, high = list[i].freqMhz;
    // Points at 100 and 200 MHz asked for 150 give i = 1 and share 0.5; strictly increasing
    // frequencies keep the divisor above 0.
    return std::pair{i, (freqMhz - low) / (high - low)};
}

template <class T>
T between(const T& a, const T& b, double t) {
    return a + (b - a) * t;
}

}  // namespace

std::optional<SParameters> blockAt(const BlockData& data, double freqMhz) {
    const auto at = bracket(data.points, freqMhz);
    if (!at) return std::nullopt;
    const auto [i, t] = *at;
    const SParameters& b = data.points[i].s;
    if (t == 1) return b;
    const SParameters& a = data.points[i - 1].s;
    return SParameters{between(a.s11, b.s11, t), between(a.s21, b.s21, t), between(a.s12, b.s12, t),
                       between(a.s22, b.s22, t)};
}

std::optional<NoisePoint> noiseAt(const BlockData& data, double freqMhz) {
    const auto at = bracket(data.noise, freqMhz);
    if (!at) return std::nullopt;
    const auto [i, t] = *at;
    NoisePoint n = data.noise[i];
    if (t != 1) {
        const NoisePoint& a = data.noise[i - 1];
        // The right side is built in full from the old n, the upper point, before n is
        // overwritten.
        n = {freqMhz, between(a.nfMinDb, n.nfMinDb, t), between(a.gammaOpt, n.gammaOpt, t),
             between(a.rnOhm, n.rnOhm, t)};
    }
    n.freqMhz = freqMhz;
    return n;
}

SParameters renormalised(const SParameters& s, double fromOhm, double toOhm) {
    if (fromOhm == toOhm) return s;
    // From 50 to 75 ohm r is 25 / 125 = 0.2, so a matched Γ of 0 becomes -0.2.
    const double r = (toOhm - fromOhm) / (toOhm + fromOhm);
    // (S - rI) times the inverse of (I - rS).
    const Complex p11 = 1.0 - r * s.s11, p12 = -r * s.s12, p21 = -r * s.s21, p22 = 1.0 - r * s.s22;
    const Complex det = p11 * p22 - p12 * p21;
    const Complex i11 = p22 / det, i12 = -p12 / det, i21 = -p21 / det, i22 = p11 / det;
    const Complex m11 = s.s11 - r, m12 = s.s12, m21 = s.s21, m22 = s.s22 - r;
    // The results follow the member order s11, s21, s12, s22, so row 2, column 1 comes second.
    return {m11 * i11 + m12 * i21, m21 * i11 + m22 * i21, m11 * i12 + m12 * i22, m21 * i12 + m22 * i22};
}

Complex renormalisedGamma(Complex g, double fromOhm, double toOhm) {
    if (fromOhm == toOhm) return g;
    const double r = (toOhm - fromOhm) / (toOhm + fromOhm);
    return (g - r) / (1.0 - r * g);
}

SParameters flipped(const SParameters& s) {
    return {s.s22, s.s12, s.s21, s.s11};
}

}  // namespace vdx
