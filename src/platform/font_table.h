#pragma once
// The glyph table, generated at build time by apps/mkfont from the console font.
#include <array>
#include <cstdint>

namespace vdx {

// One glyph: 14 rows of 8 pixels, the leftmost pixel weighing 128.
using GlyphRows = std::array<std::uint8_t, 14>;

extern const std::array<GlyphRows, 256> kGlyphTable;

}  // namespace vdx
