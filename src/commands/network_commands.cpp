#include "commands/network_commands.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/design_files.h"
#include "commands/design_screen.h"
#include "commands/frequency.h"
#include "design/block_reference.h"
#include "design/load_reference.h"
#include "design/network_file.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "platform/file_io.h"
#include "program/function_keys.h"
#include "rf/conversions.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

constexpr int kPromptRightLimit = 68;  // six characters, columns 62 to 67

// The Z0 and f0 rows as a step of the undo history found them, with the values they show.
struct KeptHeader {
    double referenceImpedance = 0, workingFrequency = 0;
    Image referenceRow, frequencyRow;
    bool loadRangeMarked = false;  // the frequency row holds the "!"
};

void reportSaveFailure(Program& p, const Status& why) {
    showFailureNotice(p, 22, p.state.messages.msgSaveFailed, why, 3);
}

// The design state a load starts from, and the empty screen of a new network.
void resetForLoad(Program& p) {
    p.state.engine.recomputePending = 0;  // whatever it was for is gone with the old design
    resetDesignScreen(p);
    showKeyReminder(p);
    refreshCursorReadout(p);
}

// Rows 22 and 23: the start impedance as it was shown when the design was saved.
void printStartPanel(Program& p, const NetworkRecord& shown) {
    const auto& s = p.state;
    const auto& e = s.design.startEntry;
    constexpr const char* kEntryFormat = "+#.####^^^^";
    if (s.design.startImpedanceMode == kStartReflection) {
        printAt(p, kTitleRow, kPanelColumn, "|r|= " + formatUsing(kEntryFormat, e.polarMagnitude));
        printAt(p, kEntryRow, kPanelColumn, "phi= " + formatUsing("+###.##", e.polarAngleDeg));
        return;
    }
    if (e.menuLetter != 'I' && e.menuLetter != 'A') return;
    const char letter = e.unitLetter == 0 ? ' ' : e.unitLetter;
    printAt(p, kTitleRow, kPanelColumn,
            (e.menuLetter == 'I' ? "  R= " : "  G= ") + formatUsing(kEntryFormat, shown.shownFirst));
    printAt(p, kEntryRow, kPanelColumn,
            std::string("  ") + letter + "= " + formatUsing(kEntryFormat, shown.shownSecond));
}

// A panel row, columns 60-80, as pixels.
Image capturePanelRow(Program& p, int row) {
    setFullViewport(p);
    const int top = (row - 1) * kCellHeight;
    Image cells =
        p.screen.capture((kPanelColumn - 1) * kCellWidth, top, kScreenWidth - 1, top + kCellHeight - 1);
    setChartViewport(p);
    return cells;
}

void putPanelRow(Program& p, int row, const Image& cells) {
    setFullViewport(p);
    p.screen.put((kPanelColumn - 1) * kCellWidth, (row - 1) * kCellHeight, cells, PutMode::overwrite);
    setChartViewport(p);
}

// Z0 and f0 in the panel's format, unless the row shown holds that value already.
void printHeader(Program& p, const std::optional<KeptHeader>& kept) {
    const auto& s = p.state;
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (kept && same(kept->referenceImpedance, s.settings.referenceImpedance))
        putPanelRow(p, kReferenceRow, kept->referenceRow);
    else
        printAt(p, kReferenceRow, kPanelColumn,
                formatInField("#######.####", s.settings.referenceImpedance, 12) + " Ohm");
    if (kept && same(kept->workingFrequency, s.settings.workingFrequency)) {
        putPanelRow(p, kFrequencyRow, kept->frequencyRow);
        p.state.panel.loadRangeMarked = kept->loadRangeMarked;
    } else {
        printAt(p, kFrequencyRow, kPanelColumn,
                formatInField("#######.####", s.settings.workingFrequency, 12) + " MHz");
    }
}

void rebuildDisplay(Program& p, const NetworkRecord& shown, int rightLimit, ChartPoint cursor,
                    const std::optional<KeptHeader>& header) {
    auto& s = p.state;
    s.engine.drawnPointsPerArc = s.settings.pointsPerArc;
    toggleChartGridList(p.screen, s.pictures.gridLists[0].data(), s.pictures.gridListLengths[0], 0);
    xorSprite(p.screen, s.pictures.labelZ, kLabelZPlace.x, kLabelZPlace.y);
    s.marks.layersShown[0] = !s.marks.layersShown[0];

    // The start marker goes where the design put it: its pixels are kept as they were stored, not
    // worked out again from the rounded reflection coefficient (a cursor start is a whole pixel, a
    // design without a start has none), so that a save gives them back as they were.
    const auto& start = s.engine.arcPointStore[0];
    if (nodeDrawn(s.engine, 0)) xorSprite(p.screen, s.pictures.startMarkerBox, start[0] - 1, start[1] - 1);

    s.panel.cursorX = cursor.x;
    s.panel.cursorY = cursor.y;
    showCursorAtStart(p);
    printHeader(p, header);
    for (int i = 1; i <= s.design.elementCount; ++i) showElementRow(p, i);

    setFullViewport(p);
    p.screen.fillBox(kPanelBlockLeft, kPanelBlockTop, kPanelBlockRight, kPanelBlockBottom, 0);
    setChartViewport(p);
    printStartPanel(p, shown);
    // The start rows are kept as after F9 or "I", so that the element editor puts them back.
    if (nodeDrawn(s.engine, 0)) {
        s.saves.panelSaved = 1;
        savePanelBlock(p);
    }

    s.panel.inputRightLimit = rightLimit;
    // The file holds the start as it was computed at the saved f0; working it out again from the
    // entry values at f0 as read back (16 digits) could move it in its last digits.
    if (s.settings.workingFrequency == 0)
        applyWorkingFrequency(p);  // asks for f0, and a start of L or C follows it
    else
        computeFromStart(p);
    setLayerPalette(p);
}

}  // namespace

