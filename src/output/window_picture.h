#pragma once
// The screen as the window shows it, as a picture of any size: the raster is first enlarged by the
// integer factors of the window's first step (sharp pixels), then scaled linearly to the size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/raster.h"
#include "platform/status.h"

namespace vdx {

// The size F12 saves: the window's exact 2x of the 4:3 logical screen.
inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 960;

// RGBA samples, four per pixel, row by row (alpha 255). Sizes below 1 give an empty picture.
std::vector<std::uint8_t> windowPictureRgba(const Raster& screen, int widthPx, int heightPx);

// vdx-shot-001.png, vdx-shot-002.png, ...
std::string pictureFileName(int number);

// Saves the window picture as the first vdx-shot-NNN.png that does not exist in folder, never
// replacing a file; gives the path it was saved under.
Result<std::string> saveWindowPicture(const Raster& screen, const std::string& folder, FileSystem& files);

}  // namespace vdx
