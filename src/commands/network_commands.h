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

// How much of the screen a design shown anew keeps: a load puts the cursor at the chart's centre and
// prints Z0 and f0 in the panel's format; a step of the undo history keeps the cursor where it is and
// the Z0 and f0 rows as they are, unless the step changes that value.
enum class ShownDesign { loaded, historyStep };

// What a successful load does after reading the file: the design replaces the old one and the screen
// is rebuilt for it. Undo, redo and a design named on the command line show theirs the same way.
void showDesign(Program& p, const NetworkFileRead& read, ShownDesign how = ShownDesign::loaded);
// The name the window title shows for the file typed as `number` at "N=".
inline std::string designFileName(std::string_view number) {
    return std::string(number) + ".vdx";
}

}  // namespace vdx
