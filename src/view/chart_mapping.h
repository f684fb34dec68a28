#pragma once
// The mapping between chart positions and the reflection coefficient. Pure functions.
#include "layout/constants.h"
#include "rf/conversions.h"

namespace vdx {

// Chart viewport pixels, fractional. (kChartCentreX, kChartCentreY) is Γ = 0; 232 px per unit of Re Γ
// to the right, 172 px per unit of Im Γ upwards.
inline constexpr double kPixelsPerUnitX = 232;
inline constexpr double kPixelsPerUnitY = 172;

struct ChartPoint {
    double x = 0, y = 0;
};

Gamma gammaFromChart(ChartPoint p);
// Unrounded; may lie far outside the viewport. Inline: it runs for every point drawn.
inline ChartPoint chartFromGamma(Gamma g) {
    return {kPixelsPerUnitX * g.re + kChartCentreX, kChartCentreY - kPixelsPerUnitY * g.im};
}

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
