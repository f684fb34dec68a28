#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/commands.h"
#include "app/main_loop.h"
#include "commands/element_editor.h"
#include "commands/frequency.h"
#include "commands/help.h"
#include "commands/network_commands.h"
#include "commands/reference_impedance.h"
#include "design/config_file.h"
#include "design/grid_picture.h"
#include "design/user_settings.h"
#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "platform/escape.h"
#include "platform/file_io.h"
#include "program/function_keys.h"
#include "view/chart_geometry.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

Image captureLabel(Program& p, std::string_view text, int colour) {
    setColour(p, colour);
    printAt(p, kLabelPrintRow, kLabelPrintColumn, text);
    return p.screen.capture(0, 1, 15, text.size() == 1 ? 15 : 30);
}

void captureLabels(Program& p) {
    auto& s = p.state;
    s.pictures.labelZ = captureLabel(p, kLabelZText, kLabelZColour);
    s.pictures.labelY = captureLabel(p, kLabelYText, kLabelYColour);
    s.pictures.labelR = captureLabel(p, kLabelRText, kLabelRColour);
    s.pictures.labelQ = captureLabel(p, kLabelQText, kLabelQColour);
    s.pictures.labelQ05 = captureLabel(p, kLabelQ05Text, kLabelQColour);
    s.pictures.labelQ1 = captureLabel(p, kLabelQ1Text, kLabelQColour);
    s.pictures.labelQ2 = captureLabel(p, kLabelQ2Text, kLabelQColour);
    s.pictures.labelQ5 = captureLabel(p, kLabelQ5Text, kLabelQColour);
    setColour(p, kTextColour);
    printAt(p, kLabelPrintRow, kLabelPrintColumn, "  ");
}

bool isLanguage(char language) {
    return language == 'i' || language == 'I' || language == 'e' || language == 'E';
}

// The language of vdx.cfg, else the one the user chose at an earlier start, else asked (and kept).
void chooseLanguage(Program& p) {
    const std::string& folder = p.state.settings.userSettingsFolder;
    char language = p.state.settings.language;
    if (!isLanguage(language)) language = rememberedLanguage(folder);
    if (!isLanguage(language)) {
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
        // Not kept (a folder that cannot be written): the question comes again next time.
        if (!folder.empty()) (void)rememberLanguage(folder, language == 'i' || language == 'I' ? 'I' : 'E');
    }
    p.screen.clearScreen();
    p.state.settings.language = (language == 'i' || language == 'I') ? 'I' : 'E';
    p.state.messages =
        messageTableFor(p.state.settings.language == 'I' ? Language::italian : Language::english);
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
    s.pictures.dotColour2 = captureDot(p, kCircleDotColour);
    s.pictures.cursorDot = captureDot(p, kCursorColour);
    p.screen.box(10, 10, 12, 12, kStartMarkerColour);
    s.pictures.startMarkerBox = p.screen.capture(10, 10, 12, 12);
    p.screen.clearViewport();
    s.pictures.endMarkerDot = captureDot(p, kEndMarkerColour);
    s.pictures.markDot = captureDot(p, kMarkColour);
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
        const FileRead read = readRegularFile(name, kGridPictureBytes, true, p.platform.files());
        const bool absent =
            read.status == ReadStatus::missing && errorKindOf(read.errorNumber) == ErrorKind::notFound;
        if (absent) continue;
        Status used = Status::success();
        if (read.status == ReadStatus::ok) {
            const std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
            GridLists lists{};
            used = decodeGridPicture(bytes, lists);
            if (used) {
                p.state.pictures.gridLists = lists;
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

void startProgram(Program& p) {
    auto& s = p.state;
    s.pictures.qArcTable = buildQArcTable();
    p.screen.selectMode();
    setColour(p, kTextColour);
    printAt(p, kStartTitleRow, kStartTitleColumn, kProductName);
    p.screen.clearScreen();
    setColour(p, kTextColour);
    captureLabels(p);

    readConfiguration(s.settings, "vdx.cfg", p.platform.files());
    if (s.settings.repeatRateAtStart < 32) p.platform.setKeyRepeat(s.settings.repeatRateAtStart);
    chooseLanguage(p);

    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    s.engine.drawnPointsPerArc = s.settings.pointsPerArc;
    setFullViewport(p);
    p.screen.box(0, 0, kFrameRight, kFrameBottom, kFrameColour);
    setChartViewport(p);
    showHelpPage(p);
    printAt(p, kHelpFootRow, kWaitColumn, s.messages.msgPleaseWait);
    loadGridPicture(p);
    s.pictures.gridListLengths = kGridListLengths;
    p.platform.beep();
    printAt(p, kHelpFootRow, kWaitColumn, s.messages.msgPressKeyToContinue);
    p.platform.readKey();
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
    toggleChartGridList(p.screen, s.pictures.gridLists[0].data(), s.pictures.gridListLengths[0], 0);
    xorSprite(p.screen, s.pictures.labelZ, kLabelZPlace.x, kLabelZPlace.y);
    serviceEvents(p);
    s.panel.cursorX = kChartCentreX;
    s.panel.cursorY = kChartCentreY;
    showCursorAtStart(p);
    serviceEvents(p);
    installFunctionKeys(p);
    serviceEvents(p);
    showKeyReminder(p);
    serviceEvents(p);
    s.design.autotuneExcluded.fill(0);
    s.design.excludedCount = 0;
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
    s.design.autotuneExcluded.fill(0);
    s.design.excludedCount = 0;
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
