#include "commands/block_editor.h"

#include "design/block_reference.h"
#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "view/engine.h"

namespace vdx {
namespace {

void finish(Program& p, int row) {
    auto& s = p.state;
    showElementRow(p, row);
    deselectElement(p);
    s.engine.computeFrom = row;
    s.engine.computeTo = s.design.elementCount;
    computeNetwork(p, {row, s.design.elementCount});
    restoreStartPanel(p);
    serviceEvents(p);
}

}  // namespace

void editBlock(Program& p, bool rewrite) {
    auto& s = p.state;
    std::shared_ptr<const BlockData> data;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kEntryRow, kFileLabelColumn, "File=");
        const InputResult name = nameField(p, kEntryRow, kFileFieldColumn);
        if (name.cancelled || name.text.empty()) {
            clearPromptRows(p);
            restoreStartPanel(p);
            serviceEvents(p);
            return;
        }
        if (!isBlockName(name.text)) {
            p.platform.beep();
            printAt(p, kTitleRow, kPanelColumn, s.messages.msgBadBlockName);
            p.platform.sleepFor(3);
            continue;
        }
        Result<std::shared_ptr<const BlockData>> read =
            readBlockFile(blockFilePath(s.settings.filePrefix, name.text), p.platform.files());
        if (read) {
            data = std::move(*read);
            break;
        }
        if (read.status().kind() == ErrorKind::malformed) {
            showRefusal(p, s.messages.msgBadFile, read.status(), 3);
        } else {
            p.platform.beep();
            printAt(p, kTitleRow, kPanelColumn, s.messages.msgFileNotFound);
            p.platform.sleepFor(3);
        }
    }
    clearPromptRows(p);
    const int row = rewrite ? s.panel.selectedRow : ++s.design.elementCount;
    Element& e = s.design.elementTable[static_cast<std::size_t>(row)];
    // As for the other kinds, the reserved numbers of a replaced element stay.
    e.kind = kKindBlock;
    e.value = e.ztx = e.speedFactor = e.attenuation = e.quality = 0;
    e.connection = kConnectionBlank;
    e.block = std::move(data);
    finish(p, row);
}

bool flipSelectedBlock(Program& p) {
    auto& s = p.state;
    const int row = s.panel.selectedRow;
    if (!isElementRow(s.design, row)) return false;
    Element& e = s.design.elementTable[static_cast<std::size_t>(row)];
    if (e.kind != kKindBlock) return false;
    e.connection = e.connection == kConnectionReversed ? kConnectionBlank : kConnectionReversed;
    clearPromptRows(p);
    finish(p, row);
    return true;
}

}  // namespace vdx
