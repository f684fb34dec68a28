#pragma once
// The F8 dialog that adds or rewrites an element, the F6 selection and the "U" parameter box; the
// list rows themselves are in panel/element_rows.h.
#include <string>

#include "program/program.h"

namespace vdx {

// F8: asks kind, value and the kind's further parameters, then appends the element or rewrites the
// selected one and recomputes from it. Beeps without a start impedance or with a full network.
void editElement(Program& p);
// F6: the "*" moves to the next element, after the last one to the start/cursor row; the readout
// shows the selected element's output.
void selectNextElement(Program& p);
// Del: the selected element leaves the network, the ones after it move up, their rows and arcs are
// drawn again and nothing is selected. Beeps when no element is selected.
void deleteSelectedElement(Program& p);
// "U": every parameter of the selected element (or of the spare row) in a box under the chart,
// until a key is pressed.
void showElementParameters(Program& p);

}  // namespace vdx