bool saveDesignTo(Program& p, const DesignFileChoice& file) {
    auto& s = p.state;
    // A table start is written as its R + jX at f0 beside the name of its file, relative to the
    // design's folder, which is read again when the design is opened: so the start shown keeps
    // following the table. One whose file has no name a block can hold stays the R + jX.
    if (!s.design.extensions.find(kLoadFileKey)) fixTableStart(s);
    NetworkRecord saved = savedRecordOf(s);
    saved.extensions = relativeBlockNames(relativeLoadName(saved.extensions, file.path), file.path);
    if (const Status written = writeFileAtomically(file.path, networkFileText(saved), p.platform.files());
        !written) {
        reportSaveFailure(p, written);
        return false;
    }
    designFileSaved(p, file);
    return true;
}

void saveNetwork(Program& p) {
    auto& s = p.state;
    const int rightLimit = s.panel.inputRightLimit;
    s.panel.inputRightLimit = kPromptRightLimit;
    const Image panel = capturePanelBlock(p);
    if (const std::optional<DesignFileChoice> file = askDesignFile(p, s.messages.msgSaveNet, false))
        saveDesignTo(p, *file);
    putPanelBlock(p, panel);
    s.panel.inputRightLimit = rightLimit;
    serviceEvents(p);
}

namespace {

// Over the start rows, held as the other notices are and left standing until the next command, so
// that the start shown is never taken for the load's; the rows kept for the editor are the start's.
void showLoadMissing(Program& p) {
    const auto& m = p.state.messages;
    p.platform.beep();
    setColour(p, kNoticeColour);
    printAt(p, kTitleRow, kPanelColumn, m.msgLoadMissing);
    printAt(p, kEntryRow, kPanelColumn, m.msgLoadFixedUsed);
    setColour(p, kTextColour);
    p.platform.sleepFor(3);
}

void clearExclusions(Program& p) {
    auto& s = p.state;
    std::fill(s.design.autotuneExcluded.begin() + 1, s.design.autotuneExcluded.end(), 0);
    s.design.excludedCount = 0;
    // The list's exclusion marks go with the flags, even when the load is then cancelled.
    for (int i = 1; i <= kMaxElements; ++i) printAt(p, listRow(i), kExclusionColumn, " ");
}

}  // namespace

void showDesign(Program& p, const NetworkFileRead& read, ShownDesign how) {
    const auto& s = p.state;
    ChartPoint cursor{kChartCentreX, kChartCentreY};
    std::optional<KeptHeader> header;
    if (how == ShownDesign::historyStep) {
        cursor = ChartPoint{s.panel.cursorX, s.panel.cursorY};
        header = KeptHeader{s.settings.referenceImpedance, s.settings.workingFrequency,
                            capturePanelRow(p, kReferenceRow), capturePanelRow(p, kFrequencyRow),
                            s.panel.loadRangeMarked};
    }
    clearExclusions(p);
    resetForLoad(p);
    const NetworkRecord shown = applyNetworkFile(read, p.state);
    const LoadReopened load = reopenLoadFile(p.state.design, p.platform.files());
    // A table start in another unit than the ohm the program writes (a file made by hand): its X is the
    // table's at f0.
    if (auto& e = p.state.design.startEntry; load == LoadReopened::read && e.unitLetter != 'X')
        if (const std::optional<Impedance> z = tableImpedance(e, p.state.settings.workingFrequency))
            e.derivedReactance = z->x;
    const std::vector<std::string> blocksRefused = reopenBlockFiles(p.state.design, p.platform.files());
    // The display computes the whole network; the range the design was last computed for stays the
    // file's.
    const int computeFrom = p.state.engine.computeFrom, computeTo = p.state.engine.computeTo;
    rebuildDisplay(p, shown, p.state.panel.inputRightLimit, cursor, header);
    p.state.engine.computeFrom = computeFrom;
    p.state.engine.computeTo = computeTo;
    if (load == LoadReopened::refused) showLoadMissing(p);
    // A block without its file stays, "out of range" everywhere; the first one's reason is told.
    if (!blocksRefused.empty()) showRefusal(p, "", Status::failure(blocksRefused.front()), 3);
}

void loadNetwork(Program& p) {
    auto& s = p.state;
    clearExclusions(p);
    const int rightLimit = s.panel.inputRightLimit;
    s.panel.inputRightLimit = kPromptRightLimit;
    const Image panel = capturePanelBlock(p);
    if (const std::optional<DesignFileChoice> file = askDesignFile(p, s.messages.msgLoadNet, true)) {
        const Result<NetworkFileRead> read = loadDesignFile(file->path, p.platform.files());
        if (read) {
            s.panel.inputRightLimit = rightLimit;
            showDesign(p, *read);
            designFileOpened(p, *file);
            serviceEvents(p);
            return;
        }
        // Another file than a design is left alone, with the reason it is none.
        if (read.status().kind() == ErrorKind::malformed) {
            showRefusal(p, "", read.status(), 3);
        } else {
            p.platform.beep();
            printAt(p, kTitleRow, kPanelColumn, s.messages.msgFileNotFound);
            p.platform.sleepFor(3);
        }
    }
    putPanelBlock(p, panel);
    s.panel.inputRightLimit = rightLimit;
    setLayerPalette(p);
    serviceEvents(p);
}

}  // namespace vdx
