// Random-key soak: seeded random sessions of every command key, the function keys and the named keys
// (Del, Ctrl-Z/Ctrl-Y, F11, F12, Ctrl+arrows), clicks and the wheel, digits, Enter, Esc, Backspace and
// the arrows, and loads of good and bad impedance tables and measured loads from its folder, run
// in-process under whatever sanitizers the build has. After each session the program must have ended
// normally; every second session is then checked at rest in the main loop: undoing every step gives
// back the first design's screen and file and redoing every step the last's, leaving the band view
// restores the screen, and undoing what the session drew (the layers toggled back, the arcs, markers
// and marks erased) gives the chart of a fresh run. With --check-roundtrip, save, load and save again
// must write the same bytes.
//
// Usage: veldranox_soak [--keys N] [--seed S] [--long] [--check-roundtrip]   (--long: ten million keys)
//        veldranox_soak --shrink soak-failure-SEED-N.txt   (prints the fewest keys that still fail)
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/design_commands.h"
#include "commands/frequency.h"
#include "commands/layers.h"
#include "commands/montecarlo.h"
#include "design/design_history.h"
#include "design/network_file.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "platform/key_script.h"
#include "platform/keys.h"
#include "platform/screen_text.h"
#include "program/function_keys.h"
#include "support/erase_network.h"
#include "support/headless_run.h"
#include "support/test_picture.h"
#include "view/marked_points.h"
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
    std::optional<std::uint64_t> screenAfterStep;  // the screen's version when a step last drew it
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

// A step of the history rebuilds the screen, switches the layers again as they were and puts every
// mark back: what was drawn stays counted.
void followFirstDesignsRange(const Program& p);

template <void (*kStep)(Program&)>
void countedStep(Program& p) {
    forgetWipedDrawing(p);
    if (kStep == redoCommand) followFirstDesignsRange(p);
    kStep(p);
    drawn.screenClears = p.screen.clearCount();
    drawn.screenAfterStep = p.screen.version();
}
constexpr auto undoStep = countedStep<undoCommand>;
constexpr auto redoStep = countedStep<redoCommand>;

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

// The start's entry takes no Esc: its menu asks until A, I, C or F, its letter of the unit until one it
// knows. Keys that finish the part of it the screen shows (R or G 0 with X or C 0, a reflection of 0),
// or none where it shows none.
std::string keysOutOfStartEntry(const Raster& screen) {
    const std::string title = test::HeadlessRunView::cells(screen, kTitleRow, kPanelColumn, kTextColumns);
    const std::string entry = test::HeadlessRunView::cells(screen, kEntryRow, kPanelColumn, kTextColumns);
    // A field still to be typed holds no digit; the start's rows at rest show the values.
    const auto asks = [](const std::string& row, const char* label) {
        return row.starts_with(label) && row.find_first_of("0123456789") == std::string::npos;
    };
    if (entry.starts_with("X)ohm")) return "X0{Enter}";
    if (entry.starts_with("B)Sie")) return "C0{Enter}";
    if (asks(entry, "phi=")) return "0{Enter}";
    if (title.starts_with("A)dm")) return "C0{Enter}0{Enter}";
    if (asks(title, "  R=")) return "0{Enter}X0{Enter}";
    if (asks(title, "  G=")) return "0{Enter}C0{Enter}";
    if (asks(title, "|r|=")) return "0{Enter}0{Enter}";
    return "";
}

// The soak's own key: in the main loop it runs the soak's next check (a prompt takes it as a key
// like any other). The random keys never type it; they have the other Ctrl+arrows.
const std::string kCheckpoint = "{Ctrl-Up}";

// The files of the soak's folder that "I", "F" reads: good and bad impedance tables and measured
// loads, one without rows, and a number with no file.
const std::vector<std::pair<std::string, std::string>> kLoadFiles = {
    {"1.inp", "3\r\n50,40,-10\r\n100,60,5\r\n200,80,20\r\n"},
    {"2.inp", "2\r\n100,abc,5\r\n"},
    {"3.s1p", "# MHz S RI R 50\n50 0.2 0.1\n100 0.3 -0.2\n200 0.1 0.4\n"},
    {"4.s1p", "# MHz S RI R 50\n100 zz 0.1\n"},
    {"5.inp", "0\r\n"},
};
constexpr int kLoadNumbers = 6;

