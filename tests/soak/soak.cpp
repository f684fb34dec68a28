// Random-key soak: seeded random sessions of every command key, the function keys, digits, Enter,
// Esc, Backspace and the arrows, run in-process under whatever sanitizers the build has. After each
// session the program must have ended normally, and undoing what it drew (the layers toggled back,
// the arcs, markers and marks erased) must give the chart of a fresh run.
//
// Usage: veldranox_soak [--keys N] [--seed S] [--long]   (--long: ten million keys)
//        veldranox_soak --shrink soak-failure-SEED-N.txt   (prints the fewest keys that still fail)
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "commands/frequency.h"
#include "commands/layers.h"
#include "commands/montecarlo.h"
#include "panel/cursor_readout.h"
#include "support/erase_network.h"
#include "support/headless_run.h"
#include "support/test_picture.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

// Hardcopies go nowhere: thousands of them would fill the folder.
class DiscardingPrinter : public PrinterPort {
  public:
    void beginJob() override {}
    void write(std::string_view) override {}
    Status endJob() override { return Status::success(); }
};

// What a session drew that the chart keeps: layer toggles, the "Y" marks, the marks of earlier
// sweeps and MonteCarlo runs, and whether "^" has hidden the marks of the last one.
struct Drawn {
    std::array<int, 5> layerToggles{};
    std::vector<std::array<double, 2>> pointMarks;
    test::MarkList earlierMarks;
    int markToggles = 0;
    int screenClears = -1;
    double freshCursorX = 0, freshCursorY = 0;
};
Drawn drawn;

// A rebuilt screen (restart, loaded design) holds the Z layer only: what was drawn before is gone,
// and the marked-point list, which survives, is no longer on the chart.
void forgetWipedDrawing(const Program& p) {
    if (drawn.screenClears == p.screen.clearCount()) return;
    if (drawn.screenClears >= 0) {
        drawn.layerToggles = {};
        drawn.pointMarks.clear();
        drawn.earlierMarks.clear();
        drawn.markToggles = 1;
    }
    drawn.screenClears = p.screen.clearCount();
}

template <int N>
void countedLayer(Program& p) {
    forgetWipedDrawing(p);
    static constexpr void (*kToggles[])(Program&) = {nullptr, toggleLayerZ, toggleLayerY, toggleLayerR,
                                                     toggleLayerQ};
    ++drawn.layerToggles[N];
    kToggles[N](p);
}

// A new sweep or MonteCarlo run starts its list afresh: the marks of the last one are kept first,
// unless "^" has taken them off the chart.
void keepMarksOfLastRun(const Program& p) {
    forgetWipedDrawing(p);
    if (drawn.markToggles % 2 == 0)
        for (int k = 0; k < p.state.marks.markedCount && k < kMarkedPointPlaces; ++k)
            drawn.earlierMarks.push_back(p.state.marks.markedPoints[static_cast<std::size_t>(k)]);
    drawn.markToggles = 0;
}

void monteCarloKeepingMarks(Program& p) {
    keepMarksOfLastRun(p);
    monteCarloRun(p);
}

void sweepKeepingMarks(Program& p) {
    keepMarksOfLastRun(p);
    frequencySweep(p);
}

void countedMarkToggle(Program& p) {
    forgetWipedDrawing(p);
    ++drawn.markToggles;
    toggleMarks(p);
}

void recordedPointMark(Program& p) {
    forgetWipedDrawing(p);
    drawn.pointMarks.push_back({p.state.marks.markX, p.state.marks.markY});
    markPoint(p);
}

void undoDrawing(Program& p) {
    forgetWipedDrawing(p);
    for (int n = 1; n <= 4; ++n)
        if (drawn.layerToggles[static_cast<std::size_t>(n)] % 2) p.functionKeys.handlers[n](p);
    // Hidden marks are shown again, so that erasing them leaves nothing.
    if (drawn.markToggles % 2) toggleMarks(p);
    test::eraseNetworkDrawing(p, drawn.earlierMarks);
    for (const auto& [x, y] : drawn.pointMarks) xorSprite(p.screen, p.state.pictures.markDot, x, y);
    // The cursor goes back to where a fresh run has it.
    xorSprite(p.screen, p.state.pictures.cursorDot, p.state.panel.cursorX, p.state.panel.cursorY);
    xorSprite(p.screen, p.state.pictures.cursorDot, drawn.freshCursorX, drawn.freshCursorY);
}

