#pragma once
// Touchstone two-port files (".s2p", versions 1.x and 2.0): the S-parameters of a block of the ladder,
// and its noise parameters when the file has them. Pure: a text in, the block's data out.
#include <cstddef>
#include <string_view>

#include "platform/status.h"
#include "rf/block_data.h"

namespace vdx {

inline constexpr std::size_t kMaxBlockPoints = 100000;

// The file's points as S-parameters to its reference resistance, whatever its parameters (S, Y, Z, H,
// G) and format (RI, MA, DB); the option line's fields in any order and letter case, defaults GHz S MA
// R 50; version 1 data in the order N11 N21 N12 N22, one point a line; version 2.0 data in the order
// [Two-Port Data Order] names, [Matrix Format] full, lower or upper, a point across lines. Noise lines
// (f, NFmin in dB, |Γopt|, its angle, Rn over the reference) are kept. A refused file gives no data;
// the failure says why and on which line (0: the whole file).
Result<BlockData> readTouchstoneTwoPort(std::string_view text);

}  // namespace vdx
