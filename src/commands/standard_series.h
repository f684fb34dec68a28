#pragma once
// Standard values for L and C: "E" chooses the series (0 off), "e" rounds every L and C of the design
// to its nearest standard value at once and shows what that does to the return loss at f0.
#include "program/program.h"

namespace vdx {

// "E-series(0=off)=": 0, 6, 12, 24, 48, 96 or 192; anything else beeps and asks again, Esc keeps the
// series in force.
void chooseStandardSeries(Program& p);

// Every L and C to its nearest standard value in one change of the design; with standard values off a
// beep and a notice.
void snapAllToStandardCommand(Program& p);

}  // namespace vdx
