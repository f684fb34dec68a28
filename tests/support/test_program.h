#pragma once
// A bare program driven by one routine at a time, on a headless platform that watches the panel.
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/raster.h"
#include "program/program.h"
#include "text/messages.h"

namespace vdx::test {

// A program with Z0 50 ohm, f0 100 MHz and the messages of a language, nothing else set up: the screen
// is left as the caller needs it.
struct BareProgram {
    explicit BareProgram(const std::string& keys, Language language = Language::english);
    BareProgram(const BareProgram&) = delete;
    BareProgram& operator=(const BareProgram&) = delete;
    // Runs the routine until it returns (true) or the keys run out while it waits (false).
    bool run(void (*routine)(Program&));
    std::string cells(int row, int columnFrom, int columnTo) const;

    Raster screen;
    ProgramState state;
    HeadlessPlatform platform;
    Program program;
    // Panel rows 22 and 23 (columns 60-80) at every timed wait, the only time a message held on
    // screen can be seen: "row 22|row 23".
    std::vector<std::string> shownDuringWaits;
};

}  // namespace vdx::test