// The keys of a script part: "{name}" or one character each.
std::size_t countKeys(const std::string& keys) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < keys.size(); ++n)
        i = keys[i] == '{' ? std::min(keys.size(), keys.find('}', i) + 1) : i + 1;
    return n;
}

// The keys a session is made of, weighted so that commands open their prompts and the prompts get
// values: digits and a point, Enter, Esc and Backspace.
class SessionMaker {
  public:
    explicit SessionMaker(std::uint64_t seed) : random_(seed) {}

    // About `keys` keys, typed ahead in one burst. `undoable`: no construction circles ("T", "t"),
    // which keep no record of earlier circles to undo; every other key is used.
    std::string make(std::size_t keys, bool undoable, std::size_t& typed) {
        static const std::vector<std::string> kCommands = {
            "{Ctrl-P}", "{Ctrl-R}", "{Ctrl-S}", "#",     "+",     "-",     "=",        "A",       "Z", "^",
            "S",        "X",        "D",        "C",     "F",     "V",     "G",        "B",       "H", "N",
            "J",        "M",        "K",        ",",     "P",     "O",     "a",        "z",       "s", "x",
            "d",        "c",        "f",        "v",     "g",     "b",     "h",        "n",       "j", "m",
            "k",        ";",        "I",        "Y",     "W",     "U",     "!",        "/",       "$", "?",
            "r",        "q",        "T",        "t",     "e",     "E",     "L",        "R",       "G", "Q",
            "{Del}",    "{Ctrl-Z}", "{Ctrl-Y}", "{F11}", "{F12}", "{Del}", "{Ctrl-Z}", "{Ctrl-Y}"};
        static const std::vector<std::string> kFunctionKeys = {"{F1}", "{F2}", "{F3}", "{F4}", "{F5}",
                                                               "{F6}", "{F7}", "{F8}", "{F9}", "{F10}"};
        static const std::vector<std::string> kEditing = {
            "{Enter}", "{Enter}", "{Esc}", "{Bksp}",      "{Up}",        "{Down}",      "{Left}",
            "{Right}", "n",       "y",     "{Ctrl-Down}", "{Ctrl-Left}", "{Ctrl-Right}"};
        static const std::string kNoUndo = "Tt";
        // Typed ahead: long runs (sweeps, MonteCarlo, autotune) only peek at the keyboard, so the
        // keys after them must be queued already for an Esc to stop them.
        std::string out = "{burst}";
        typed = 0;
        while (typed < keys) {
            const int pick = static_cast<int>(random_() % 100);
            std::string key;
            if (pick < 30) {
                do key = kCommands[random_() % kCommands.size()];
                while (undoable && kNoUndo.find(key) != std::string::npos);
            } else if (pick < 45) {
                key = kFunctionKeys[random_() % kFunctionKeys.size()];
            } else if (pick < 72) {
                // A value: a few digits, maybe a point or a sign.
                const int digits = 1 + static_cast<int>(random_() % 4);
                if (random_() % 8 == 0) key += "-";
                for (int d = 0; d < digits; ++d) key += static_cast<char>('0' + random_() % 10);
                if (random_() % 4 == 0) key += "." + std::to_string(random_() % 100);
            } else if (pick < 78) {
                key = mouse();
            } else if (pick < 80) {
                // A start from a file of the folder: "I", "F", its number.
                key = "IF" + std::to_string(1 + random_() % kLoadNumbers) + "{Enter}";
            } else {
                key = kEditing[random_() % kEditing.size()];
            }
            out += key;
            typed += countKeys(key);
        }
        return out + kBackToMainLoop + "{/burst}";
    }

