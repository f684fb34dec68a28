#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/raster.h"
#include "platform/status.h"

namespace vdx {

// Writes the raw 640 x 350 raster in its palette's colours as an RGB PNG, replacing path the safe
// way of writeFileAtomically, so a failure leaves any earlier file intact.
Status writeScreenPng(const Raster& screen, const std::string& path, FileSystem& files = realFileSystem());

// The largest width or height writeGreyPng and writeRgbaPng accept.
inline constexpr int kMaxPngSide = 1 << 16;

// Writes an 8-bit grey picture (0 black, 255 white), `grey` holding width x height samples row by
// row, the same safe way.
Status writeGreyPng(const std::vector<std::uint8_t>& grey, int width, int height, const std::string& path);

// Writes an 8-bit RGBA picture (four samples per pixel, alpha not premultiplied) the same way.
Status writeRgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height, const std::string& path);

// The PNG file's bytes of an 8-bit RGBA picture, for a caller that places the file itself.
Status encodeRgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& out);

}  // namespace vdx
