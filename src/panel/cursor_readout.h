#pragma once
// The cursor, the readout panel (rows 3-11) and the point marker.
#include "program/program.h"
#include "rf/conversions.h"

namespace vdx {

// Moves the cursor one pixel for an arrow key's scan code, inside x 2..466, y 1..345; the marking
// position follows the cursor, moved or not.
void moveCursor(Program& p, int scanCode);
// Puts the cursor at chart position (x, y), kept within the limits the arrows keep it in, and makes
// that the marking position, as the arrow keys do (the readout is the caller's to refresh).
void moveCursorTo(Program& p, double x, double y);
// Readout of the point under the cursor.
void refreshCursorReadout(Program& p);
// Shows the cursor at its position and refreshes the readout.
void showCursorAtStart(Program& p);
// Fills the readout record for g (at Z0 and f0) without printing.
void computeReadoutFor(Program& p, Gamma g);
// Rows 3-11 from the record, and rows 8-9 alone.
void printReadout(Program& p);
void printReflectionRows(Program& p);
// "Y": XOR-puts markDot at the marking position.
void markPoint(Program& p);

// Rows 3-11 for the output node of element `row`, as the network was last computed.
void showNodeReadout(Program& p, int row);
// Rows 3-11 again for what they show, after f0 or the network changed: the output of element
// shownRow (the selection, which comes back to it), or else the cursor's point.
void refreshShownReadout(Program& p, int shownRow);

}  // namespace vdx