  private:
    // A click on the chart or on the panel's element rows, or a turn of the wheel.
    std::string mouse() {
        const auto within = [this](int from, int to) {
            return from + static_cast<int>(random_() % (to - from));
        };
        switch (random_() % 3) {
            case 0:
                return "{click " + std::to_string(within(0, 480)) + "," + std::to_string(within(0, 350)) +
                       "}";
            case 1:
                return "{click " + std::to_string(within(472, 640)) + "," +
                       std::to_string(within(12 * kCellHeight, 21 * kCellHeight)) + "}";
            default: {
                const int notches = within(1, 6) * (random_() % 2 ? 1 : -1);
                return "{wheel " + std::to_string(notches) + (random_() % 3 == 0 ? " shift}" : "}");
            }
        }
    }
    std::mt19937_64 random_;
};

// ---- The checks of a session at rest, each run by one checkpoint key.

bool checkRoundTrip = false;

// Lines of the network file where a design shown again differs from the one saved, as is known
// (line 6 the computed range, 20 and 21 the start point's pixels): compared only with
// --check-roundtrip.
const std::set<int> kKnownDifferentLines = {6, 20, 21};

std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines in which two network files differ, empty when they are the same.
std::string fileDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = fileLines(expected), b = fileLines(actual);
    std::string out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y && (checkRoundTrip || !kKnownDifferentLines.contains(static_cast<int>(i) + 1)))
            out += " line " + std::to_string(i + 1) + " \"" + x + "\" -> \"" + y + "\"";
    }
    return out;
}

struct Screen {
    Raster pixels;
    std::vector<std::string> text;
};
Screen screenOf(const Program& p) {
    return {p.screen, screenTextLines(p.screen)};
}

// How two screens differ: the number of chart pixels (or of all pixels), the text rows from..to
// apart from Z0 and f0 (a step of the history prints them in the panel's format when it changes
// them, and keeps them as they are otherwise, so that they show the way the design came).
std::string screenDifference(const Screen& expected, const Raster& actual, bool wholeScreen, int fromRow,
                             int toRow) {
    int pixels = 0;
    const int right = wholeScreen ? kScreenWidth - 1 : 470, bottom = wholeScreen ? kScreenHeight - 1 : 348;
    for (int y = wholeScreen ? 0 : 1; y <= bottom; ++y)
        for (int x = wholeScreen ? 0 : 1; x <= right; ++x) {
            const bool header = x >= (kPanelColumn - 1) * kCellWidth && y < kFrequencyRow * kCellHeight;
            pixels += !header && expected.pixels.at(x, y) != actual.at(x, y);
        }
    std::string out;
    if (pixels > 0) out += " " + std::to_string(pixels) + " pixels";
    const std::vector<std::string> text = screenTextLines(actual);
    for (int row = std::max(fromRow, kFrequencyRow + 1); row <= toRow; ++row) {
        const std::string& was = expected.text[static_cast<std::size_t>(row - 1)];
        const std::string& is = text[static_cast<std::size_t>(row - 1)];
        if (was.substr(kPanelColumn - 1) != is.substr(kPanelColumn - 1))
            out += " row " + std::to_string(row) + " \"" + was.substr(kPanelColumn - 1) + "\" -> \"" +
                   is.substr(kPanelColumn - 1) + "\"";
    }
    return out;
}

struct Checks {
    int reached = 0;  // checkpoints run
    Screen first, beforeBand;
    NetworkRecord firstDesign;
    double firstCursorX = 0, firstCursorY = 0;
    std::array<bool, 4> firstLayers{};
    std::vector<std::string> faults;  // valid only when every checkpoint ran
    std::optional<Screen> asLeft;     // the session's screen, when a step drew it last
    bool comparedAsLeft = false;
    bool notAtRest = false;       // a checkpoint found work still waiting
    bool roundTripAsked = false;  // its keys are still to be typed
};
Checks checks;

void expect(const std::string& what, const std::string& difference) {
    if (!difference.empty()) checks.faults.push_back(what + ":" + difference);
}

