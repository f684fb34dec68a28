#include "core/main_loop.h"

#include <array>
#include <string>

#include "chart/band_view.h"
#include "chart/circles.h"
#include "chart/cursor_readout.h"
#include "chart/display_modes.h"
#include "chart/frequency.h"
#include "chart/schematic.h"
#include "chart/start_impedance.h"
#include "core/desktop_commands.h"
#include "core/function_keys.h"
#include "core/help.h"
#include "files/design_commands.h"
#include "files/hardcopy.h"
#include "files/network_commands.h"
#include "network/autotune.h"
#include "network/element_editor.h"
#include "network/engine.h"
#include "network/tuning.h"
#include "platform/keys.h"
#include "tools/calculator.h"
#include "tools/montecarlo.h"

namespace vdx {
namespace {

using Command = void (*)(Program&);

struct KeyBinding {
    std::string_view key;
    Command command;  // nullptr for "r" and "q", which runKeyCommand handles with their confirmation
};

// In the order of comparison (the keys are all different, so the order only sets the cost).
const std::array<KeyBinding, 55> kKeyTable = {{
    {"\x10", setPointsPerArc},  // Ctrl-P
    {"\x12", loadNetwork},      // Ctrl-R
    {"\x13", saveNetwork},      // Ctrl-S
    {"#", autotune},
    {"T", circlePoint},
    {"t", redrawLastCircle},
    {"+", stepFrequencyUp},
    {"-", stepFrequencyDown},
    {"=", schematicCommand},
    {"A", tuneValueUpKey<1>},
    {"Z", tuneValueDownKey<1>},
    {"^", toggleMarks},
    {"S", tuneValueUpKey<2>},
    {"X", tuneValueDownKey<2>},
    {"D", tuneValueUpKey<3>},
    {"C", tuneValueDownKey<3>},
    {"F", tuneValueUpKey<4>},
    {"V", tuneValueDownKey<4>},
    {"G", tuneValueUpKey<5>},
    {"B", tuneValueDownKey<5>},
    {"H", tuneValueUpKey<6>},
    {"N", tuneValueDownKey<6>},
    {"J", tuneValueUpKey<7>},
    {"M", tuneValueDownKey<7>},
    {"K", tuneValueUpKey<8>},
    {",", tuneValueDownKey<8>},
    {"P", cycleReflectionMode},
    {"O", cycleComponentMode},
    {"a", tuneZtxUpKey<1>},
    {"z", tuneZtxDownKey<1>},
    {"s", tuneZtxUpKey<2>},
    {"x", tuneZtxDownKey<2>},
    {"d", tuneZtxUpKey<3>},
    {"c", tuneZtxDownKey<3>},
    {"f", tuneZtxUpKey<4>},
    {"v", tuneZtxDownKey<4>},
    {"g", tuneZtxUpKey<5>},
    {"b", tuneZtxDownKey<5>},
    {"h", tuneZtxUpKey<6>},
    {"n", tuneZtxDownKey<6>},
    {"j", tuneZtxUpKey<7>},
    {"m", tuneZtxDownKey<7>},
    {"k", tuneZtxUpKey<8>},
    {";", tuneZtxDownKey<8>},
    {"I", enterStartImpedance},
    {"Y", markPoint},
    {"W", hardcopyCommand},
    {"U", showElementParameters},
    {"!", frequencySweep},
    {"/", toggleAutotuneExclusion},
    {"$", calculatorCommand},
    {"R", bandViewCommand},
    {"r", nullptr},  // restartCommand, handled with its confirmation
    {"q", nullptr},  // quitCommand, likewise
    {"?", helpCommand},
}};

bool isArrow(int scan) {
    return scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight;
}

// Nothing for a pass to do but wait for the keyboard.
bool loopIdle(Program& p) {
    return p.platform.keys().empty() && p.state.cursorMovedPending == 0 && p.state.recomputePending == 0 &&
           !functionKeyWaiting(p);
}

}  // namespace

CommandResult runKeyCommand(Program& p, std::string_view key) {
    if (key.empty()) return CommandResult::none;
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key != key) continue;
        if (key == "q") return quitCommand(p) ? CommandResult::quit : CommandResult::done;
        if (key == "r") return restartCommand(p) ? CommandResult::restart : CommandResult::done;
        if (binding.command) binding.command(p);
        if (key == "$") serviceEvents(p);  // the calculator has no dispatch point of its own
        if (key == "+" || key == "-") p.state.recomputePending = 0;  // they recompute by themselves
        return key == "?" ? CommandResult::continueToRecompute : CommandResult::done;
    }
    if (runDesktopCommand(p, key)) return CommandResult::done;
    return CommandResult::none;
}

LoopExit runMainLoop(Program& p) {
    auto& s = p.state;
    auto& input = p.platform.keys();
    int tunedElement = -1;  // of the key of the pass before, for the undo history
    for (;;) {
        noteDesignChange(p, tunedElement);
        p.platform.pumpEvents();
        if (loopIdle(p)) p.platform.idle(-1.0);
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
            s.cursorMovedPending = 1;
            continue;
        }
        if (moveCursorByKey(p, key)) {
            s.cursorMovedPending = 1;
            continue;
        }
        dispatchPoint();
        if (s.cursorMovedPending == 1) {
            // The key read in this pass is lost.
            s.cursorMovedPending = 0;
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
        if (s.recomputePending == 1) {
            s.recomputePending = 0;
            computeNetwork(p);
            dispatchPoint();
        }
    }
}

}  // namespace vdx
