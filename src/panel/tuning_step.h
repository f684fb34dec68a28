#pragma once
// The tuning step in force, always on view: row 24 of the panel, which the long operations borrow for
// their Esc hint.
#include <string>

#include "program/program.h"

namespace vdx {

// "1 %", "0.1 %", "10 %": a step in units of 1/10000 as a percentage.
std::string tuningStepText(int tuningStep);
// msgTuningStep and the step, over the whole of kPanelTextWidth.
void showTuningStep(Program& p);
// msgPressEscToQuit on row 24 while a long operation runs.
void showEscapeHint(Program& p);
// Blanks the hint; the row shows the step again once the panel has shown it.
void clearEscapeHint(Program& p);

}  // namespace vdx
