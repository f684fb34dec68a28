#pragma once
// The numbers the RF arithmetic is built on. Pi is deliberately the seven-digit value the program has
// always used, so that every stored and printed number stays as users know it.
#include <cmath>

namespace vdx {

inline constexpr double kPi = 3.1415927;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegreesPerRadian = 57.29578;
inline constexpr double kDecibelsPerNeper = 20 * 0.4342944819;

// Fixed values that stand in for infinite or undefined results.
inline constexpr double kHuge = 1e23;
inline constexpr double kHugeRatio = 9.99999e+24;
inline constexpr double kHugeCapacitance = 9.9999999e+22;
inline constexpr double kTiny = 9.99999e-24;

// A finite value, or ±limit for an overflow (NaN cannot reach here from finite inputs; it gets +limit).
inline double finiteOr(double v, double limit) {
    if (std::isfinite(v)) return v;
    return std::isnan(v) ? limit : std::copysign(limit, v);
}

}  // namespace vdx
