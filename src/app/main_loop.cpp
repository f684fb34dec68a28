#include "app/main_loop.h"

#include "app/commands.h"
#include "app/key_table.h"
#include "commands/design_commands.h"
#include "commands/design_files.h"
#include "commands/frequency_markers_command.h"
#include "panel/cursor_readout.h"
#include "platform/input_event.h"
#include "program/function_keys.h"
#include "view/engine.h"

namespace vdx {
namespace {

// Nothing for a pass to do but wait for the keyboard.
bool loopIdle(Program& p) {
    return p.platform.keys().empty() && p.state.panel.cursorMovedPending == 0 &&
           p.state.engine.recomputePending == 0 && !functionKeyWaiting(p);
}

}  // namespace

LoopExit runMainLoop(Program& p) {
    auto& s = p.state;
    auto& input = p.platform.keys();
    int tunedElement = kNotTuning;  // of the key of the pass before, for the undo history
    for (;;) {
        noteDesignChange(p, tunedElement);
        noteUnsavedChanges(p);
        p.platform.pumpEvents();
        if (loopIdle(p)) {
            p.waitingInMainLoop = true;
            p.platform.idle(-1.0);
            p.waitingInMainLoop = false;
        }
        // Keys in typed order: a function key pressed before the oldest waiting character runs
        // first (its prompts take that character); one pressed after it waits for it.
        while (serviceEventsPressedBefore(p, input.oldestOrder())) {
        }
        const InputEvent event = inputEventOf(p.platform.pollKey());
        const KeyOrder readAt = event.kind == InputEvent::Kind::none ? kNoKeyOrder : input.lastPolledOrder();
        const auto dispatchPoint = [&p, readAt] { serviceEventsPressedBefore(p, readAt); };
        const KeyRow* row = findKeyRow(event);
        tunedElement = noteKeyForHistory(p, event, row);
        dispatchPoint();
        // The arrows and what moves the cursor as they do run even while a readout refresh waits.
        if (row && (row->flags & kMovesCursor)) {
            runKeyCommand(p, row, event);
            continue;
        }
        dispatchPoint();
        if (s.panel.cursorMovedPending == 1) {
            // The key read in this pass is lost.
            s.panel.cursorMovedPending = 0;
            refreshCursorReadout(p);
            dispatchPoint();
            continue;
        }
        dispatchPoint();
        const CommandResult result = runKeyCommand(p, row, event);
        if (result == CommandResult::quit) return LoopExit::quit;
        if (result == CommandResult::restart) return LoopExit::restart;
        if (result == CommandResult::done) {
            showMarkerRows(p);
            continue;
        }
        dispatchPoint();
        if (s.engine.recomputePending == 1) {
            s.engine.recomputePending = 0;
            computeNetwork(p, pendingRange(s.engine));
            dispatchPoint();
        }
        showMarkerRows(p);
    }
}

}  // namespace vdx