// Back to the main loop from wherever a session stopped: Esc stops a run or leaves a view, Enter
// ends a prompt (a tool may ask up to seven in a row), "n" refuses a question.
const std::string kEnters = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
const std::string kBackToMainLoop = "{Esc}{Esc}" + kEnters + "{Esc}n{Esc}" + kEnters + "{Esc}n{Esc}";
// Typed after a session that still did not come back (function keys typed ahead may open prompts
// of their own after the first way back): "$" also leaves the calculator.
const std::string kFurtherBack = "{burst}$" + kBackToMainLoop + "{/burst}";
constexpr int kFurtherTries = 3;

// The keys a session is made of, weighted so that commands open their prompts and the prompts get
// values: digits and a point, Enter, Esc and Backspace.
class SessionMaker {
  public:
    explicit SessionMaker(std::uint64_t seed) : random_(seed) {}

    // About `keys` keys. `undoable`: no construction circles ("T", "t"), which keep no record of
    // earlier circles to undo; every other key is used.
    std::string make(std::size_t keys, bool undoable, std::size_t& typed) {
        static const std::vector<std::string> kCommands = {
            "{Ctrl-P}", "{Ctrl-R}", "{Ctrl-S}", "#", "+", "-", "=", "A", "Z", "^", "S", "X", "D", "C", "F",
            "V",        "G",        "B",        "H", "N", "J", "M", "K", ",", "P", "O", "a", "z", "s", "x",
            "d",        "c",        "f",        "v", "g", "b", "h", "n", "j", "m", "k", ";", "I", "Y", "W",
            "U",        "!",        "/",        "$", "?", "r", "q", "T", "t", "e", "E", "L", "R", "G", "Q"};
        static const std::vector<std::string> kFunctionKeys = {"{F1}", "{F2}", "{F3}", "{F4}", "{F5}",
                                                               "{F6}", "{F7}", "{F8}", "{F9}", "{F10}"};
        static const std::vector<std::string> kEditing = {"{Enter}", "{Enter}", "{Esc}",   "{Bksp}", "{Up}",
                                                          "{Down}",  "{Left}",  "{Right}", "n",      "y"};
        static const std::string kNoUndo = "Tt";
        // Typed ahead: long runs (sweeps, MonteCarlo, autotune) only peek at the keyboard, so the
        // keys after them must be queued already for an Esc to stop them.
        std::string out = test::kToMainLoop + "{burst}";
        typed = 0;
        while (typed < keys) {
            const int pick = static_cast<int>(random_() % 100);
            std::string key;
            if (pick < 30) {
                do key = kCommands[random_() % kCommands.size()];
                while (undoable && kNoUndo.find(key) != std::string::npos);
            } else if (pick < 45) {
                do key = kFunctionKeys[random_() % kFunctionKeys.size()];
                while (undoable && kNoUndo.find(key) != std::string::npos);
            } else if (pick < 75) {
                // A value: a few digits, maybe a point or a sign.
                const int digits = 1 + static_cast<int>(random_() % 4);
                if (random_() % 8 == 0) key += "-";
                for (int d = 0; d < digits; ++d) key += static_cast<char>('0' + random_() % 10);
                if (random_() % 4 == 0) key += "." + std::to_string(random_() % 100);
            } else {
                key = kEditing[random_() % kEditing.size()];
            }
            out += key;
            typed += countKeys(key);
        }
        out += kBackToMainLoop + "{/burst}";
        return out;
    }

  private:
    static std::size_t countKeys(const std::string& key) { return key[0] == '{' ? 1 : key.size(); }
    std::mt19937_64 random_;
};

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

struct Totals {
    std::size_t keys = 0, sessions = 0, checked = 0, failures = 0, strayCharts = 0;
};

// The shrinker's final run lists the stray pixels.
bool showStray = false;

