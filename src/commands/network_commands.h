#pragma once
// Saving and loading the working design as a network file (design/network_file.h).
#include <string>
#include <string_view>

#include "design/network_file.h"
#include "program/program.h"

namespace vdx {

// Ctrl-S and Ctrl-R: the "N=" prompt in the panel, then the file filePrefix + typed text + ".vdx".
// Each ends with a dispatch point.
void saveNetwork(Program& p);
void loadNetwork(Program& p);

// What a successful load does after reading the file: the design replaces the old one and the screen
// is rebuilt for it. Undo, redo and a design named on the command line show theirs the same way.
void showDesign(Program& p, const NetworkFileRead& read);
// The name the window title shows for the file typed as `number` at "N=".
inline std::string designFileName(std::string_view number) {
    return std::string(number) + ".vdx";
}

}  // namespace vdx
