#pragma once
// The editor's block ("B"): a measured two-port read from NAME.s2p in the configured folder, placed
// with port 2 toward the load; "R" in the editor turns a selected block round.
#include "program/program.h"

namespace vdx {

// After "B" at the editor's kind prompt: "File=" takes the name without its extension; a name that
// would leave the folder, a missing file or one whose content is refused asks again (with the reason
// and its line), an empty name or Esc leaves the design as it was. rewrite: the selected element is
// replaced, else the block is appended.
void editBlock(Program& p, bool rewrite);

// After "R" at the kind prompt with a block selected: port 1 and port 2 change places. False, and
// nothing changes, when the selection is no block.
bool flipSelectedBlock(Program& p);

}  // namespace vdx
