#pragma once
// The 8 x 14 glyphs indexed by code page 437 code; bit 7 of a row is the leftmost pixel.
#include <array>
#include <cstdint>

#include "platform/font_table.h"

namespace vdx {

const GlyphRows& glyphOf(std::uint8_t cp437);

}  // namespace vdx
