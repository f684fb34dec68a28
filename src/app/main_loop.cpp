#include "app/main_loop.h"

#include <string>

#include "app/commands.h"
#include "commands/design_commands.h"
#include "commands/desktop_commands.h"
#include "panel/cursor_readout.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "view/engine.h"

namespace vdx {
namespace {

bool isArrow(int scan) {
    return scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight;
}

// Nothing for a pass to do but wait for the keyboard.
bool loopIdle(Program& p) {
    return p.platform.keys().empty() && p.state.panel.cursorMovedPending == 0 &&
           p.state.engine.recomputePending == 0 && !functionKeyWaiting(p);
}

}  // namespace

LoopExit runMainLoop(Program& p) {
    auto& s = p.state;
    auto& input = p.platform.keys();
    int tunedElement = -1;  // of the key of the pass before, for the undo history
    for (;;) {
        noteDesignChange(p, tunedElement);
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
        const std::string key = p.platform.pollKey();
        const KeyOrder readAt = key.empty() ? kNoKeyOrder : input.lastPolledOrder();
        const auto dispatchPoint = [&p, readAt] { serviceEventsPressedBefore(p, readAt); };
        tunedElement = noteKeyForHistory(p, key);
        dispatchPoint();
        if (const int scan = scanCodeOf(key); isArrow(scan)) {
            moveCursor(p, scan);
            s.panel.cursorMovedPending = 1;
            continue;
        }
        if (moveCursorByKey(p, key)) {
            s.panel.cursorMovedPending = 1;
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
        const CommandResult result = runKeyCommand(p, key);
        if (result == CommandResult::quit) return LoopExit::quit;
        if (result == CommandResult::restart) return LoopExit::restart;
        if (result == CommandResult::done) continue;
        dispatchPoint();
        if (s.engine.recomputePending == 1) {
            s.engine.recomputePending = 0;
            computeNetwork(p, pendingRange(s.engine));
            dispatchPoint();
        }
    }
}

}  // namespace vdx
