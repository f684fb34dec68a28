#include "panel/cursor_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "rf/readout_math.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

constexpr const char* kValueFormat = "+#.####^^^^";
constexpr const char* kPhaseFormat = "+###.##";

void printValue(Program& p, int row, std::string_view label, double value,
                const char* format = kValueFormat) {
    printAt(p, row, kPanelColumn, std::string(label) + formatInField(format, value, kPanelValueWidth));
}

void printPhase(Program& p, double phiDeg) {
    printValue(p, kPhaseRow, "phi= ", shownPhase(kPhaseFormat, phiDeg), kPhaseFormat);
}

}  // namespace

namespace {

constexpr double kCursorLeft = 2, kCursorRight = 466, kCursorTop = 1, kCursorBottom = 345;

void placeCursor(Program& p, double x, double y) {
    auto& s = p.state;
    if (x != s.panel.cursorX || y != s.panel.cursorY) {
        xorSprite(p.screen, s.pictures.cursorDot, s.panel.cursorX, s.panel.cursorY);
        s.panel.cursorX = x;
        s.panel.cursorY = y;
        xorSprite(p.screen, s.pictures.cursorDot, s.panel.cursorX, s.panel.cursorY);
    }
    s.marks.markX = s.panel.cursorX;
    s.marks.markY = s.panel.cursorY;
    serviceEvents(p);
}

}  // namespace

void moveCursor(Program& p, int scanCode) {
    const auto& s = p.state;
    double x = s.panel.cursorX, y = s.panel.cursorY;
    if (scanCode == kScanUp && y - 1 > 0) y -= 1;
    if (scanCode == kScanDown && y + 1 < 346) y += 1;
    if (scanCode == kScanLeft && x - 1 > 1) x -= 1;
    if (scanCode == kScanRight && x + 1 < 467) x += 1;
    placeCursor(p, x, y);
}

void moveCursorTo(Program& p, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    placeCursor(p, std::clamp(x, kCursorLeft, kCursorRight), std::clamp(y, kCursorTop, kCursorBottom));
}

void computeReadoutFor(Program& p, Gamma g) {
    p.state.panel.readout =
        computeReadout(g, p.state.settings.referenceImpedance, p.state.settings.workingFrequency);
}

void printReflectionRows(Program& p) {
    auto& s = p.state;
    const ReflectionDisplay shown = reflectionValues(s.panel.readout);
    switch (s.settings.reflectionMode) {
        case kShowCartesian:
            printValue(p, kReflectionRow, "Rer= ", shown.re);
            printValue(p, kPhaseRow, "Imr= ", shown.im);
            break;
        case kShowDecibel:
            printValue(p, kReflectionRow, " dB= ", shown.db, "+##.###^^^^");
            printPhase(p, shown.phiDeg);
            break;
        default:
            printValue(p, kReflectionRow, "|r|= ", shown.absGamma);
            printPhase(p, shown.phiDeg);
            break;
    }
}

void printReadout(Program& p) {
    auto& s = p.state;
    const ReadoutDisplay shown = displayValues(s.panel.readout);
    printValue(p, kConductanceRow, " G = ", shown.gPrime);
    if (s.settings.componentMode == kShowCapacitance)
        printValue(p, kSusceptanceRow, " Cp= ", shown.cp);
    else if (s.settings.componentMode == kShowInductance)
        printValue(p, kSusceptanceRow, " Lp= ", shown.lp);
    else
        printValue(p, kSusceptanceRow, " B = ", shown.bPrime);
    printValue(p, kResistanceRow, " R = ", shown.r);
    if (s.settings.componentMode == kShowCapacitance)
        printValue(p, kReactanceRow, " Cs= ", shown.cs);
    else if (s.settings.componentMode == kShowInductance)
        printValue(p, kReactanceRow, " Ls= ", shown.ls);
    else
        printValue(p, kReactanceRow, " X = ", shown.x);
    printValue(p, kQRow, "  Q= ", shown.q);
    printValue(p, kSwrRow, s.messages.msgSwrLabel, shown.swr);
    printValue(p, kImpedanceMagnitudeRow, "|z|= ", shown.absZ);
    printReflectionRows(p);
}

void refreshCursorReadout(Program& p) {
    blankStatusCell(p);
    if (p.state.panel.selectedRow != kNoSelectionRow) deselectElement(p);
    computeReadoutFor(p, gammaFromChart(ChartPoint{p.state.panel.cursorX, p.state.panel.cursorY}));
    printReadout(p);
}

void showCursorAtStart(Program& p) {
    int x = 0, y = 0;
    if (chartPixel(ChartPoint{p.state.panel.cursorX, p.state.panel.cursorY}, x, y))
        invertChartPixel(p.screen, x, y);
    refreshCursorReadout(p);
}

void markPoint(Program& p) {
    xorMarkDot(p.screen, p.state.pictures.markDot, p.state.marks, p.state.marks.markX, p.state.marks.markY);
}

void showNodeReadout(Program& p, int row) {
    const auto& node = p.state.engine.gammaTable[static_cast<std::size_t>(row)];
    computeReadoutFor(p, Gamma{node[0], node[1]});
    printReadout(p);
}

void refreshShownReadout(Program& p, int shownRow) {
    auto& s = p.state;
    if (!isElementRow(s.design, shownRow)) {
        refreshCursorReadout(p);
        return;
    }
    // A frequency change moves the selection mark to the start/cursor row; it goes back.
    printAt(p, listRow(s.panel.selectedRow), kSelectionColumn, " ");
    s.panel.selectedRow = shownRow;
    printAt(p, listRow(shownRow), kSelectionColumn, "*");
    showNodeReadout(p, shownRow);
}

}  // namespace vdx
