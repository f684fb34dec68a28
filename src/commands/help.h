#pragma once
#include <span>
#include <string>

#include "program/program.h"

namespace vdx {

// Writes the help page of the chosen language; it neither clears nor saves anything.
void showHelpPage(Program& p);
void helpCommand(Program& p);
// "?" with a second page of keys: PgDn shows `secondPage` (one line a row from kSecondPageFirstRow),
// PgUp the first page again, any other key puts the chart back.
void showHelpPages(Program& p, std::span<const std::string> secondPage);
// Both ask for confirmation; true when "y" or "Y" confirmed.
bool quitCommand(Program& p);
bool restartCommand(Program& p);

}  // namespace vdx
