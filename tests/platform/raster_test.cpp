#include "platform/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "platform/font.h"

namespace vdx {
namespace {

TEST(Raster, PaletteIsTheStandardAssignmentAndRgbFollowsTheBits) {
    Raster r;
    r.selectMode();
    const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    const std::uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(r.paletteRegister(i), expected[i]) << i;
        EXPECT_EQ(r.rgbOfIndex(i), rgb[i]) << i;
    }
    EXPECT_EQ(rgbOfColour6(31), 0xAAFFFFu);
    r.setPaletteRegister(7, 31);
    r.selectMode();  // already active: the palette stays
    EXPECT_EQ(r.paletteRegister(7), 31);
}

TEST(Raster, ViewportClipsAndUsesLocalCoordinates) {
    Raster r;
    r.setViewport(1, 1, 470, 348);
    r.setPixel(0, 0, 9);
    EXPECT_EQ(r.at(1, 1), 9);
    EXPECT_EQ(r.getPixel(0, 0), 9);
    EXPECT_EQ(r.getPixel(-1, 0), -1);
    EXPECT_EQ(r.getPixel(470, 0), -1);
    r.line(-10, 5, 500, 5, 3);  // clipped at the viewport border
    EXPECT_EQ(r.at(0, 6), 0);
    EXPECT_EQ(r.at(1, 6), 3);
    EXPECT_EQ(r.at(470, 6), 3);
    EXPECT_EQ(r.at(471, 6), 0);
    r.clearViewport();
    EXPECT_EQ(r.at(1, 6), 0);
}

TEST(Raster, ImagesPutByOverwriteOrXorOnlyWhenWhollyInside) {
    Raster r;
    r.box(10, 10, 12, 12, 12);
    const Image box = r.capture(10, 10, 12, 12);
    EXPECT_EQ(box.width, 3);
    EXPECT_EQ(box.pixels[4], 0);  // the centre stays clear
    r.setViewport(1, 1, 470, 348);
    r.put(100, 100, box, PutMode::exclusiveOr);
    EXPECT_EQ(r.at(101, 101), 12);
    r.put(100, 100, box, PutMode::exclusiveOr);
    EXPECT_EQ(r.at(101, 101), 0);
    r.put(468, 100, box, PutMode::exclusiveOr);  // would reach x = 471
    EXPECT_EQ(r.at(469, 101), 0);
    r.put(467, 100, box, PutMode::overwrite);
    EXPECT_EQ(r.at(470, 101), 12);
}

TEST(Raster, TextReplacesWholeCellsWhateverTheViewport) {
    Raster r;
    r.setViewport(1, 1, 470, 348);
    r.fillBox(0, 0, 469, 347, 5);
    r.writeText(1, 1, "\xDB", 14);  // full block: the whole cell in the foreground colour
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(r.at(x, y), 14);
    r.writeText(2, 1, " ", 14);
    EXPECT_EQ(r.at(3, 20), 0);
    r.writeText(25, 80, "ab", 15);  // cut at column 80, no wrap
    EXPECT_EQ(r.at(0, 349), 0);
}

TEST(Raster, ToggleBitFlipsOnePlaneAndIgnoresPixelsOffScreen) {
    Raster r;
    r.toggleBit(5, 5, 0);
    r.toggleBit(5, 5, 3);
    EXPECT_EQ(r.at(5, 5), 9);
    r.toggleBit(5, 5, 0);
    EXPECT_EQ(r.at(5, 5), 8);
    r.toggleBit(-1, 0, 0);
    r.toggleBit(640, 0, 0);
    r.toggleBit(0, 350, 0);
}

// Every glyph in every colour, pixel by pixel against the font's own rows, at cells all over the
// grid (so the last column and the last row too).
TEST(Raster, TextDrawsEveryGlyphInEveryColour) {
    Raster r;
    for (int colour = 0; colour < 16; ++colour) {
        for (int code = 0; code < 256; ++code) {
            const int row = 1 + (code + colour) % kTextRows, column = 1 + (code * 7 + colour) % kTextColumns;
            r.writeText(row, column, std::string(1, static_cast<char>(code)), colour);
            const GlyphRows& glyph = glyphOf(static_cast<std::uint8_t>(code));
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x)
                    ASSERT_EQ(r.at((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y),
                              (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) ? colour : 0)
                        << "code " << code << " colour " << colour;
        }
    }
}

// The same text again in the same colour changes nothing, so the picture's version stays; but
// whatever drew over the cell meanwhile is overwritten, and another colour or character redraws.
TEST(Raster, TextIsRedrawnWhereAnythingDrewOverIt) {
    const std::function<void(Raster&)> drawings[] = {
        [](Raster& r) { r.setPixel(20, 18, 3); },
        [](Raster& r) { r.line(16, 14, 30, 27, 3); },
        [](Raster& r) { r.line(0, 20, 639, 20, 3); },
        [](Raster& r) { r.box(18, 12, 40, 30, 3); },
        [](Raster& r) { r.fillBox(22, 15, 22, 15, 3); },
        [](Raster& r) {
            r.put(23, 27, Image{1, 1, {3}}, PutMode::exclusiveOr);
        },
        [](Raster& r) {
            r.put(16, 14, Image{1, 1, {3}}, PutMode::overwrite);
        },
        [](Raster& r) { r.toggleBit(19, 20, 1); },
        [](Raster& r) { r.xorPixel(16, 14, 3); },
        [](Raster& r) { r.xorDot(23, 27, 3); },
        [](Raster& r) { r.clearViewport(); },
        [](Raster& r) { r.clearScreen(); },
        [](Raster& r) { r.selectMode(); },
        [](Raster& r) {
            r.setViewport(20, 16, 100, 100);  // local coordinates
            r.setPixel(0, 0, 3);
        },
        [](Raster& r) { r.writeText(2, 3, "X", 15); },
        [](Raster& r) { r.writeText(2, 3, "W", 14); },
    };
    Raster fresh;
    fresh.writeText(2, 3, "W", 15);
    for (std::size_t k = 0; k < std::size(drawings); ++k) {
        SCOPED_TRACE(k);
        Raster r;
        r.writeText(2, 3, "W", 15);
        const std::uint64_t version = r.version();
        r.writeText(2, 3, "W", 15);
        EXPECT_EQ(r.version(), version);
        drawings[k](r);
        r.setFullViewport();
        r.writeText(2, 3, "W", 15);
        for (int y = 14; y < 28; ++y)
            for (int x = 16; x < 24; ++x) ASSERT_EQ(r.at(x, y), fresh.at(x, y)) << x << "," << y;
    }
}

TEST(Raster, XorPixelFlipsTheBitsGivenOnceAndIgnoresPixelsOffScreen) {
    Raster r;
    r.fillBox(0, 0, 9, 9, 6);
    const std::uint64_t version = r.version();
    r.xorPixel(5, 5, 15);
    EXPECT_EQ(r.at(5, 5), 9);
    EXPECT_EQ(r.version(), version + 1);
    r.xorPixel(5, 5, 10);
    EXPECT_EQ(r.at(5, 5), 3);
    for (const auto& [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 350}}) r.xorPixel(x, y, 15);
    EXPECT_EQ(r.version(), version + 2);
}

