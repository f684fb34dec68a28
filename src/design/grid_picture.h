#pragma once
// The chart picture file: a 7-byte header (0xFD, two ignored words, the data length) and the
// grid table of 3 x 10701 little-endian 16-bit words, list after list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace vdx {

inline constexpr int kGridListWords = 10701;  // words of each of the three lists
inline constexpr std::array<int, 3> kGridListLengths = {10257, 10238, 6052};  // last word index of each list
// Header and table: the most of a picture file that is ever read.
inline constexpr std::size_t kGridPictureBytes = 7 + 2 * 3 * static_cast<std::size_t>(kGridListWords);

using GridLists = std::array<std::array<std::int16_t, kGridListWords>, 3>;

// Fills lists from the file's bytes. A first byte other than 0xFD (or a file shorter than its
// header) is refused, saying why, and leaves lists untouched; data beyond the table is ignored, and
// a short file loads what it holds.
Status decodeGridPicture(const std::vector<std::uint8_t>& bytes, GridLists& lists);
std::vector<std::uint8_t> encodeGridPicture(const GridLists& lists);

}  // namespace vdx
