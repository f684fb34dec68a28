#pragma once
// Running the rows of the key table (app/key_table): what the main loop does with an input, and the
// F-key handlers it installs.
#include "app/key_table.h"
#include "platform/input_event.h"
#include "program/program.h"

namespace vdx {

// Assigns the F1..F10 handlers of the key table (keeping any already set) and enables them; F1..F10
// are captured as events from then on.
void installFunctionKeys(Program& p);

// Runs a row's command with what its flags ask around it (a row that moves the cursor also defers
// the readout refresh); no row, and a window key, give none.
CommandResult runKeyCommand(Program& p, const KeyRow* row, const InputEvent& event);

// The element an input tunes for the undo history (the wheel tunes the selected one), or kNotTuning.
// An input that is no tuning key of the running tuning step ends that step.
int noteKeyForHistory(Program& p, const InputEvent& event, const KeyRow* row);

}  // namespace vdx
