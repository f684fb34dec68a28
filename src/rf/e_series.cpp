#include "rf/e_series.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace vdx {
namespace {

// The standard nests its series: each is every other value of the next finer one (E12 of E24, E6 of
// E12; E96 of E192, E48 of E96). The two finest are written out, the others taken from them.
constexpr std::array<int, 24> kE24 = {100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                      330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};

constexpr std::array<int, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

template <std::size_t N>
constexpr std::array<int, N / 2> everyOther(const std::array<int, N>& finer) {
    std::array<int, N / 2> coarser{};
    for (std::size_t i = 0; i < coarser.size(); ++i) coarser[i] = finer[2 * i];
    return coarser;
}

constexpr auto kE12 = everyOther(kE24);
constexpr auto kE6 = everyOther(kE12);
constexpr auto kE96 = everyOther(kE192);
constexpr auto kE48 = everyOther(kE96);

// The mantissas carry three digits: mantissa m of decade d is m * 10^(d - 2).
constexpr int kMantissaDigits = 2;
// Closer than this (relative) to a standard value is on it: far below the spacing of E192 (about
// 1.2 %), far above the rounding of a few operations.
constexpr double kOnValueTolerance = 1e-9;
// 10^0 .. 10^22 are exact doubles.
constexpr int kLargestExactPower = 22;
constexpr std::array<double, kLargestExactPower + 1> kExactPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to mantissa * 10^exponent. Within the exact powers a single multiplication or
// division of exact operands rounds once, correctly; beyond them the library reads the decimal.
// Overflow gives infinity, underflow 0, which the callers never return.
double decimalValue(int mantissa, int exponent) {
    if (exponent >= 0 && exponent <= kLargestExactPower) return mantissa * kExactPowers[exponent];
    if (exponent < 0 && -exponent <= kLargestExactPower) return mantissa / kExactPowers[-exponent];
    const std::string text = std::to_string(mantissa) + 'e' + std::to_string(exponent);
    double v = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec == std::errc::result_out_of_range)
        v = exponent > 0 ? std::numeric_limits<double>::infinity() : 0;
    return v;
}

// The standard values of one series numbered through all decades: index n is mantissa n mod N of
// decade n div N (N the size of the series).
class Ladder {
  public:
    explicit Ladder(std::span<const int> mantissas) : m_(mantissas) {}

    double at(long long n) const {
        const long long size = static_cast<long long>(m_.size());
        long long decade = n / size, i = n % size;
        if (i < 0) i += size, --decade;
        return decimalValue(m_[static_cast<std::size_t>(i)], static_cast<int>(decade) - kMantissaDigits);
    }

    // The index of the largest standard value not above v (v positive and normal). The estimate from
    // log10 can be one off near a power of ten; the exact comparisons then settle it.
    long long floorIndex(double v) const {
        const int decade = static_cast<int>(std::floor(std::log10(v)));
        const double mantissa = v / std::pow(10.0, decade - kMantissaDigits);
        const auto above = std::upper_bound(m_.begin(), m_.end(), mantissa);
        long long n = static_cast<long long>(decade) * static_cast<long long>(m_.size()) +
                      static_cast<long long>(above - m_.begin()) - 1;
        while (at(n) > v) --n;
        while (at(n + 1) <= v) ++n;
        return n;
    }

  private:
    std::span<const int> m_;
};

bool onValue(double v, double standard) {
    return std::isfinite(standard) && std::fabs(v - standard) <= kOnValueTolerance * standard;
}

std::optional<double> checked(double v) {
    if (!(v >= std::numeric_limits<double>::min() && v <= std::numeric_limits<double>::max()))
        return std::nullopt;
    return v;
}

bool usable(double v) {
    return checked(v).has_value();
}

// Where v lies in the series: the indices below and above it, equal when v is on a standard value.
struct Place {
    long long below = 0, above = 0;
};

Place placeOf(const Ladder& ladder, double v) {
    const long long n = ladder.floorIndex(v);
    if (onValue(v, ladder.at(n))) return {n, n};
    if (onValue(v, ladder.at(n + 1))) return {n + 1, n + 1};
    return {n, n + 1};
}

}  // namespace

bool isESeriesNumber(double n) {
    if (!(n >= 0 && n <= static_cast<double>(kE192.size())) || n != std::floor(n)) return false;
    return n == 0 || !eSeriesMantissas(static_cast<int>(n)).empty();
}

std::span<const int> eSeriesMantissas(int series) {
    switch (series) {
        case 6:
            return kE6;
        case 12:
            return kE12;
        case 24:
            return kE24;
        case 48:
            return kE48;
        case 96:
            return kE96;
        case 192:
            return kE192;
        default:
            break;
    }
    return {};
}

std::optional<double> nearestStandardValue(double value, int series) {
    const std::span<const int> mantissas = eSeriesMantissas(series);
    if (mantissas.empty() || !usable(value)) return std::nullopt;
    const Ladder ladder(mantissas);
    const Place p = placeOf(ladder, value);
    const double a = ladder.at(p.below), b = ladder.at(p.above);
    // v ≥ √(ab) as v/a ≥ b/v: quotients near 1, which neither overflow nor underflow.
    return checked(value / a >= b / value ? b : a);
}

std::optional<double> nextStandardValue(double value, int series) {
    const std::span<const int> mantissas = eSeriesMantissas(series);
    if (mantissas.empty() || !usable(value)) return std::nullopt;
    const Ladder ladder(mantissas);
    const Place p = placeOf(ladder, value);
    return checked(ladder.at(p.below == p.above ? p.above + 1 : p.above));
}

std::optional<double> previousStandardValue(double value, int series) {
    const std::span<const int> mantissas = eSeriesMantissas(series);
    if (mantissas.empty() || !usable(value)) return std::nullopt;
    const Ladder ladder(mantissas);
    const Place p = placeOf(ladder, value);
    return checked(ladder.at(p.below == p.above ? p.below - 1 : p.below));
}

}  // namespace vdx
