#pragma once
// Runs the program in-process on a key script, in a fresh temporary folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/raster.h"
#include "program/program.h"
#include "support/temp_dir.h"
#include "text/messages.h"

namespace vdx::test {

// The configuration file of an English run: 20 points per arc, no file prefix, the rest as default.
inline constexpr const char* kEnglishConfig = "299.792\n20\n\nE\n";
// The keys from the help page through the Z0 and f0 prompts (50 ohm, 100 MHz) to the main loop.
inline const std::string kToMainLoop = " 50{Enter}100{Enter}";

// The program on a headless platform, driven by a key script: either the whole program from its
// start-up, or one routine at a time.
struct HeadlessRun {
    explicit HeadlessRun(const std::string& script);
    // A bare program for one routine at a time: Z0 50 ohm, f0 100 MHz and the messages of `language`,
    // nothing else set up, so the screen is left as the caller needs it.
    HeadlessRun(const std::string& script, Language language);
    ~HeadlessRun();

    // Runs the whole program until the script is done or the user quits; returns the exit status.
    int run();
    // Runs the routine until it returns (true) or the keys run out while it waits (false).
    bool run(void (*routine)(Program&));
    // Runs `body` on the program instead of the whole program (for routines under test).
    void runWith(const std::function<void(Program&)>& body);

    std::vector<std::string> lines() const;  // the screen text, 25 lines
    std::string line(int row) const;         // 1-based
    // Cells columnFrom..columnTo (1-based, inclusive) of a row.
    std::string cells(int row, int columnFrom, int columnTo) const;

    Raster screen;
    ProgramState state;
    HeadlessPlatform platform;
    Program program;
    bool ended = false;  // the program returned by itself (quit)
    int exitStatus = -1;
    // Panel rows 22 and 23 (columns 60-80) at every timed wait, the only time a message held on
    // screen can be seen: "row 22|row 23".
    std::vector<std::string> shownDuringWaits;
};

// How many of the platform's events end with `suffix`, e.g. " beep" or " wait 3.000".
int countEvents(const HeadlessPlatform& platform, const std::string& suffix);
inline int beeps(const HeadlessPlatform& platform) {
    return countEvents(platform, " beep");
}

// The same chart pixels: raster equality over the whole screen.
bool sameScreen(const Raster& a, const Raster& b);

}  // namespace vdx::test

namespace vdx::test {
// Screen reading usable from handlers, which see only the Program.
struct HeadlessRunView {
    static std::string cells(const Raster& screen, int row, int columnFrom, int columnTo);
};
}  // namespace vdx::test
