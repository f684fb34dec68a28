#include "app/commands.h"

#include "commands/design_commands.h"
#include "commands/desktop_commands.h"
#include "program/function_keys.h"

namespace vdx {

void installFunctionKeys(Program& p) {
    installFunctionKeys(p, functionKeyHandlers());
}

CommandResult runKeyCommand(Program& p, const KeyRow* row, const InputEvent& event) {
    if (!row || (row->flags & kWindowKey)) return CommandResult::none;
    if (row->confirmed) return row->confirmed(p) ? row->onConfirm : CommandResult::done;
    if (row->onEvent) {
        row->onEvent(p, event);
    } else {
        KeyCommand command = row->command;
        for (const auto& [overridden, replacement] : p.commandOverrides)
            if (event.kind == InputEvent::Kind::key && overridden == event.key) command = replacement;
        if (command) command(p);
    }
    if (row->flags & kMovesCursor) p.state.panel.cursorMovedPending = 1;
    if (row->flags & kDispatchAfter) serviceEvents(p);
    if (row->flags & kRecomputesItself) p.state.engine.recomputePending = 0;
    return row->flags & kGoesOnToRecompute ? CommandResult::continueToRecompute : CommandResult::done;
}

int noteKeyForHistory(Program& p, const InputEvent& event, const KeyRow* row) {
    int tuned = row ? row->tunes : kNotTuning;
    if (tuned == kTunesSelectedElement)
        tuned = elementSelectedInList(p.state) ? p.state.panel.selectedRow : kNotTuning;
    if (event.kind != InputEvent::Kind::none && tuned != p.state.history.tuningRun) endTuningRun(p);
    return tuned;
}

}  // namespace vdx
