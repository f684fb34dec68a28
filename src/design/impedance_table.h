#pragma once
// The impedance table file (".inp"): the start impedance as a function of frequency. Pure functions;
// the file is opened by the "I" command, which hands its whole content to the reader.
#include <string>
#include <vector>

#include "rf/start_entry.h"

namespace vdx {

// The usable rows of a file's content, sorted by ascending frequency; rows of equal frequency keep their
// order in the file. The first item is the row count, rounded half to even: a count above
// kMaxImpedanceRows reads that many, a count below 1 reads none. A file that ends early gives the rows
// read completely (a row missing its R or X is dropped).
std::vector<ImpedanceRow> readImpedanceTable(const std::string& content);

}  // namespace vdx
