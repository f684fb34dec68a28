#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/commands.h"
#include "app/main_loop.h"
#include "app/network_commands.h"
#include "chart/cursor_readout.h"
#include "chart/element_rows.h"
#include "core/constants.h"
#include "core/function_keys.h"
#include "core/grid_picture.h"
#include "core/help.h"
#include "core/panel_layout.h"
#include "drive/frequency.h"
#include "drive/reference_impedance.h"
#include "files/config_file.h"
#include "network/element_editor.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "screen/chart_geometry.h"
#include "screen/marked_points.h"
#include "screen/raster_primitives.h"

namespace vdx {
namespace {

Image captureLabel(Program& p, std::string_view text, int colour) {
    setColour(p, colour);
    printAt(p, kLabelPrintRow, kLabelPrintColumn, text);
    return p.screen.capture(0, 1, 15, text.size() == 1 ? 15 : 30);
}

void captureLabels(Program& p) {
    auto& s = p.state;
    s.labelZ = captureLabel(p, "Z", kLabelZColour);
    s.labelY = captureLabel(p, "Y", kLabelYColour);
    s.labelR = captureLabel(p, "R", kLabelRColour);
    s.labelQ = captureLabel(p, "Q", kLabelQColour);
    s.labelQ05 = captureLabel(p, ".5", kLabelQColour);
    s.labelQ1 = captureLabel(p, "1 ", kLabelQColour);
    s.labelQ2 = captureLabel(p, "2 ", kLabelQColour);
    s.labelQ5 = captureLabel(p, "5 ", kLabelQColour);
    setColour(p, kTextColour);
    printAt(p, kLabelPrintRow, kLabelPrintColumn, "  ");
}

void chooseLanguage(Program& p) {
    char language = p.state.language;
    if (language != 'i' && language != 'I' && language != 'e' && language != 'E') {
        printAt(p, kLanguageTitleRow, kLanguageTitleColumn, kProductName);
        printAt(p, kLanguageQuestionRow, kLanguageQuestionColumn,
                "Language/Linguaggio   I=Italiano E=English");
        for (;;) {
            const std::string key = p.platform.readKey();
            if (key == "i" || key == "I" || key == "e" || key == "E") {
                language = key[0];
                break;
            }
        }
    }
    p.screen.clearScreen();
    p.state.language = (language == 'i' || language == 'I') ? 'I' : 'E';
    p.state.messages = messageTableFor(p.state.language == 'I' ? Language::italian : Language::english);
}

Image captureDot(Program& p, int colour) {
    p.screen.setPixel(10, 10, colour);
    Image dot = p.screen.capture(10, 10, 10, 10);
    p.screen.clearViewport();
    return dot;
}

}  // namespace

void makeDotImages(Program& p) {
    auto& s = p.state;
    s.dotColour2 = captureDot(p, 2);
    s.cursorDot = captureDot(p, 15);
    p.screen.box(10, 10, 12, 12, 12);
    s.startMarkerBox = p.screen.capture(10, 10, 12, 12);
    p.screen.clearViewport();
    s.endMarkerDot = captureDot(p, 14);
    s.markDot = captureDot(p, 10);
}

std::vector<std::filesystem::path> gridPictureCandidates() {
    std::vector<std::filesystem::path> candidates = {"vdx.pic"};
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) candidates.push_back(executable.parent_path() / "vdx.pic");
#ifdef VDX_DATA_FROM_PROGRAM
    if (!error)
        candidates.push_back(
            (executable.parent_path() / VDX_DATA_FROM_PROGRAM / "vdx.pic").lexically_normal());
#endif
#ifdef VDX_DATA_DIR
    candidates.push_back(std::filesystem::path(VDX_DATA_DIR) / "vdx.pic");
#endif
    return candidates;
}

void loadGridPicture(Program& p) {
    // The first usable picture is used, so the grids show whatever folder the program starts in. A
    // picture that is there but refused is named with its reason, on the panel and on standard
    // error, and the next one is tried: a broken copy in the folder does not cost the grids.
    for (const auto& candidate : gridPictureCandidates()) {
        const std::string name = candidate.string();
        // Only the header and the table are ever read, whatever the file holds beyond them.
        const FileRead read = readRegularFile(name, kGridPictureBytes, true);
        const bool absent =
            read.status == ReadStatus::missing && (read.errorNumber == ENOENT || read.errorNumber == ENOTDIR);
        if (absent) continue;
        Status used = Status::success();
        if (read.status == ReadStatus::ok) {
            const std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
            GridLists lists{};
            used = decodeGridPicture(bytes, lists);
            if (used) {
                p.state.gridLists = lists;
                return;
            }
        } else {
            used = Status::failure(read.errorNumber ? std::strerror(read.errorNumber) : "not a regular file");
        }
        setColour(p, kNoticeColour);
        printAt(p, kTitleRow, kPanelColumn, p.state.messages.msgBadPicture);
        setColour(p, kTextColour);
        std::fprintf(stderr, "veldranox: %s: %s\n", terminalSafe(name).c_str(), used.message().c_str());
    }
}

