#pragma once
// Constants of the program and its screen; the numbers of the RF arithmetic are in rf/numbers.h.

namespace vdx {

inline constexpr const char* kProductName = "VELDRANOX";
inline constexpr const char* kPlusSign = "+";

// Chart viewport and frame, in screen pixels.
inline constexpr int kChartLeft = 1, kChartTop = 1, kChartRight = 470, kChartBottom = 348;
inline constexpr int kFrameRight = 471, kFrameBottom = 349;
// The chart centre, Γ = 0, in chart viewport pixels (fractional, as chart positions are).
inline constexpr double kChartCentreX = 234, kChartCentreY = 173;

}  // namespace vdx