// The pixels of the chart that differ from a fresh run's after undoing a session.
int strayPixels(test::HeadlessRun& run) {
    test::HeadlessRun fresh(test::kToMainLoop);
    fresh.run();
    drawn.freshCursorX = fresh.state.panel.cursorX;
    drawn.freshCursorY = fresh.state.panel.cursorY;
    run.runWith(undoDrawing);
    int wrong = 0;
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x) {
            if (fresh.screen.at(x, y) == run.screen.at(x, y)) continue;
            if (showStray && wrong < 12)
                std::fprintf(stderr, "  stray (%d, %d): %d, fresh %d\n", x, y, run.screen.at(x, y),
                             fresh.screen.at(x, y));
            ++wrong;
        }
    if (showStray)
        std::fprintf(stderr,
                     "  layer toggles F1..F4: %d %d %d %d, marks %d (\"^\" %d) + %zu earlier, %zu \"Y\"\n",
                     drawn.layerToggles[1], drawn.layerToggles[2], drawn.layerToggles[3],
                     drawn.layerToggles[4], run.state.marks.markedCount, drawn.markToggles,
                     drawn.earlierMarks.size(), drawn.pointMarks.size());
    return wrong;
}

struct Outcome {
    int status = -1;
    // The keys ran out with the program at rest in its main loop, not inside a prompt, a tool or
    // a layer switch: only then can the chart be compared.
    bool atRest = false;
    bool quit = false;  // the session quit the program
    int stray = -1;     // when compared
};

// Runs one script with the soak's hooks; an undoable one that came to rest is undone and compared.
Outcome runScript(const std::string& script, bool undoable) {
    test::HeadlessRun run(script);
    run.platform.setPrinter(std::make_unique<DiscardingPrinter>());
    drawn = Drawn{};
    run.program.functionKeys.handlers[1] = countedLayer<1>;
    run.program.functionKeys.handlers[2] = countedLayer<2>;
    run.program.functionKeys.handlers[3] = countedLayer<3>;
    run.program.functionKeys.handlers[4] = countedLayer<4>;
    run.program.functionKeys.handlers[10] = monteCarloKeepingMarks;
    run.program.commandOverrides = {
        {"!", sweepKeepingMarks}, {"^", countedMarkToggle}, {"Y", recordedPointMark}};
    Outcome outcome;
    outcome.status = run.run();
    outcome.quit = run.ended;
    outcome.atRest = outcome.status == 0 && !run.ended && run.program.waitingInMainLoop;
    if (undoable && outcome.atRest) outcome.stray = strayPixels(run);
    return outcome;
}

// One session; false when it broke a property. An undoable session that did not come back to the
// main loop is typed again with further ways back; `script` becomes the keys last typed.
bool runSession(std::string& script, bool undoable, Totals& totals) {
    Outcome outcome = runScript(script, undoable);
    for (int k = 0; undoable && outcome.status == 0 && !outcome.atRest && !outcome.quit && k < kFurtherTries;
         ++k) {
        script += kFurtherBack;
        outcome = runScript(script, undoable);
    }
    if (outcome.status != 0) {
        std::fprintf(stderr, "soak: the session ended with status %d\n", outcome.status);
        return false;
    }
    if (outcome.stray < 0) return true;
    ++totals.checked;
    if (outcome.stray > 0) {
        std::fprintf(stderr, "soak: undoing the session leaves %d pixels on the chart\n", outcome.stray);
        ++totals.strayCharts;
        return false;
    }
    return true;
}

// The keys of a script: "{name}" or one character each.
std::vector<std::string> scriptKeys(const std::string& script) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < script.size();) {
        std::size_t end = i + 1;
        if (script[i] == '{') end = std::min(script.size(), script.find('}', i) + 1);
        // One burst: the further ways back of a retried session join the keys before them.
        const std::string key = script.substr(i, end - i);
        if (key != "{burst}" && key != "{/burst}") keys.push_back(key);
        i = end;
    }
    return keys;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& key : keys) out += key;
    return out;
}