void resetScreen(Program& p) {
    setFullViewport(p);
    p.screen.selectMode();
    p.screen.clearScreen();
    p.screen.box(0, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    clearMarkParity(p.state);  // the marks went with the screen
    serviceEvents(p);
}

void startProgram(Program& p) {
    auto& s = p.state;
    s.qArcTable = buildQArcTable();
    p.screen.selectMode();
    setColour(p, kTextColour);
    printAt(p, kStartTitleRow, kStartTitleColumn, kProductName);
    p.screen.clearScreen();
    setColour(p, kTextColour);
    captureLabels(p);

    readConfiguration(s, "vdx.cfg");
    if (s.repeatRateAtStart < 32) p.platform.setKeyRepeat(s.repeatRateAtStart);
    chooseLanguage(p);

    s.pointsPerArc = s.configuredPointsPerArc;
    s.drawnPointsPerArc = s.pointsPerArc;
    setFullViewport(p);
    p.screen.box(0, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    showHelpPage(p);
    printAt(p, kHelpFootRow, kWaitColumn, s.messages.msgPleaseWait);
    loadGridPicture(p);
    s.gridListLengths = kGridListLengths;
    p.platform.beep();
    printAt(p, kHelpFootRow, kWaitColumn, s.messages.msgPressKeyToContinue);
    p.platform.readKey();
}

void resetNetworkState(ProgramState& s) {
    s.circleState = 0;
    s.workingFrequency = 1;
    s.panelSaved = 0;
    s.elementCount = 0;
    s.computeFrom = 0;
    s.computeTo = 0;
    s.staleFrom = 0;
    s.elementSelected = 0;
    s.startImpedanceMode = kStartReflection;
    for (int i = 0; i < static_cast<int>(s.gammaTable.size()); ++i) setNodeDrawn(s, i, false);
    s.cursorX = kChartCentreX;
    s.cursorY = kChartCentreY;
}

void resetDesignScreen(Program& p, const DesignResetHook& afterStep) {
    auto& s = p.state;
    const auto done = [&](DesignResetStep step) {
        if (afterStep) afterStep(step);
    };
    resetNetworkState(s);
    done(DesignResetStep::stateReset);
    resetScreen(p);
    done(DesignResetStep::screenCleared);
    setColour(p, kHeaderColour);
    printAt(p, kTableHeaderRow, kPanelColumn, s.messages.msgTableHeader);
    setColour(p, kTextColour);
    done(DesignResetStep::tableHeader);
    drawElementListLegend(p);
    done(DesignResetStep::legend);
}

void showKeyReminder(Program& p) {
    setColour(p, kHeaderColour);
    printAt(p, kStatusRow, kKeyReminderColumn, p.state.messages.msgKeyReminder);
    setColour(p, kTextColour);
}

void setLayerPalette(Program& p) {
    for (int i = 0; i < 4; ++i)
        p.screen.setPaletteRegister(1 << i, p.state.layerColours[static_cast<std::size_t>(i)]);
}

void beginNewNetwork(Program& p) {
    auto& s = p.state;
    serviceEvents(p);
    resetDesignScreen(p, [&](DesignResetStep step) {
        // The state reset counts as two steps, each followed by a dispatch point.
        if (step == DesignResetStep::stateReset) serviceEvents(p);
        serviceEvents(p);
        if (step == DesignResetStep::screenCleared) {
            enterReferenceImpedance(p);
            serviceEvents(p);
            enterWorkingFrequency(p);
            serviceEvents(p);
        }
    });
    makeDotImages(p);
    serviceEvents(p);
    toggleChartGridList(p.screen, s.gridLists[0].data(), s.gridListLengths[0], 0);
    xorSprite(p, s.labelZ, kLabelZPlace.x, kLabelZPlace.y);
    serviceEvents(p);
    s.cursorX = kChartCentreX;
    s.cursorY = kChartCentreY;
    showCursorAtStart(p);
    serviceEvents(p);
    installFunctionKeys(p);
    serviceEvents(p);
    showKeyReminder(p);
    serviceEvents(p);
    s.autotuneExcluded.fill(0);
    s.excludedCount = 0;
    serviceEvents(p);
    setLayerPalette(p);
    serviceEvents(p);
}

void beginLoadedNetwork(Program& p, const NetworkFileRead& design) {
    auto& s = p.state;
    serviceEvents(p);
    resetNetworkState(s);
    resetScreen(p);
    makeDotImages(p);
    installFunctionKeys(p);
    s.autotuneExcluded.fill(0);
    s.excludedCount = 0;
    showDesign(p, design);
    serviceEvents(p);
}

void runProgram(Program& p, const NetworkFileRead* design) {
    startProgram(p);
    for (bool first = true;; first = false) {
        if (first && design)
            beginLoadedNetwork(p, *design);
        else
            beginNewNetwork(p);
        if (runMainLoop(p) == LoopExit::quit) break;
    }
}

}  // namespace vdx
