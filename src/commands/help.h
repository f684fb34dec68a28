#pragma once
#include <span>
#include <string>
#include <vector>

#include "program/program.h"

namespace vdx {

// Writes the help page of the chosen language; it neither clears nor saves anything.
void showHelpPage(Program& p);
void helpCommand(Program& p);
// "?" with later pages of keys: PgDn shows the next of `laterPages` (one line a row from
// kSecondPageFirstRow), PgUp the one before, any other key puts the chart back.
void showHelpPages(Program& p, std::span<const std::vector<std::string>> laterPages);
// Both ask for confirmation; true when "y" or "Y" confirmed.
bool quitCommand(Program& p);
bool restartCommand(Program& p);

}  // namespace vdx