// The record of the design shown, for the files to compare: the calculator's terms and the
// selection are no part of a step of the history.
std::string shownFile(const Program& p, NetworkRecord expected, std::string& actual) {
    const NetworkRecord now = savedRecordOf(p.state);
    expected.calculatorFirst = now.calculatorFirst;
    expected.calculatorSecond = now.calculatorSecond;
    expected.calculatorFirstPolar = now.calculatorFirstPolar;
    expected.calculatorSecondPolar = now.calculatorSecondPolar;
    expected.calculatorOperation = now.calculatorOperation;
    expected.elementSelected = 0;
    actual = networkFileText(now);
    return networkFileText(expected);
}

// The screen the session left, kept when a step of the history drew it and nothing drew on it since.
void keepScreenAsLeft(const Program& p) {
    if (drawn.screenAfterStep == p.screen.version()) checks.asLeft = screenOf(p);
}

void recordFirstDesign(Program& p) {
    checks.first = screenOf(p);
    checks.firstDesign = savedRecordOf(p.state);
    checks.firstCursorX = p.state.panel.cursorX;
    checks.firstCursorY = p.state.panel.cursorY;
    checks.firstLayers = p.state.marks.layersShown;
}

// Leaving the first design by a redo, its step keeps the range it was last computed for: undoing back
// to it gives the file it would then have saved.
void followFirstDesignsRange(const Program& p) {
    const auto& h = p.state.history;
    if (h.undoable != 0 || h.redoable == 0) return;
    checks.firstDesign.computeFrom = p.state.engine.computeFrom;
    checks.firstDesign.computeTo = p.state.engine.computeTo;
}

// Switches the layers Z, Y, R, Q to be shown as in `layers` (a step shows them as they were switched
// last, which the first design's chart need not have had).
void switchLayersTo(Program& p, const std::array<bool, 4>& layers) {
    static constexpr void (*kToggles[])(Program&) = {toggleLayerZ, toggleLayerY, toggleLayerR, toggleLayerQ};
    for (std::size_t n = 0; n < layers.size(); ++n)
        if (p.state.marks.layersShown[n] != layers[n]) kToggles[n](p);
}

// Redo to the last step, undo every step, then redo every step. A step keeps the cursor and the marks where
// they are: for the first design's chart they are taken off (and put back after), and its element list
// compared. The last design's screen is as one step back and forth shows it (a step rebuilds the screen as a
// load does, with the layers as they were switched), and, where a step drew it, as the session showed it:
// the screen the redoing to the last step drew, or the session's own when a step drew it last.
void undoAndRedoAll(Program& p) {
    auto& h = p.state.history;
    if (!checkRoundTrip) keepScreenAsLeft(p);
    int redone = 0;
    for (; h.redoable > 0; ++redone) redoStep(p);
    if (h.undoable == 0) return;
    const NetworkRecord lastDesign = savedRecordOf(p.state);
    const std::optional<Screen> shown = redone > 0 ? std::optional<Screen>(screenOf(p)) : checks.asLeft;
    undoStep(p);
    redoStep(p);
    const Screen last = screenOf(p);
    int undone = 0;
    while (h.undoable > 0) {
        undoStep(p);
        ++undone;
    }
    std::string actual;
    // A full ring may have dropped the first design.
    if (undone < kUndoSteps) {
        const std::string expected = shownFile(p, checks.firstDesign, actual);
        expect("undo all, the file", fileDifference(expected, actual));
        const std::array<bool, 4> layersOfTheStep = p.state.marks.layersShown;
        const auto takeOffCursorAndMarks = [&] {
            redrawMarks(p.screen, p.state.marks);
            xorSprite(p.screen, p.state.pictures.cursorDot, p.state.panel.cursorX, p.state.panel.cursorY);
            xorSprite(p.screen, p.state.pictures.cursorDot, checks.firstCursorX, checks.firstCursorY);
        };
        takeOffCursorAndMarks();
        switchLayersTo(p, checks.firstLayers);
        expect("undo all, the chart",
               screenDifference(checks.first, p.screen, false, kTableHeaderRow, kStartListRow));
        switchLayersTo(p, layersOfTheStep);
        takeOffCursorAndMarks();
    }
    while (h.redoable > 0) redoStep(p);
    const std::string expected = shownFile(p, lastDesign, actual);
    expect("redo all, the file", fileDifference(expected, actual));
    expect("redo all, the screen", screenDifference(last, p.screen, true, 1, kTextRows));
    if (shown) {
        expect("redo all, the screen as the session showed it",
               screenDifference(*shown, p.screen, true, 1, kTextRows));
        checks.comparedAsLeft = true;
    }
}

