#pragma once
#include "program/program.h"

namespace vdx {

// Writes the help page of the chosen language; it neither clears nor saves anything.
void showHelpPage(Program& p);
void helpCommand(Program& p);
// Both ask for confirmation; true when "y" or "Y" confirmed.
bool quitCommand(Program& p);
bool restartCommand(Program& p);

}  // namespace vdx
