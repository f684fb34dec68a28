#pragma once
// The element list of the panel (rows 13-21), the F8 dialog that adds or rewrites an element, the F6
// selection and the "U" parameter box.
#include <string>

#include "core/program.h"

namespace vdx {

// Key labels of rows 13-20, the start/cursor row 21 and its selection mark; selects row 9.
void drawElementListLegend(Program& p);
// Moves the "*" back to the start/cursor row; elementSelected stays as it is.
void deselectElement(Program& p);

// List row of element i (1..8) at row i + 12, column 60: kind, value (or ztx), connection.
void showElementRow(Program& p, int i);
void showElementRowZtx(Program& p, int i);

// F8: asks kind, value and the kind's further parameters, then appends the element or rewrites the
// selected one and recomputes from it. Beeps without a start impedance or with a full network.
void editElement(Program& p);
// F6: the "*" moves to the next element, after the last one to the start/cursor row; the readout
// shows the selected element's output.
void selectNextElement(Program& p);
// Rows 3-11 again for what they show, after f0 or the network changed: the output of element
// shownRow (the selection, which comes back to it), or else the cursor's point.
void refreshShownReadout(Program& p, int shownRow);
// Del: the selected element leaves the network, the ones after it move up, their rows and arcs are
// drawn again and nothing is selected. Beeps when no element is selected.
void deleteSelectedElement(Program& p);
// "U": every parameter of the selected element (or of the spare row) in a box under the chart,
// until a key is pressed.
void showElementParameters(Program& p);

// The 9-character number of a list row, "+#.##^^^^", and the 10-character number of the parameter box,
// "+#.###^^^^": the value correctly rounded, or "%" and what fits when it is too wide for its cell.
std::string elementListNumber(double value);
std::string parameterBoxNumber(double value);

}  // namespace vdx