void recordBeforeBandView(Program& p) {
    checks.beforeBand = screenOf(p);
}

void compareAfterBandView(Program& p) {
    expect("the band view left", screenDifference(checks.beforeBand, p.screen, true, 1, kTextRows));
}

// The two saves around a load of the first, then the checkpoint that compares them.
const std::string kRoundTripKeys =
    "{Ctrl-S}90001{Enter}{Ctrl-R}90001{Enter}{Ctrl-S}90002{Enter}" + kCheckpoint;

// Nothing waits to be done: no key queued, no function key pending, no refresh or recompute to come.
bool atRest(Program& p) {
    return p.platform.keys().empty() && !functionKeyWaiting(p) && p.state.panel.cursorMovedPending == 0 &&
           p.state.engine.recomputePending == 0;
}

// The round trip's keys are typed only after this checkpoint, which the main loop took with nothing
// left to do: typed after a session that stopped inside a prompt, they would be that prompt's input.
// A session found otherwise is not at rest; it is typed again with further ways back.
void askForRoundTrip(Program& p) {
    keepScreenAsLeft(p);
    if (atRest(p))
        checks.roundTripAsked = true;
    else
        checks.notAtRest = true;
}

// At the main loop's next pass at rest (a Ctrl+arrow leaves a readout refresh to do first, which
// would drop a key typed meanwhile).
void typeRoundTripWhenAsked(Program& p) {
    if (!checks.roundTripAsked || !atRest(p)) return;
    checks.roundTripAsked = false;
    static const std::vector<ScriptStep> kSteps = parseKeyScript(kRoundTripKeys).value();
    for (const ScriptStep& step : kSteps) p.platform.keys().press(step.key);
}
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void compareRoundTrip(Program&) {
    const std::string first = fileText("90001.vdx"), second = fileText("90002.vdx");
    if (first.empty() || second.empty())
        expect("save, load, save", " a file was not written");
    else
        expect("save, load, save", fileDifference(first, second));
}

// What the checkpoint keys of a checked session run, in order. The round trip comes first, while the
// design is as the session left it, before the steps of the history show it anew.
const std::vector<void (*)(Program&)>& checkpointActions() {
    static const std::vector<void (*)(Program&)> withoutRoundTrip = {
        recordFirstDesign, undoAndRedoAll, recordBeforeBandView, compareAfterBandView};
    static const std::vector<void (*)(Program&)> withRoundTrip = {recordFirstDesign,    askForRoundTrip,
                                                                  compareRoundTrip,     undoAndRedoAll,
                                                                  recordBeforeBandView, compareAfterBandView};
    return checkRoundTrip ? withRoundTrip : withoutRoundTrip;
}

void checkpoint(Program& p) {
    const auto& actions = checkpointActions();
    if (checks.reached < static_cast<int>(actions.size()))
        actions[static_cast<std::size_t>(checks.reached)](p);
    ++checks.reached;
}

// The keys after a checked session: the checks at rest in the main loop.
std::string checkKeys() {
    const std::string roundTrip = checkRoundTrip ? kCheckpoint : "";
    return roundTrip + kCheckpoint + kCheckpoint + "R{Enter}{Esc}" + kCheckpoint;
}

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
    std::size_t unrested = 0;        // to be checked, but never at rest in the main loop (nor quit)
    std::size_t comparedAsLeft = 0;  // redo all compared with the screen the session showed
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
    bool quit = false;            // the session quit the program
    std::string outOfStartEntry;  // keys that finish the start's entry it stopped in
    int stray = -1;               // when compared
    bool checked = false;
    bool comparedAsLeft = false;      // redo all against the screen the session showed
    std::vector<std::string> faults;  // of the checks at rest

    bool failed() const { return status != 0 || stray > 0 || !faults.empty(); }
};

