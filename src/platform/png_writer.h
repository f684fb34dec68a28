#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace vdx {

// Writes the raw 640 x 350 raster in its palette's colours as an RGB PNG. Writes to a temporary
// file beside the target and renames it, so a failure leaves any earlier file intact.
// Returns false (with a reason in *error when given) on failure.
bool writeScreenPng(const Raster& screen, const std::string& path, std::string* error = nullptr);

// The largest width or height writeGreyPng and writeRgbaPng accept.
inline constexpr int kMaxPngSide = 1 << 16;

// Writes an 8-bit grey picture (0 black, 255 white), `grey` holding width x height samples row by
// row, the same safe way.
bool writeGreyPng(const std::vector<std::uint8_t>& grey, int width, int height, const std::string& path,
                  std::string* error = nullptr);

// Writes an 8-bit RGBA picture (four samples per pixel, alpha not premultiplied) the same way.
bool writeRgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height, const std::string& path,
                  std::string* error = nullptr);

}  // namespace vdx
