#include "drive/reference_impedance.h"

#include <string>

#include "chart/cursor_readout.h"
#include "core/function_keys.h"
#include "core/panel.h"
#include "core/panel_layout.h"
#include "network/element_editor.h"
#include "network/engine.h"

namespace vdx {

void enterReferenceImpedance(Program& p) {
    do {
        blankStatusCell(p);
        printAt(p, kReferenceRow, kReferenceLabelColumn, std::string(kReferenceLabelWidth, ' '));
        printAt(p, kReferenceRow, kReferenceLabelColumn, "Z0=");
        p.state.settings.referenceImpedance = inputField(p, kReferenceRow, kFieldAfter8Column).value;
    } while (p.state.settings.referenceImpedance == 0);
    refreshCursorReadout(p);
    if (p.state.design.elementCount > 0) {
        p.state.engine.computeFrom = 1;
        computeNetwork(p);
    }
    if (p.state.panel.elementSelected == 1) {
        printAt(p, listRow(p.state.panel.selectedRow), kSelectionColumn, " ");
        p.state.panel.selectedRow = kMaxElements;
        selectNextElement(p);
    }
    serviceEvents(p);
}

}  // namespace vdx
