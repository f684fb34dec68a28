#include "app/commands.h"

#include <array>
#include <cstddef>

#include "commands/autotune.h"
#include "commands/band_view.h"
#include "commands/calculator.h"
#include "commands/circles.h"
#include "commands/desktop_commands.h"
#include "commands/display_modes.h"
#include "commands/element_editor.h"
#include "commands/frequency.h"
#include "commands/help.h"
#include "commands/layers.h"
#include "commands/montecarlo.h"
#include "commands/network_commands.h"
#include "commands/schematic.h"
#include "commands/start_impedance.h"
#include "commands/tuning.h"
#include "output/hardcopy.h"
#include "panel/cursor_readout.h"
#include "program/function_keys.h"

namespace vdx {
namespace {

using Command = void (*)(Program&);
using ConfirmedCommand = bool (*)(Program&);  // true once the user has confirmed

// What runKeyCommand does around a command beyond running it.
enum KeyFlags : unsigned {
    kPlain = 0,
    kRecomputesItself = 1,   // the pending recomputation is dropped: the command has done it
    kDispatchAfter = 2,      // a dispatch point follows, for commands that have none of their own
    kGoesOnToRecompute = 4,  // the pass goes on to a pending recomputation
};

struct KeyBinding {
    std::string_view key;
    Command command = nullptr;
    unsigned flags = kPlain;
    ConfirmedCommand confirmed = nullptr;  // instead of command: asks, then leaves the loop
    CommandResult onConfirm = CommandResult::done;
};

constexpr std::array<FunctionKeyHandler, 11> kFunctionKeyTable = {
    nullptr,
    toggleLayerZ,           // F1
    toggleLayerY,           // F2
    toggleLayerR,           // F3
    toggleLayerQ,           // F4
    enterWorkingFrequency,  // F5
    selectNextElement,      // F6
    changeTuningStep,       // F7
    editElement,            // F8
    setStartFromCursor,     // F9
    monteCarloRun,          // F10
};

// The keys other than the 32 tuning keys, which come from their own table in commands/tuning.h.
constexpr std::array<KeyBinding, 23> kOwnKeys = {{
    {"\x10", setPointsPerArc},  // Ctrl-P
    {"\x12", loadNetwork},      // Ctrl-R
    {"\x13", saveNetwork},      // Ctrl-S
    {"#", autotune},
    {"T", circlePoint},
    {"t", redrawLastCircle},
    {"+", stepFrequencyUp, kRecomputesItself},
    {"-", stepFrequencyDown, kRecomputesItself},
    {"=", schematicCommand},
    {"^", toggleMarks},
    {"P", cycleReflectionMode},
    {"O", cycleComponentMode},
    {"I", enterStartImpedance},
    {"Y", markPoint},
    {"W", hardcopyCommand},
    {"U", showElementParameters},
    {"!", frequencySweep},
    {"/", toggleAutotuneExclusion},
    {"$", calculatorCommand, kDispatchAfter},  // the calculator has no dispatch point of its own
    {"R", bandViewCommand},
    {"r", nullptr, kPlain, restartCommand, CommandResult::restart},
    {"q", nullptr, kPlain, quitCommand, CommandResult::quit},
    {"?", helpCommand, kGoesOnToRecompute},
}};

// In the order of comparison (the keys are all different, so the order only sets the cost).
constexpr auto kKeyTable = [] {
    std::array<KeyBinding, kOwnKeys.size() + kTuningKeys.size()> table{};
    std::size_t n = 0;
    for (const KeyBinding& binding : kOwnKeys) table[n++] = binding;
    for (const TuningKey& tuning : kTuningKeys) table[n++] = KeyBinding{tuning.key, tuning.command};
    return table;
}();

}  // namespace

void installFunctionKeys(Program& p) {
    installFunctionKeys(p, kFunctionKeyTable);
}

CommandResult runKeyCommand(Program& p, std::string_view key) {
    if (key.empty()) return CommandResult::none;
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.key != key) continue;
        if (binding.confirmed) return binding.confirmed(p) ? binding.onConfirm : CommandResult::done;
        Command command = binding.command;
        for (const auto& [overridden, replacement] : p.commandOverrides)
            if (overridden == key) command = replacement;
        if (command) command(p);
        if (binding.flags & kDispatchAfter) serviceEvents(p);
        if (binding.flags & kRecomputesItself) p.state.engine.recomputePending = 0;
        return binding.flags & kGoesOnToRecompute ? CommandResult::continueToRecompute : CommandResult::done;
    }
    if (runDesktopCommand(p, key)) return CommandResult::done;
    return CommandResult::none;
}

}  // namespace vdx
