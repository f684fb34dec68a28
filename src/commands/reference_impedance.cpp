#include "commands/reference_impedance.h"

#include <string>

#include "commands/element_editor.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "text/number_entry.h"
#include "view/engine.h"

namespace vdx {

void enterReferenceImpedance(Program& p) {
    do {
        blankStatusCell(p);
        printAt(p, kReferenceRow, kReferenceLabelColumn, std::string(kReferenceLabelWidth, ' '));
        printAt(p, kReferenceRow, kReferenceLabelColumn, "Z0=");
        p.state.settings.referenceImpedance =
            inputField(p, kReferenceRow, kFieldAfter8Column, kOhmField).value;
    } while (p.state.settings.referenceImpedance == 0);
    refreshCursorReadout(p);
    if (p.state.design.elementCount > 0) {
        p.state.engine.computeFrom = 1;
        computeNetwork(p, {1, p.state.engine.computeTo});
    }
    if (p.state.panel.elementSelected == 1) {
        printAt(p, listRow(p.state.panel.selectedRow), kSelectionColumn, " ");
        p.state.panel.selectedRow = kMaxElements;
        selectNextElement(p);
    }
    serviceEvents(p);
}

}  // namespace vdx
