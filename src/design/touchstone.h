#pragma once
// Touchstone one-port files (".s1p", versions 1.x and 2.0): a measured load as R + jX per frequency.
// Pure: the text in, the impedance rows or the reason the file was refused out.
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/status.h"
#include "rf/start_entry.h"

namespace vdx {

// Every point of the file into rows[0..points), the count returned: frequency in MHz, R and X in ohm, in file
// order, which is strictly increasing frequency. Option line fields in any order and any letter case,
// defaults GHz S MA R 50; "!" comments anywhere; blank lines; LF, CR LF or CR line ends; blanks and tabs
// between items. Version 1 Z and Y data are normalised to R, version 2.0 data are in ohm and siemens. A
// refused file writes nothing into rows; the failure says why and on which line (0: the whole file). More
// than min(rows.size(), kMaxTablePoints) points refuses the file.
Result<std::size_t> readTouchstone(std::string_view text, std::span<ImpedanceRow> rows);

}  // namespace vdx
