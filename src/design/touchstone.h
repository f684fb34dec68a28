#pragma once
// Touchstone one-port files (".s1p", versions 1.x and 2.0): a measured load read as R + jX per
// frequency, and a band of reflection coefficients written for other programs. Pure: texts in and out.
#include <cstddef>
#include <span>
#include <string>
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

// What heads a written Touchstone text: the program, the design and what else the reader should know.
struct ExportHeading {
    std::string design;
    std::string load;  // empty: none
};

// Touchstone 1.1: "! " comment lines, "# MHz S RI R <z0>", then "freq re im" per frequency, all numbers
// with 17 significant digits. Line ends LF.
std::string touchstoneExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                                 double z0Ohm, const ExportHeading& heading);

}  // namespace vdx
