#pragma once
// The impedance table file (".inp"): the start impedance as a function of frequency. Pure functions;
// the file is opened by the "I" command, which hands its whole content to the reader.
#include <span>
#include <string>
#include <vector>

#include "design/program_state.h"
#include "rf/conversions.h"

namespace vdx {

// The usable rows of a file's content, sorted by ascending frequency; rows of equal frequency keep their
// order in the file. The first item is the row count, rounded half to even: a count above
// kMaxImpedanceRows reads that many, a count below 1 reads none. A file that ends early gives the rows
// read completely (a row missing its R or X is dropped).
std::vector<ImpedanceRow> readImpedanceTable(const std::string& content);

// R and X in ohm at freqMhz from rows in ascending frequency: a row at exactly that frequency (the last
// of several), row 1 below the first frequency, the last row above the last one, and otherwise the
// straight line between the two rows around it. Empty rows give R = X = 0. Finite for finite rows.
Impedance impedanceAtFrequency(std::span<const ImpedanceRow> rows, double freqMhz);

}  // namespace vdx
