#include "platform/raster.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"

namespace vdx {
namespace {

// Standard EGA assignment of the 16 registers in the 640 x 350 mode.
constexpr std::array<int, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A glyph row (bit 7 leftmost) spread to eight bytes of 0 or 1 in memory order, so that one
// multiplication colours the row and one store writes its eight pixels.
constexpr std::array<std::uint64_t, 256> kExpandedRows = [] {
    std::array<std::uint64_t, 256> rows{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int gx = 0; gx < 8; ++gx) {
            if ((bits & (0x80 >> gx)) == 0) continue;
            const int byte = std::endian::native == std::endian::little ? gx : 7 - gx;
            rows[static_cast<std::size_t>(bits)] |= std::uint64_t{1} << (8 * byte);
        }
    }
    return rows;
}();

constexpr std::uint16_t kTextCellDrawn = 0x1000;

}  // namespace

std::uint32_t rgbOfColour6(int colour6) {
    const auto bit = [colour6](int b) { return static_cast<std::uint32_t>((colour6 >> b) & 1); };
    const std::uint32_t r = 0xAA * bit(2) + 0x55 * bit(5);
    const std::uint32_t g = 0xAA * bit(1) + 0x55 * bit(4);
    const std::uint32_t b = 0xAA * bit(0) + 0x55 * bit(3);
    return (r << 16) | (g << 8) | b;
}

Raster::Raster()
    : pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0), palette_(kDefaultPalette) {}

void Raster::selectMode() {
    if (!modeActive_) palette_ = kDefaultPalette;
    modeActive_ = true;
    std::fill(pixels_.begin(), pixels_.end(), 0);
    invalidateAllText();
    ++version_;
    ++clearCount_;
}

std::uint8_t Raster::at(int screenX, int screenY) const {
    if (screenX < 0 || screenX >= kScreenWidth || screenY < 0 || screenY >= kScreenHeight) return 0;
    return pixels_[static_cast<std::size_t>(screenY) * kScreenWidth + screenX];
}

void Raster::setPaletteRegister(int index, int colour6) {
    palette_[index & 15] = colour6 & 63;
    ++version_;
}

void Raster::setViewport(int screenX1, int screenY1, int screenX2, int screenY2) {
    viewport_.x1 = std::clamp(std::min(screenX1, screenX2), 0, kScreenWidth - 1);
    viewport_.x2 = std::clamp(std::max(screenX1, screenX2), 0, kScreenWidth - 1);
    viewport_.y1 = std::clamp(std::min(screenY1, screenY2), 0, kScreenHeight - 1);
    viewport_.y2 = std::clamp(std::max(screenY1, screenY2), 0, kScreenHeight - 1);
}

void Raster::invalidateText(int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return;
    for (int row = top / kCellHeight; row <= bottom / kCellHeight; ++row)
        std::fill_n(textCells_.begin() + row * kTextColumns + left / kCellWidth,
                    right / kCellWidth - left / kCellWidth + 1, std::uint16_t{0});
}

void Raster::clearViewport() {
    for (int y = viewport_.y1; y <= viewport_.y2; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + viewport_.x1,
                    viewport_.x2 - viewport_.x1 + 1, std::uint8_t{0});
    invalidateText(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2);
    ++version_;
}

void Raster::clearScreen() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    invalidateAllText();
    ++version_;
}

void Raster::setPixel(int x, int y, int colour) {
    const int sx = x + viewport_.x1;
    const int sy = y + viewport_.y1;
    if (!insideViewport(sx, sy)) return;
    plot(sx, sy, colour);
    invalidateText(sx, sy, sx, sy);
    ++version_;
}

int Raster::getPixel(int x, int y) const {
    const int sx = x + viewport_.x1;
    const int sy = y + viewport_.y1;
    if (!insideViewport(sx, sy)) return -1;
    return pixels_[static_cast<std::size_t>(sy) * kScreenWidth + sx];
}