// What a session leaves in the folder that the next one must not find: pictures of F12 (thousands
// would fill it) and the files of the round trip.
void tidyFolder() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (const std::string name = entry.path().filename().string();
            name.starts_with("vdx-shot-") || name.starts_with("9000"))
            std::filesystem::remove(entry.path());
}

// Runs one script with the soak's hooks; a checked one that came to rest with every checkpoint run
// has its checks' faults, and is undone and compared.
Outcome runScript(const std::string& script, bool undoable) {
    tidyFolder();
    test::HeadlessRun run(script);
    run.platform.setPrinter(std::make_unique<DiscardingPrinter>());
    drawn = Drawn{};
    checks = Checks{};
    run.program.functionKeys.handlers[1] = countedLayer<1>;
    run.program.functionKeys.handlers[2] = countedLayer<2>;
    run.program.functionKeys.handlers[3] = countedLayer<3>;
    run.program.functionKeys.handlers[4] = countedLayer<4>;
    run.program.functionKeys.handlers[10] = monteCarloKeepingMarks;
    run.platform.setObserver([&run](HeadlessPlatform::Moment moment) {
        if (moment != HeadlessPlatform::Moment::pump) return;
        typeRoundTripWhenAsked(run.program);
    });
    run.program.commandOverrides = {{"!", sweepKeepingMarks}, {"^", countedMarkToggle},
                                    {"Y", recordedPointMark}, {ctrlKey('Z'), undoStep},
                                    {ctrlKey('Y'), redoStep}, {extendedKey(kScanCtrlUp), checkpoint}};
    Outcome outcome;
    outcome.status = run.run();
    outcome.quit = run.ended;
    outcome.atRest =
        outcome.status == 0 && !run.ended && run.program.waitingInMainLoop &&
        (!undoable || (checks.reached == static_cast<int>(checkpointActions().size()) && !checks.notAtRest));
    if (!outcome.atRest) outcome.outOfStartEntry = keysOutOfStartEntry(run.screen);
    if (undoable && outcome.atRest) {
        outcome.checked = true;
        outcome.faults = checks.faults;
        outcome.comparedAsLeft = checks.comparedAsLeft;
        outcome.stray = strayPixels(run);
    }
    return outcome;
}

// A session's keys: the start, the random keys in a burst, the further ways back of its retries,
// and for a checked one the checks at rest.
struct SessionScript {
    std::string head, further, tail;
    std::string text() const { return head + further + tail; }
};

SessionScript sessionScript(const std::string& burst, bool undoable) {
    if (!undoable) return {test::kToMainLoop + burst, "", ""};
    return {test::kToMainLoop + kCheckpoint + burst, "", checkKeys()};
}

