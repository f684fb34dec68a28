#include "drive/reference_impedance.h"

#include <string>

#include "chart/cursor_readout.h"
#include "core/function_keys.h"
#include "core/panel.h"
#include "network/element_editor.h"
#include "network/engine.h"

namespace vdx {

void enterReferenceImpedance(Program& p) {
    do {
        blankStatusCell(p);
        printAt(p, 1, 65, std::string(14, ' '));
        printAt(p, 1, 65, "Z0=");
        p.state.referenceImpedance = inputField(p, 1, 68).value;
    } while (p.state.referenceImpedance == 0);
    refreshCursorReadout(p);
    if (p.state.elementCount > 0) {
        p.state.computeFrom = 1;
        computeNetwork(p);
    }
    if (p.state.elementSelected == 1) {
        printAt(p, p.state.selectedRow + 12, 80, " ");
        p.state.selectedRow = 8;
        selectNextElement(p);
    }
    serviceEvents(p);
}

}  // namespace vdx