// xorDot is put of a one-pixel image in XOR mode: the same pixels, versions and clipping to the
// viewport, over several viewports and positions on, at and beyond their edges.
TEST(Raster, XorDotIsTheXorPutOfAOnePixelImage) {
    const Viewport viewports[] = {{0, 0, 639, 349}, {1, 1, 469, 347}, {300, 200, 301, 200}};
    for (const Viewport& v : viewports) {
        Raster byPut, byDot;
        byPut.fillBox(0, 0, 639, 349, 9);
        byDot.fillBox(0, 0, 639, 349, 9);
        byPut.setViewport(v.x1, v.y1, v.x2, v.y2);
        byDot.setViewport(v.x1, v.y1, v.x2, v.y2);
        const int w = v.x2 - v.x1, h = v.y2 - v.y1;
        for (const int x : {-1, 0, 1, w - 1, w, w + 1, 700})
            for (const int y : {-1, 0, 1, h, h + 1, -400})
                for (const std::uint8_t colour :
                     {std::uint8_t{0}, std::uint8_t{5}, std::uint8_t{14}, std::uint8_t{15}}) {
                    byPut.put(x, y, Image{1, 1, {colour}}, PutMode::exclusiveOr);
                    byDot.xorDot(x, y, colour);
                    ASSERT_EQ(byPut.version(), byDot.version()) << x << "," << y;
                }
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(byPut.at(x, y), byDot.at(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace vdx
