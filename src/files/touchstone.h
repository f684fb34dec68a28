#pragma once
// Touchstone one-port files (".s1p", versions 1.x and 2.0): a measured load as R + jX per frequency.
// Pure: the text in, the impedance rows or the reason the file was refused out.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace vdx {

struct TouchstoneRead {
    std::size_t points = 0;  // rows written; 0 when refused
    std::string error;       // why the file was refused; empty when it was read
    int errorLine = 0;       // 1-based line of the fault; 0 when it concerns the whole file
    bool ok() const { return error.empty(); }
};

// Every point of the file into rows[0..points): frequency in MHz, R and X in ohm, in file order, which
// is strictly increasing frequency. Option line fields in any order and any letter case, defaults GHz S
// MA R 50; "!" comments anywhere; blank lines; LF, CR LF or CR line ends; blanks and tabs between
// items. Version 1 Z and Y data are normalised to R, version 2.0 data are in ohm and siemens.
// A refused file writes nothing into rows. More than min(rows.size(), kMaxTablePoints) points refuses
// the file.
TouchstoneRead readTouchstone(std::string_view text, std::span<ImpedanceRow> rows);

}  // namespace vdx
