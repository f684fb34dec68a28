#pragma once
// The composition of the program's commands: which routine each key and each function key runs.
// Every subsystem below only provides the routines; this is the one place that knows them all.
#include <string_view>

#include "program/program.h"

namespace vdx {

// Assigns the F1..F10 handlers (keeping any already set) and enables them; F1..F10 are captured as
// events from then on.
void installFunctionKeys(Program& p);

// What a pass does after an ordinary key: none (the key is in no table) and continueToRecompute
// ("?") go on to a pending recomputation; done ends the pass; restart and quit leave the loop.
enum class CommandResult { none, done, continueToRecompute, restart, quit };
// Runs the command bound to an ordinary key.
CommandResult runKeyCommand(Program& p, std::string_view key);

}  // namespace vdx
