#include "commands/element_quality.h"

#include <cmath>
#include <cstddef>

#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "rf/element_kinds.h"
#include "text/number_entry.h"
#include "view/engine.h"

namespace vdx {

void setElementQuality(Program& p) {
    auto& s = p.state;
    const int row = s.panel.selectedRow;
    const ElementKind* kind =
        isElementRow(s.design, row)
            ? elementKindOfCode(s.design.elementTable[static_cast<std::size_t>(row)].kind)
            : nullptr;
    if (kind == nullptr || !kind->hasQuality()) {
        p.platform.beep();
        serviceEvents(p);
        return;
    }

    savePanelBlock(p);
    const std::string& label = s.messages.msgQualityPrompt;
    const int column = kPanelColumn + static_cast<int>(label.size());
    InputResult typed;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kEntryRow, kPanelColumn, label);
        typed = inputField(p, kEntryRow, column, kUnitlessField);
        if (typed.cancelled || (typed.value >= 0 && std::isfinite(typed.value))) break;
        showErrorNotice(p, kEntryRow, s.messages.msgBadNumber, kBadNumberSeconds);
    }
    restorePanelBlock(p);
    if (typed.cancelled) {
        serviceEvents(p);
        return;
    }

    s.design.elementTable[static_cast<std::size_t>(row)].quality = typed.value;
    showElementRow(p, row);
    s.engine.computeFrom = row;
    s.engine.computeTo = s.design.elementCount;
    computeNetwork(p, {row, s.design.elementCount});
    // The readout shows the element's new output and loss; as after F8 nothing stays selected, so
    // that the next F8 appends rather than rewrites.
    showNodeReadout(p, row);
    deselectElement(p);
    serviceEvents(p);
}

}  // namespace vdx
