#pragma once
#include "program/program.h"

namespace vdx {

enum class LoopExit { restart, quit };

// The command loop: one key per pass, readout refresh and recomputation deferred until the
// keyboard falls idle. Returns when the user confirms restart or quit.
LoopExit runMainLoop(Program& p);

}  // namespace vdx