void Raster::line(int x1, int y1, int x2, int y2, int colour) {
    // The cells under the line's box, clipped: the line touches no other.
    invalidateText(std::max(std::min(x1, x2) + viewport_.x1, viewport_.x1),
                   std::max(std::min(y1, y2) + viewport_.y1, viewport_.y1),
                   std::min(std::max(x1, x2) + viewport_.x1, viewport_.x2),
                   std::min(std::max(y1, y2) + viewport_.y1, viewport_.y2));
    // Bresenham over the whole line; each point is clipped on its own.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        const int px = x1 + viewport_.x1, py = y1 + viewport_.y1;
        if (insideViewport(px, py)) plot(px, py, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    ++version_;
}

void Raster::box(int x1, int y1, int x2, int y2, int colour) {
    line(x1, y1, x2, y1, colour);
    line(x1, y2, x2, y2, colour);
    line(x1, y1, x1, y2, colour);
    line(x2, y1, x2, y2, colour);
}

void Raster::fillBox(int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2) + viewport_.x1, viewport_.x1);
    const int right = std::min(std::max(x1, x2) + viewport_.x1, viewport_.x2);
    const int top = std::max(std::min(y1, y2) + viewport_.y1, viewport_.y1);
    const int bottom = std::min(std::max(y1, y2) + viewport_.y1, viewport_.y2);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) plot(x, y, colour);
    invalidateText(left, top, right, bottom);
    ++version_;
}

Image Raster::capture(int x1, int y1, int x2, int y2) const {
    Image image;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    image.width = std::abs(x2 - x1) + 1;
    image.height = std::abs(y2 - y1) + 1;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                at(left + x + viewport_.x1, top + y + viewport_.y1);
    return image;
}

void Raster::put(int x, int y, const Image& image, PutMode mode) {
    if (image.width <= 0 || image.height <= 0) return;
    const int sx = x + viewport_.x1, sy = y + viewport_.y1;
    if (!insideViewport(sx, sy) || !insideViewport(sx + image.width - 1, sy + image.height - 1)) return;
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* from = &image.pixels[static_cast<std::size_t>(row) * image.width];
        std::uint8_t* to = &pixels_[static_cast<std::size_t>(sy + row) * kScreenWidth + sx];
        if (mode == PutMode::overwrite) {
            std::copy_n(from, image.width, to);
        } else {
            for (int col = 0; col < image.width; ++col)
                to[col] = static_cast<std::uint8_t>((to[col] ^ from[col]) & 15);
        }
    }
    invalidateText(sx, sy, sx + image.width - 1, sy + image.height - 1);
    ++version_;
}

void Raster::writeText(int row, int column, std::string_view cp437, int colour) {
    if (row < 1 || row > kTextRows) return;
    const std::uint64_t ink = static_cast<std::uint64_t>(colour & 15);
    bool changed = false;
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const int col = column + static_cast<int>(i);
        if (col > kTextColumns) break;
        if (col < 1) continue;
        const auto code = static_cast<std::uint8_t>(cp437[i]);
        const auto drawn = static_cast<std::uint16_t>(kTextCellDrawn | (ink << 8) | code);
        std::uint16_t& cell = textCells_[static_cast<std::size_t>(row - 1) * kTextColumns + (col - 1)];
        if (cell == drawn) continue;
        cell = drawn;
        changed = true;
        const GlyphRows& glyph = glyphOf(code);
        std::uint8_t* pixel = &pixels_[static_cast<std::size_t>((row - 1) * kCellHeight) * kScreenWidth +
                                       static_cast<std::size_t>((col - 1) * kCellWidth)];
        for (int gy = 0; gy < kCellHeight; ++gy, pixel += kScreenWidth) {
            const std::uint64_t eight = kExpandedRows[glyph[static_cast<std::size_t>(gy)]] * ink;
            std::memcpy(pixel, &eight, sizeof eight);
        }
    }
    if (changed) ++version_;
}

}  // namespace vdx
