#pragma once
// What the main loop does beyond its key table: Del, Ctrl-Z, Ctrl-Y, F12, Ctrl with an arrow, and
// the mouse (clicks on the chart and the element list, the wheel on the selected element).
#include <string_view>

#include "program/program.h"

namespace vdx {

inline constexpr int kCtrlArrowStep = 8;  // pixels

// Ctrl+arrows (eight arrow steps) and a left click inside the chart viewport move the cursor as the
// arrows do; true when the key was one of them, and the caller defers the readout as after arrows.
bool moveCursorByKey(Program& p, std::string_view key);

// Runs Del, Ctrl-Z, Ctrl-Y, F12, a click on the element list or a wheel turn; false for any other
// key (nothing done).
bool runDesktopCommand(Program& p, std::string_view key);

// The element a key tunes for the undo history (the wheel tunes the selected one), or -1. A key that
// is no tuning key of the running tuning step ends that step.
int noteKeyForHistory(Program& p, std::string_view key);

// F12: the screen as vdx-shot-NNN.png in the current folder, then a notice on row 23 for 2 s.
void savePictureCommand(Program& p);
// A click on screen pixel (x, y) of the element list: rows 13-20 select their element as F6 stepping
// to it would, row 21 the start/cursor row; elsewhere nothing.
void clickElementList(Program& p, int xPx, int yPx);
// The wheel with an element selected: each notch is one press of its up (down) key, its lower-case
// keys with Shift; the selection stays and the readout follows the element. Nothing selected: nothing.
void wheelTune(Program& p, int notches, bool shift);

}  // namespace vdx
