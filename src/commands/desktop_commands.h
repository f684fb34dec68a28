#pragma once
// The desktop's own commands: F12, Ctrl with an arrow, and the mouse (clicks on the chart and the
// element list, the wheel on the selected element). The key table (app/key_table) routes to them.
#include "program/program.h"

namespace vdx {

inline constexpr int kCtrlArrowStep = 8;  // pixels

// Ctrl with an arrow: eight steps of that arrow (arrowScan: the plain arrow's scan code). Like the
// arrows it leaves the readout to the caller.
void moveCursorFar(Program& p, int arrowScan);
// Screen pixel (x, y) lies in the chart viewport.
bool insideChartOnScreen(int xPx, int yPx);
// A left click on screen pixel (x, y) inside the chart viewport: the cursor goes there as the arrows
// would take it; the readout is the caller's to refresh.
void moveCursorToClick(Program& p, int xPx, int yPx);
// An element of the network is selected in the list (the wheel's element).
bool elementSelectedInList(const ProgramState& s);

// F12: the screen as vdx-shot-NNN.png in the current folder, then a notice naming the file on rows
// 22-23 for 2 s.
void savePictureCommand(Program& p);
// A click on screen pixel (x, y) of the element list: rows 13-20 select their element as F6 stepping
// to it would, row 21 the start/cursor row; elsewhere nothing.
void clickElementList(Program& p, int xPx, int yPx);
// The wheel with an element selected: each notch is one press of its up (down) key, its lower-case
// keys with Shift; the selection stays and the readout follows the element. Nothing selected: nothing.
void wheelTune(Program& p, int notches, bool shift);

}  // namespace vdx
