#pragma once
// The program's icon: a small Smith chart on a dark disc with a matching network drawn on it.
#include <cstdint>
#include <vector>

namespace vdx {

// The icon is square and the chart's unit circle is centred in it, with this radius in pixels.
inline double iconChartRadius(int size) {
    return 0.45 * size;
}

// The smallest and largest icon drawn.
inline constexpr int kMinIconSize = 16;
inline constexpr int kMaxIconSize = 1024;

// RGBA samples (alpha not premultiplied), row by row from the top, size x size pixels: transparent
// outside the chart, a dark disc inside it, the impedance grid in cyan (the real axis, resistance
// circles 0.5, 1, 2 and reactance arcs +-0.5, +-1, +-2), the rim in yellow and, in red, a series
// inductor and a parallel capacitor carrying 0.5 - j0.6 to the centre, which is marked in white.
// Sizes outside kMinIconSize..kMaxIconSize give an empty vector.
std::vector<std::uint8_t> drawIcon(int size);

}  // namespace vdx
