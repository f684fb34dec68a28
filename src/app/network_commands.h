#pragma once
// Saving and loading the working design as a network file (files/network_file.h).
#include "core/program.h"

namespace vdx {

// Ctrl-S and Ctrl-R: the "N=" prompt in the panel, then the file filePrefix + typed text + ".vdx".
// Each ends with a dispatch point.
void saveNetwork(Program& p);
void loadNetwork(Program& p);

}  // namespace vdx
