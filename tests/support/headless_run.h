#pragma once
// Runs the program in-process on a key script, in a fresh temporary folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "platform/raster.h"
#include "program/program.h"

namespace vdx::test {

// The configuration file of an English run: 20 points per arc, no file prefix, the rest as default.
inline constexpr const char* kEnglishConfig = "299.792\n20\n\nE\n";
// The keys from the help page through the Z0 and f0 prompts (50 ohm, 100 MHz) to the main loop.
inline const std::string kToMainLoop = " 50{Enter}100{Enter}";

// A temporary folder that is the current directory while it lives.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The bytes of a file ("" when it cannot be read) and the sorted names in a folder.
std::string fileContent(const std::filesystem::path& path);
std::vector<std::string> namesIn(const std::filesystem::path& folder);

struct HeadlessRun {
    explicit HeadlessRun(const std::string& script);
    ~HeadlessRun();

    // Runs the whole program until the script is done or the user quits; returns the exit status.
    int run();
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
