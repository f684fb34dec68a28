#pragma once
// "L": every matching network from the ladder's output to the chart centre or the cursor, listed with
// its band; the selected one previewed on the chart, Enter appends it to the ladder.
#include "program/program.h"

namespace vdx {

void matchCommand(Program& p);

}  // namespace vdx