// Cuts a failing script down to keys none of which can go without the stray pixels going too
// (keeping the way to the main loop), and prints it: the smallest sequence to study.
int shrink(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t head = test::kToMainLoop.size() + std::string("{burst}").size();
    if (script.compare(0, head, test::kToMainLoop + "{burst}") != 0) {
        std::fprintf(stderr, "soak: %s is not a soak script\n", path.c_str());
        return 2;
    }
    const std::string tail = "{/burst}";
    std::vector<std::string> keys = scriptKeys(script.substr(head, script.rfind(tail) - head));
    const auto failing = [&](const std::vector<std::string>& candidate, int& stray) {
        stray = runScript(script.substr(0, head) + joined(candidate) + tail, true).stray;
        return stray > 0;
    };
    int stray = 0;
    if (!failing(keys, stray)) {
        std::fprintf(stderr, "soak: %s leaves no stray pixels\n", path.c_str());
        return 1;
    }
    // Delta debugging: drop chunks of halving size while the fault stays.
    for (std::size_t chunk = keys.size() / 2; chunk >= 1;) {
        bool dropped = false;
        for (std::size_t at = 0; at + chunk <= keys.size();) {
            std::vector<std::string> candidate(keys.begin(), keys.begin() + static_cast<long>(at));
            candidate.insert(candidate.end(), keys.begin() + static_cast<long>(at + chunk), keys.end());
            int candidateStray = 0;
            if (failing(candidate, candidateStray)) {
                keys = std::move(candidate);
                stray = candidateStray;
                dropped = true;
            } else {
                at += chunk;
            }
        }
        chunk = dropped ? std::min(chunk, std::max<std::size_t>(1, keys.size() / 2)) : chunk / 2;
    }
    showStray = true;
    failing(keys, stray);
    std::printf("%s%s%s\n", script.substr(0, head).c_str(), joined(keys).c_str(), tail.c_str());
    std::fprintf(stderr, "soak: %zu keys leave %d stray pixels\n", keys.size(), stray);
    return 0;
}

}  // namespace
}  // namespace vdx

int main(int argc, char** argv) {
    std::size_t keys = 200000;
    std::uint64_t seed = 1;
    std::string shrinkPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shrink" && i + 1 < argc) {
            shrinkPath = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--long") {
            keys = 10000000;
        } else if (arg == "--keys" && i + 1 < argc) {
            keys = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: veldranox_soak [--keys N] [--seed S] [--long] [--shrink SCRIPT]\n");
            return 2;
        }
    }
    vdx::test::TempDir dir;
    dir.write("vdx.cfg", vdx::test::kEnglishConfig);
    dir.write("vdx.pic", vdx::test::designPictureFile());
    if (!shrinkPath.empty()) return vdx::shrink(shrinkPath);

    vdx::SessionMaker maker(seed);
    vdx::Totals totals;
    bool reported10k = false;
    constexpr std::size_t kSessionKeys = 2000;
    while (totals.keys < keys) {
        std::size_t typed = 0;
        const bool undoable = totals.sessions % 2 == 1;
        std::string script = maker.make(std::min(kSessionKeys, keys - totals.keys), undoable, typed);
        if (!vdx::runSession(script, undoable, totals)) {
            const std::string name =
                "soak-failure-" + std::to_string(seed) + "-" + std::to_string(totals.sessions);
            std::ofstream(dir.path().parent_path() / (name + ".txt")) << script;
            std::fprintf(stderr, "soak: session %zu (seed %llu) failed; its script is %s\n", totals.sessions,
                         static_cast<unsigned long long>(seed),
                         (dir.path().parent_path() / (name + ".txt")).c_str());
            ++totals.failures;
        }
        totals.keys += typed;
        ++totals.sessions;
        if (!reported10k && totals.keys >= 10000) {
            std::printf("soak: RSS %ld kB after %zu keys\n", vdx::residentKilobytes(), totals.keys);
            reported10k = true;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "soak: %zu keys in %zu sessions, %zu chart comparisons (%zu with stray pixels), %zu failures; RSS "
        "%ld kB, "
        "peak %ld kB\n",
        totals.keys, totals.sessions, totals.checked, totals.strayCharts, totals.failures,
        vdx::residentKilobytes(), usage.ru_maxrss);
    return totals.failures == 0 ? 0 : 1;
}
