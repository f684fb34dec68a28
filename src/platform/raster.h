#pragma once
// The 640 x 350 16-colour display adapter: one colour index per pixel, 16 palette registers of
// 6-bit colours, a clipping viewport with local coordinates, text in the 8 x 14 font.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vdx {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major colour indices
};

enum class PutMode { overwrite, exclusiveOr };

// A screen pixel looked up ahead, on any thread: its place among the pixels and its text cell, so
// that toggling many of them costs only the exclusive-or.
// No initial values: arrays of spots filled as they are drawn are not cleared first.
struct ScreenSpot {
    std::uint32_t pixel;
    std::uint16_t cell;
    bool operator==(const ScreenSpot&) const = default;
};
// The spot of a screen pixel; false, leaving spot as it is, off the screen.
inline bool screenSpot(int screenX, int screenY, ScreenSpot& spot) {
    if (static_cast<unsigned>(screenX) >= static_cast<unsigned>(kScreenWidth) ||
        static_cast<unsigned>(screenY) >= static_cast<unsigned>(kScreenHeight))
        return false;
    spot.pixel = static_cast<std::uint32_t>(screenY * kScreenWidth + screenX);
    spot.cell = static_cast<std::uint16_t>(screenY / kCellHeight * kTextColumns + screenX / kCellWidth);
    return true;
}

struct Viewport {
    int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;  // screen pixels, inclusive
};

// 8-bit RGB of a 6-bit palette colour rgbRGB (bits 2,1,0 at two-thirds, bits 5,4,3 at one-third).
std::uint32_t rgbOfColour6(int colour6);

class Raster {
  public:
    Raster();

    // Selecting the mode clears the screen; the palette is set only the first time.
    void selectMode();

    // Whole-screen access for backends and readers (no viewport); 0 outside the screen.
    std::uint8_t at(int screenX, int screenY) const;
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint64_t version() const { return version_; }

    int paletteRegister(int index) const { return palette_[index & 15]; }
    void setPaletteRegister(int index, int colour6);
    std::uint32_t rgbOfIndex(int index) const { return rgbOfColour6(palette_[index & 15]); }

    void setViewport(int screenX1, int screenY1, int screenX2, int screenY2);
    void setFullViewport() { setViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1); }
    const Viewport& viewport() const { return viewport_; }
    void clearViewport();
    void clearScreen();
    // How many times the screen was cleared: a rebuild wipes whatever XOR drawing it held.
    int clearCount() const { return clearCount_; }

    // Viewport-local drawing, clipped to the viewport.
    void setPixel(int x, int y, int colour);
    int getPixel(int x, int y) const;  // -1 outside the viewport
    void line(int x1, int y1, int x2, int y2, int colour);
    void box(int x1, int y1, int x2, int y2, int colour);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    Image capture(int x1, int y1, int x2, int y2) const;
    // Not put at all unless the image lies wholly inside the viewport.
    void put(int x, int y, const Image& image, PutMode mode);
    // put of a 1 x 1 image in exclusiveOr mode, without the general image walk: the dots of the
    // markers are drawn this way thousands of times a run.
    void xorDot(int x, int y, std::uint8_t colour) {
        const int sx = x + viewport_.x1, sy = y + viewport_.y1;
        if (!insideViewport(sx, sy)) return;
        std::uint8_t& pixel = pixels_[static_cast<std::size_t>(sy) * kScreenWidth + sx];
        pixel = static_cast<std::uint8_t>((pixel ^ colour) & 15);
        textCells_[static_cast<std::size_t>(sy / kCellHeight) * kTextColumns + sx / kCellWidth] = 0;
        ++version_;
    }

    // Text at a 1-based row and column of the 80 x 25 grid, whole cells, whatever the viewport.
    // Each byte is a code page 437 character; the text is cut at column 80.
    void writeText(int row, int column, std::string_view cp437, int colour);

    // Flips colour bit `plane` of a screen pixel; does nothing outside the screen.
    void toggleBit(int screenX, int screenY, int plane) { xorPixel(screenX, screenY, 1 << (plane & 3)); }
    // Flips the colour bits `bits` (0..15) of a screen pixel at once; does nothing outside the screen.
    void xorPixel(int screenX, int screenY, int bits) {
        if (static_cast<unsigned>(screenX) >= static_cast<unsigned>(kScreenWidth) ||
            static_cast<unsigned>(screenY) >= static_cast<unsigned>(kScreenHeight))
            return;
        pixels_[static_cast<std::size_t>(screenY) * kScreenWidth + screenX] ^=
            static_cast<std::uint8_t>(bits & 15);
        textCells_[static_cast<std::size_t>(screenY / kCellHeight) * kTextColumns + screenX / kCellWidth] = 0;
        ++version_;
    }

    // xorPixel of each spot with the same bits: the same pixels and version as one call each.
    void xorSpots(std::span<const ScreenSpot> spots, int bits) {
        std::uint8_t* const pixels = pixels_.data();
        const auto flip = static_cast<std::uint8_t>(bits & 15);
        for (const ScreenSpot spot : spots) {
            pixels[spot.pixel] ^= flip;
            textCells_[spot.cell] = 0;
        }
        version_ += spots.size();
    }
    std::uint8_t atSpot(ScreenSpot spot) const { return pixels_[spot.pixel]; }

  private:
    int clearCount_ = 0;
    void plot(int screenX, int screenY, int colour) {
        pixels_[static_cast<std::size_t>(screenY) * kScreenWidth + screenX] =
            static_cast<std::uint8_t>(colour & 15);
    }
    bool insideViewport(int screenX, int screenY) const {
        return screenX >= viewport_.x1 && screenX <= viewport_.x2 && screenY >= viewport_.y1 &&
               screenY <= viewport_.y2;
    }

    // Forgets what text the cells over a screen rectangle hold (inclusive, already clipped).
    void invalidateText(int left, int top, int right, int bottom);
    void invalidateAllText() { textCells_.fill(0); }

    std::vector<std::uint8_t> pixels_;
    // What writeText last put into each cell (code, colour and a flag), 0 when anything else has
    // drawn there since: a cell asked to show what it shows already is left alone.
    std::array<std::uint16_t, kTextRows * kTextColumns> textCells_{};
    std::array<int, 16> palette_{};
    Viewport viewport_{};
    bool modeActive_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace vdx
