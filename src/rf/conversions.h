#pragma once
// The mapping between chart positions and the reflection coefficient, and between the reflection
// coefficient and impedance or admittance. Pure functions; Γ is normalised to the reference impedance.

namespace vdx {

struct Gamma {
    double re = 0, im = 0;
};

// Chart viewport pixels, fractional. (234, 173) is Γ = 0; 232 px per unit of Re Γ to the right,
// 172 px per unit of Im Γ upwards.
inline constexpr double kChartCentreX = 234;
inline constexpr double kChartCentreY = 173;
inline constexpr double kPixelsPerUnitX = 232;
inline constexpr double kPixelsPerUnitY = 172;

struct ChartPoint {
    double x = 0, y = 0;
};

struct Impedance {
    double r = 0, x = 0;  // ohm
};

Gamma gammaFromChart(ChartPoint p);
ChartPoint chartFromGamma(Gamma g);  // unrounded; may lie far outside the viewport

// R and X in ohm. The open circuit Γ = +1 (and any Γ whose distance from +1 squares to 0) gives
// R = 1e23, X = 0. Finite for every finite Γ: very large Γ is computed in scaled form (z tends to -1),
// and a result beyond the double range (only with an absurd Z0) becomes ±1e23.
Impedance impedanceFromGamma(Gamma g, double z0Ohm);

// Γ of an impedance or an admittance. Finite for all finite inputs:
// - an impedance infinitely large against Z0 (the normalised value overflows) is the open circuit Γ = +1,
//   an admittance infinitely large the short circuit Γ = -1; Z0 = 0 (never accepted by its entry) makes
//   every non-zero impedance infinitely large and R = X = 0 the short circuit;
// - the pole z = -1 (R = -Z0, X = 0; for admittances G Z0 = -1, B = 0) has no finite Γ: it gives
//   Γ = (±1e23, 0), which no pixel shows and which converts back to z = -1. Callers that would rather
//   refuse such an entry test for it before converting.
Gamma gammaFromImpedance(double rOhm, double xOhm, double z0Ohm);
Gamma gammaFromAdmittance(double gSiemens, double bSiemens, double z0Ohm);

// Largest chart coordinate, in either direction, that is still converted to a pixel.
inline constexpr double kMaxPixelCoordinate = 30000;

// The one checked conversion of a fractional chart position to a pixel, rounded to nearest (halves away
// from zero). False, leaving xPx and yPx untouched, when not drawable (NaN, infinity or beyond
// ±kMaxPixelCoordinate), so drawing and erasing skip the same points.
inline bool chartPixel(ChartPoint p, int& xPx, int& yPx);

namespace detail {
// std::lround for |v| <= kMaxPixelCoordinate, inline: v - trunc(v) is exact there, so comparing the
// fraction with one half rounds every value as lround does (adding 0.5 first would not).
inline int roundedPixel(double v) {
    const int whole = static_cast<int>(v);
    const double fraction = v - whole;
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}
}  // namespace detail

inline bool chartPixel(ChartPoint p, int& xPx, int& yPx) {
    // The negated comparisons also reject NaN.
    if (!(p.x <= kMaxPixelCoordinate && p.x >= -kMaxPixelCoordinate) ||
        !(p.y <= kMaxPixelCoordinate && p.y >= -kMaxPixelCoordinate))
        return false;
    xPx = detail::roundedPixel(p.x);
    yPx = detail::roundedPixel(p.y);
    return true;
}

}  // namespace vdx
