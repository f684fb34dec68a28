#include "commands/desktop_commands.h"

#include <filesystem>
#include <string>

#include "commands/element_editor.h"
#include "commands/tuning.h"
#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "output/window_picture.h"
#include "panel/cursor_readout.h"
#include "panel/panel.h"
#include "program/function_keys.h"
#include "view/engine.h"

namespace vdx {
namespace {

constexpr double kNoticeSeconds = 2;

// A file name on a panel row: two blanks before it, blanks after it to the row's end, cut to the row.
std::string noticeText(const std::string& name) {
    std::string text = "  " + name;
    text.resize(kPanelRowWidth, ' ');
    return text;
}

}  // namespace

bool elementSelectedInList(const ProgramState& s) {
    return s.panel.selectedRow >= 1 && s.panel.selectedRow <= s.design.elementCount &&
           s.panel.selectedRow <= kMaxElements;
}

bool insideChartOnScreen(int xPx, int yPx) {
    return xPx >= kChartLeft && xPx <= kChartRight && yPx >= kChartTop && yPx <= kChartBottom;
}

void moveCursorFar(Program& p, int arrowScan) {
    for (int step = 0; step < kCtrlArrowStep; ++step) moveCursor(p, arrowScan);
}

void moveCursorToClick(Program& p, int xPx, int yPx) {
    moveCursorTo(p, xPx - kChartLeft, yPx - kChartTop);
}

void savePictureCommand(Program& p) {
    auto& s = p.state;
    const Result<std::string> saved = saveWindowPicture(p.screen, ".", p.platform.files());
    const Image rows = capturePanelBlock(p);
    if (saved) {
        // The notice names the file, so the user knows which of the shots is the new one.
        printAt(p, kTitleRow, kPanelColumn, noticeText(std::filesystem::path(*saved).filename().string()));
        printAt(p, kEntryRow, kPanelColumn, s.messages.msgPictureSaved);
        p.platform.sleepFor(kNoticeSeconds);
    } else {
        showFailureNotice(p, 23, s.messages.msgSaveFailed, saved.status(), kNoticeSeconds);
    }
    putPanelBlock(p, rows);
    serviceEvents(p);
}

void clickElementList(Program& p, int xPx, int yPx) {
    auto& s = p.state;
    if (xPx < 0 || yPx < 0) return;
    const int row = yPx / kCellHeight + 1, column = xPx / kCellWidth + 1;
    if (column < kPanelColumn || row < kListFirstRow || row > kStartListRow) return;
    const int target = row == kStartListRow ? kNoSelectionRow : row - listRow(0);
    if (target != kNoSelectionRow && target > s.design.elementCount) return;
    // F6 from the row before the target lands on it.
    printAt(p, listRow(s.panel.selectedRow), kSelectionColumn, " ");
    s.panel.selectedRow = target == 1 ? kNoSelectionRow : target - 1;
    selectNextElement(p);
}

void wheelTune(Program& p, int notches, bool shift) {
    auto& s = p.state;
    if (notches == 0 || !elementSelectedInList(s)) return;
    const int element = s.panel.selectedRow;
    const std::size_t first = static_cast<std::size_t>(element - 1) * 4 + (shift ? 2 : 0);
    const TuningCommand command = kTuningKeys[first + (notches > 0 ? 0 : 1)].command;
    for (int n = 0; n < (notches > 0 ? notches : -notches); ++n) {
        // A key would hand the readout back to the cursor; the wheel keeps the element selected.
        s.panel.elementSelected = 0;
        command(p);
        if (s.panel.selectedRow != element) return;  // a function key serviced meanwhile moved the selection
        s.panel.elementSelected = 1;
    }
    s.engine.recomputePending = 0;
    computeNetwork(p, pendingRange(s.engine));
    const auto& node = s.engine.gammaTable[static_cast<std::size_t>(element)];
    computeReadoutFor(p, Gamma{node[0], node[1]});
    printReadout(p);
    serviceEvents(p);
}

}  // namespace vdx
