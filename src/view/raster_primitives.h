#pragma once
// XOR primitives of the chart: whatever they draw, the same call again erases.
#include <cstdint>

#include "layout/constants.h"
#include "program/program.h"

namespace vdx {

// Toggles bit `plane` of every pixel that words 0..lastWord of the list name. Row words (>= 1000)
// select screen row w - 999, column words toggle screen column w of that row; words that address
// no screen pixel are skipped.
void toggleGridList(Raster& screen, const std::int16_t* words, int lastWord, int plane);
// The same for a list read from the picture file, which may be damaged: only pixels of the chart
// viewport are toggled, never the frame or the panel.
void toggleChartGridList(Raster& screen, const std::int16_t* words, int lastWord, int plane);
// Toggles bit 3 of the four mirror images of a Q-arc table entry: screen (x, y + 1), (x, 347 - y),
// (469 - x, y + 1) and (469 - x, 347 - y).
void toggleQPoint4(Raster& screen, int screenX, int chartY);
// Inverts all four colour bits of the screen pixel under chart position (x, y); nothing outside
// the chart viewport.
inline void invertChartPixel(Raster& screen, int x, int y);
// Toggles bits 3 and 1 (XOR 10) of the screen pixel under chart position (x, y), as markDot does;
// nothing outside the chart viewport.
inline void toggleMarkBits(Raster& screen, int x, int y);
// XOR-puts a sprite with its top-left corner at a chart position (rounded); nothing when the
// position is not drawable or the sprite would not lie wholly inside the chart viewport.
void xorSprite(Raster& screen, const Image& sprite, double x, double y);
// The same at a position already rounded to its pixel (as chartPixel rounds).
inline void xorSpriteAtPixel(Raster& screen, const Image& sprite, int xPx, int yPx);

namespace detail {
// Trajectories and marks may lie outside the chart (|Γ| up to 10); they must not touch the frame
// or the panel text, so only chart pixels are toggled.
inline bool insideChart(int x, int y) {
    return static_cast<unsigned>(x) <= static_cast<unsigned>(kChartRight - kChartLeft) &&
           static_cast<unsigned>(y) <= static_cast<unsigned>(kChartBottom - kChartTop);
}
}  // namespace detail

inline void invertChartPixel(Raster& screen, int x, int y) {
    if (detail::insideChart(x, y)) screen.xorPixel(x + 1, y + 1, 15);
}

inline void xorSpriteAtPixel(Raster& screen, const Image& sprite, int xPx, int yPx) {
    if (sprite.width == 1 && sprite.height == 1 && !sprite.pixels.empty())
        screen.xorDot(xPx, yPx, sprite.pixels[0]);
    else
        screen.put(xPx, yPx, sprite, PutMode::exclusiveOr);
}

inline void toggleMarkBits(Raster& screen, int x, int y) {
    if (detail::insideChart(x, y)) screen.xorPixel(x + 1, y + 1, 10);
}

}  // namespace vdx
