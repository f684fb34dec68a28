#pragma once
// The Program context: the state, the platform and the screen, passed to every routine.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/program_state.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace vdx {

struct Program;
using FunctionKeyHandler = void (*)(Program&);

// F1..F10 handlers and their enabled flags (index 1..10); the pending flags live in KeyInput,
// which captures the presses at keystroke time.
struct FunctionKeys {
    std::array<FunctionKeyHandler, 11> handlers{};
    std::array<bool, 11> enabled{};
    bool installed = false;
};

struct Program {
    Program(ProgramState& s, Platform& pl, Raster& sc) : state(s), platform(pl), screen(sc) {}

    ProgramState& state;
    Platform& platform;
    Raster& screen;
    FunctionKeys functionKeys;
    int colour = 15;  // foreground colour of text output
    int textRow = 1, textColumn = 1;
    // True while the main loop sleeps for input: a key script that runs out then has left the
    // program at rest on its chart, not inside a prompt or a tool.
    bool waitingInMainLoop = false;
    // Commands run in place of the key table's for these keys (tests wrap them to keep count of
    // what they draw).
    std::vector<std::pair<std::string, void (*)(Program&)>> commandOverrides;
};

// Text output at the text cursor, as the panel routines use it.
void setColour(Program& p, int colour);
void locate(Program& p, int row, int column);
// Writes at the text cursor in the current colour and moves the cursor past the text.
void printText(Program& p, std::string_view cp437);
void printAt(Program& p, int row, int column, std::string_view cp437);

// Whole screen, or the chart viewport (1,1)-(470,348).
void setFullViewport(Program& p);
void setChartViewport(Program& p);

}  // namespace vdx
