#pragma once
// The window's picture as the program makes it for a renderer that keeps the window's pixels: the
// raster enlarged by whole numbers with hard edges, then smoothed linearly to the picture's size.
// Every picture pixel reads the raster pixels of its two nearest enlarged rows and columns and
// nothing else, so a change is redrawn by making again only the pixels that read it, at any window
// size, and they come out as the whole picture would.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window_policy.h"

namespace vdx {

// The 16 colours as 0xAARRGGBB with alpha 255.
using WindowPalette = std::array<std::uint32_t, 16>;

// How one picture column (or row) reads the raster: the raster columns under its two nearest
// enlarged columns, and the share of the second in 256ths (0 when both are the same column).
struct ScaleTap {
    int first = 0;
    int second = 0;
    int weight = 0;
};

// The taps of `pictureSize` picture pixels over `rasterSize` raster pixels enlarged `factor` times,
// pixel centres aligned and the edges clamped. Both lines only ever grow along the picture.
std::vector<ScaleTap> scaleTaps(int pictureSize, int rasterSize, int factor);

class PictureScaler {
  public:
    PictureScaler() = default;
    // A picture of widthPx x heightPx from the raster enlarged by `scale`; sizes below 1 give an
    // empty one.
    PictureScaler(int widthPx, int heightPx, PreScale scale);

    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    PreScale scale() const { return scale_; }

    // The picture pixels that read any raster pixel of `area`: what a change there redraws. Empty
    // for an empty area or picture.
    PixelRect reach(const RasterArea& area) const;

    // Makes the pixels of `part` (clipped to the picture) from a 640 x 350 raster: its top left pixel
    // goes to `out`, the rows follow `pitchPixels` apart.
    void draw(const std::uint8_t* raster, const WindowPalette& palette, const PixelRect& part,
              std::uint32_t* out, std::ptrdiff_t pitchPixels) const;

  private:
    PreScale scale_;
    std::vector<ScaleTap> columns_;
    std::vector<ScaleTap> rows_;
};

// Where two 640 x 350 pictures differ, as rectangles that do not overlap and together hold every
// differing pixel: changes apart on the screen (the cursor on the chart, a readout in the panel)
// come in rectangles of their own, each as small as its band of text rows allows. Empty when the
// pictures are equal.
std::vector<RasterArea> changedAreas(const std::uint8_t* before, const std::uint8_t* after);

}  // namespace vdx
