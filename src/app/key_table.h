#pragma once
// The one table of everything the program answers to: characters, the tuning keys, F1..F10, named
// keys (arrows, Del, Ctrl+arrows, F11, F12), the mouse's clicks and wheel. Each row says what it
// answers to, what it runs, what the main loop does around it and how --help names it; the F-key
// handlers, the main loop's routing and --help are all read from it.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/design_commands.h"
#include "platform/input_event.h"
#include "program/program.h"

namespace vdx {

// What a row answers to.
enum class KeyKind : unsigned char {
    character,       // a one-character key text: letters, signs, Ctrl with a letter
    extended,        // character 0 and a scan code: arrows, Del, Ctrl+arrows, F11, F12
    functionKey,     // F1..F10: captured as events and run at the dispatch points, never polled
    clickOnChart,    // a left click inside the chart viewport
    clickElsewhere,  // any other left click
    wheel,           // a turn of the wheel
};

// What the main loop does around a row's command beyond running it.
enum KeyFlags : unsigned {
    kPlain = 0,
    kRecomputesItself = 1u << 0,   // the pending recomputation is dropped: the command has done it
    kDispatchAfter = 1u << 1,      // a dispatch point follows, for commands that have none of their own
    kGoesOnToRecompute = 1u << 2,  // the pass goes on to a pending recomputation
    kMovesCursor = 1u << 3,        // runs before the deferred readout refresh and defers it again, as arrows
    kWindowKey = 1u << 4,          // the window acts on it (full screen); in the program it does nothing
    kOnHelpPage = 1u << 5,         // the help page shows it; --help lists the others apart
};

// What a pass does after an ordinary key: none (the key is in no table, or the window's) and
// continueToRecompute ("?") go on to a pending recomputation; done ends the pass; restart and quit
// leave the loop.
enum class CommandResult { none, done, continueToRecompute, restart, quit };

using KeyCommand = void (*)(Program&);
using EventCommand = void (*)(Program&, const InputEvent&);  // for the mouse, which brings numbers
using ConfirmedCommand = bool (*)(Program&);                 // true once the user has confirmed

// The tuning a row's presses are for the undo history: 1..8 an element, 0 the working frequency,
// kNotTuning none, or kTunesSelectedElement, the element selected in the list (the wheel).
inline constexpr int kTunesSelectedElement = -2;

// One line of --help: the keys as written in its left column, and what they do. Rows that share a
// line point to the same one.
struct KeyHelp {
    std::string_view label;
    std::string_view text;  // further lines after "\n"
};

struct KeyRow {
    KeyKind kind = KeyKind::character;
    int code = 0;           // the character, the scan code or the F-number; unused for the mouse
    std::string_view name;  // as --help, the help page and the manual page write the key
    const KeyHelp* help = nullptr;
    unsigned flags = kPlain;
    // At most one of the three; none for a window key.
    KeyCommand command = nullptr;
    EventCommand onEvent = nullptr;
    ConfirmedCommand confirmed = nullptr;  // asks, then leaves the loop with onConfirm
    CommandResult onConfirm = CommandResult::done;
    int tunes = kNotTuning;
};

std::span<const KeyRow> keyTable();
// The row an input answers to, or nullptr (no input, a key in no row, F1..F10 as polled keys).
const KeyRow* findKeyRow(const InputEvent& event);
// The F1..F10 handlers of the table, at index 1..10.
const std::array<FunctionKeyHandler, 11>& functionKeyHandlers();
// Every row runs one thing (a window key nothing) and has a name and a help line, and every one of
// F1..F10 has a row.
bool keyTableIsSound();
// The key part of --help: the help page's keys, then the others, one line per KeyHelp.
std::string keyHelpText();
// The second help page: the rows the first does not show, one KeyHelp each, its keys in the first
// kSecondPageLabelWidth characters and its text wrapped behind them, no line past kSecondPageWidth.
inline constexpr std::size_t kSecondPageLabelWidth = 15;
std::vector<std::string> secondHelpPageLines();
// "?": the help page, PgDn the second page.
void helpPagesCommand(Program& p);

}  // namespace vdx