// One session; false when it broke a property. A checked session that did not come back to the
// main loop is typed again with further ways back; `script` becomes the keys last typed.
bool runSession(SessionScript& script, bool undoable, Totals& totals) {
    Outcome outcome = runScript(script.text(), undoable);
    for (int k = 0; outcome.status == 0 && !outcome.atRest && !outcome.quit && k < kFurtherTries; ++k) {
        if (!outcome.outOfStartEntry.empty())
            script.further += "{burst}" + outcome.outOfStartEntry + "{/burst}";
        script.further += kFurtherBack;
        outcome = runScript(script.text(), undoable);
    }
    if (outcome.status != 0) {
        std::fprintf(stderr, "soak: the session ended with status %d\n", outcome.status);
        return false;
    }
    if (!outcome.checked) {
        totals.unrested += undoable && !outcome.quit;
        return true;
    }
    ++totals.checked;
    totals.comparedAsLeft += outcome.comparedAsLeft;
    for (const auto& fault : outcome.faults) std::fprintf(stderr, "soak: %s\n", fault.c_str());
    if (outcome.stray > 0) {
        std::fprintf(stderr, "soak: undoing the session leaves %d pixels on the chart\n", outcome.stray);
        ++totals.strayCharts;
    }
    return !outcome.failed();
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

// Cuts a failing checked session down to keys none of which can go without its fault (stray pixels
// or a check) going too, keeping the way to the main loop and the checks, and prints it: the
// smallest sequence to study.
int shrink(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string start = test::kToMainLoop + kCheckpoint + "{burst}";
    const std::size_t tailAt = script.rfind("{/burst}");
    if (!script.starts_with(start) || tailAt == std::string::npos) {
        std::fprintf(stderr, "soak: %s is not the script of a checked session\n", path.c_str());
        return 2;
    }
    const std::string tail = script.substr(tailAt);
    std::vector<std::string> keys = scriptKeys(script.substr(start.size(), tailAt - start.size()));
    const auto failing = [&](const std::vector<std::string>& candidate) {
        const Outcome outcome = runScript(start + joined(candidate) + tail, true);
        if (showStray)
            for (const auto& fault : outcome.faults) std::fprintf(stderr, "  %s\n", fault.c_str());
        return outcome.checked && outcome.failed();
    };
    if (!failing(keys)) {
        std::fprintf(stderr, "soak: %s fails no check\n", path.c_str());
        return 1;
    }
    // Delta debugging: drop chunks of halving size while the fault stays.
    for (std::size_t chunk = keys.size() / 2; chunk >= 1;) {
        bool dropped = false;
        for (std::size_t at = 0; at + chunk <= keys.size();) {
            std::vector<std::string> candidate(keys.begin(), keys.begin() + static_cast<long>(at));
            candidate.insert(candidate.end(), keys.begin() + static_cast<long>(at + chunk), keys.end());
            if (failing(candidate)) {
                keys = std::move(candidate);
                dropped = true;
            } else {
                at += chunk;
            }
        }
        chunk = dropped ? std::min(chunk, std::max<std::size_t>(1, keys.size() / 2)) : chunk / 2;
    }
    showStray = true;
    failing(keys);
    std::printf("%s%s%s\n", start.c_str(), joined(keys).c_str(), tail.c_str());
    std::fprintf(stderr, "soak: %zu keys still fail\n", keys.size());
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
        } else if (arg == "--check-roundtrip") {
            vdx::checkRoundTrip = true;
        } else {
            std::fprintf(stderr,
                         "usage: veldranox_soak [--keys N] [--seed S] [--long] [--check-roundtrip] [--shrink "
                         "SCRIPT]\n");
            return 2;
        }
    }
    vdx::test::TempDir dir;
    dir.write("vdx.cfg", vdx::test::kEnglishConfig);
    dir.write("vdx.pic", vdx::test::designPictureFile());
    for (const auto& [name, content] : vdx::kLoadFiles) dir.write(name, content);
    if (!shrinkPath.empty()) return vdx::shrink(shrinkPath);

    vdx::SessionMaker maker(seed);
    vdx::Totals totals;
    bool reported10k = false;
    constexpr std::size_t kSessionKeys = 2000;
    while (totals.keys < keys) {
        std::size_t typed = 0;
        const bool undoable = totals.sessions % 2 == 1;
        vdx::SessionScript script = vdx::sessionScript(
            maker.make(std::min(kSessionKeys, keys - totals.keys), undoable, typed), undoable);
        if (!vdx::runSession(script, undoable, totals)) {
            const std::string name =
                "soak-failure-" + std::to_string(seed) + "-" + std::to_string(totals.sessions);
            std::ofstream(dir.path().parent_path() / (name + ".txt")) << script.text();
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
        "soak: %zu keys in %zu sessions, %zu checked at rest (%zu with stray pixels, %zu redone to the "
        "screen "
        "shown), %zu never at rest, %zu failures; RSS %ld kB, peak %ld kB\n",
        totals.keys, totals.sessions, totals.checked, totals.strayCharts, totals.comparedAsLeft,
        totals.unrested, totals.failures, vdx::residentKilobytes(), usage.ru_maxrss);
    return totals.failures == 0 ? 0 : 1;
}
