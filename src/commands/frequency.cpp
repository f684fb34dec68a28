#include "commands/frequency.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/start_impedance.h"
#include "commands/sweep_passes.h"
#include "commands/trial_ladders.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "panel/tuning_step.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

void askWorkingFrequency(Program& p) {
    blankStatusCell(p);
    printAt(p, kFrequencyRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
    p.state.panel.loadRangeMarked = false;  // blanked with the row
    printAt(p, kFrequencyRow, kPanelColumn, "f0(MHz)=");
    p.state.settings.workingFrequency =
        inputField(p, kFrequencyRow, kFieldAfter8Column, kMegahertzField).value;
}

void printWorkingFrequency(Program& p) {
    printAt(p, kFrequencyRow, kPanelColumn, workingFrequencyText(p.state.settings.workingFrequency));
}

// Whether the start is a point that does not move with f0 (applyWorkingFrequency keeps it).
bool startKeptAtEveryFrequency(const Design& d) {
    return !(d.startImpedanceMode >= kStartSeriesCapacitance &&
             d.startImpedanceMode <= kStartParallelInductance) &&
           d.startImpedanceMode != kStartFromTable;
}

void stepWorkingFrequency(Program& p, double direction) {
    auto& s = p.state;
    const int shownRow = s.panel.selectedRow;
    s.engine.recomputePending = 1;
    blankStatusCell(p);
    s.settings.workingFrequency = s.settings.workingFrequency + direction * s.settings.tuningStep / 100.0;
    printWorkingFrequency(p);
    applyWorkingFrequency(p);
    refreshShownReadout(p, shownRow);
    serviceEvents(p);
}

// Appends a pixel to the marked-point list and shows the count; false when the list is full.
bool recordMarkedPoint(Program& p, int xPx, int yPx) {
    if (!appendMarkedPoint(p.state.marks, p.platform, xPx, yPx)) return false;
    WholeNumberText count;
    printAt(p, kEntryRow, kSweepMarkedColumn, printedWholeNumber(p.state.marks.markedCount, count));
    return true;
}

// The emphasised pass: the twelve pixels of a cross around the output, each marked unless it
// already lies on a mark or on the network's drawing (colours 9 to 14).
void markCross(Program& p, int xPx, int yPx) {
    // Right, left, down, up: three pixels each, in this order.
    static constexpr std::array<int, 12> kDx = {1, 2, 3, -1, -2, -3, 0, 0, 0, 0, 0, 0};
    static constexpr std::array<int, 12> kDy = {0, 0, 0, 0, 0, 0, 1, 2, 3, -1, -2, -3};
    for (std::size_t k = 0; k < kDx.size(); ++k) {
        const int x = xPx + kDx[k], y = yPx + kDy[k];
        const int c = chartColourAt(p.screen, x, y);
        if (c >= 9 && c < 15) continue;
        if (recordMarkedPoint(p, x, y)) xorMarkDot(p.screen, p.state.pictures.markDot, p.state.marks, x, y);
    }
}

// Nothing when Esc cancels the prompt.
std::optional<double> askSweepValue(Program& p, const std::string& label, const char* prefix,
                                    const NumberField& field) {
    printAt(p, kTitleRow, kPanelColumn, label);
    printAt(p, kEntryRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
    printAt(p, kEntryRow, kPanelColumn, prefix);
    const InputResult typed = inputField(p, kEntryRow, kFieldAfter2Column, field);
    if (typed.cancelled) return std::nullopt;
    return typed.value;
}

// The increment, asked until it can sweep the band.
std::optional<double> askSweepIncrement(Program& p, double startMhz, double stopMhz) {
    for (;;) {
        const std::optional<double> incrementMhz =
            askSweepValue(p, p.state.messages.msgFreqStepPrompt, "f=", kMegahertzField);
        if (!incrementMhz ||
            checkSweepIncrement(startMhz, stopMhz, *incrementMhz) == SweepIncrement::accepted)
            return incrementMhz;
        p.platform.beep();
    }
}

// The four questions of a sweep; nothing when Esc cancels one of them.
struct SweepPlan {
    double startMhz, stopMhz, incrementMhz;
    int stepsPerMarker;
};
std::optional<SweepPlan> askSweepPlan(Program& p) {
    const auto& m = p.state.messages;
    const std::optional<double> startMhz = askSweepValue(p, m.msgStartFreqPrompt, "f=", kMegahertzField);
    if (!startMhz) return std::nullopt;
    const std::optional<double> stopMhz = askSweepValue(p, m.msgStopFreqPrompt, "f=", kMegahertzField);
    if (!stopMhz) return std::nullopt;
    const std::optional<double> incrementMhz = askSweepIncrement(p, *startMhz, *stopMhz);
    if (!incrementMhz) return std::nullopt;
    const std::optional<double> steps = askSweepValue(p, m.msgStepsPerMarker, "N=", kUnitlessField);
    if (!steps) return std::nullopt;
    // Every N-th pass draws a cross; N is a whole number of at least 1.
    return SweepPlan{*startMhz, *stopMhz, *incrementMhz, std::max(1, roundHalfEven(*steps))};
}

// applyWorkingFrequency for a start kept at every frequency, with the pass computed ahead: the
// network drawn from its picture, no element selected, the start's readout and the load range mark.
void drawPassAhead(Program& p, const SweepPass& pass, std::optional<LadderPicture>& onChart) {
    auto& s = p.state;
    const int count = s.design.elementCount;
    s.engine.computeFrom = 1;
    s.engine.computeTo = count;
    if (computeNetworkAhead(p, {1, count}, pass.ladder, pass.picture, onChart ? &*onChart : nullptr))
        onChart = pass.picture;
    else
        onChart.reset();
    deselectElement(p);
    s.panel.readout = pass.readout;
    markLoadRange(p);
}

}  // namespace

SweepIncrement checkSweepIncrement(double startMhz, double stopMhz, double incrementMhz) {
    // A step that leaves f0 where it is would sweep for ever: only ESC, typed ahead, could end it.
    if (incrementMhz == 0 || startMhz + incrementMhz == startMhz) return SweepIncrement::doesNotMove;
    // Negative when the increment points away from the stop (no pass); infinite when the band's
    // width overflows.
    const double steps = (stopMhz - startMhz) / incrementMhz;
    if (steps > kMaxSweepSteps) return SweepIncrement::tooManySteps;
    return SweepIncrement::accepted;
}

void applyWorkingFrequency(Program& p) {
    auto& s = p.state;
    bool asked = false;
    while (s.settings.workingFrequency == 0) {
        askWorkingFrequency(p);
        asked = true;
    }
    if (s.design.startImpedanceMode == kStartFromTable) {
        startFromTable(p);
    } else if (!startKeptAtEveryFrequency(s.design)) {
        startFromEntryValues(p);
    } else {
        // The start does not depend on f0; the elements do.
        computeFromStart(p);
        markLoadRange(p);
    }
    // The prompt is the F5 entry, which ends with its dispatch point.
    if (asked) serviceEvents(p);
}

void computeFromStart(Program& p) {
    auto& s = p.state;
    if (s.design.elementCount > 0) {
        s.engine.computeFrom = 1;
        s.engine.computeTo = s.design.elementCount;
        computeNetwork(p, {1, s.design.elementCount});
    }
    const Gamma start{s.engine.gammaTable[0][0], s.engine.gammaTable[0][1]};
    deselectElement(p);
    computeReadoutFor(p, start);
}

void enterWorkingFrequency(Program& p) {
    const int shownRow = p.state.panel.selectedRow;
    askWorkingFrequency(p);
    applyWorkingFrequency(p);
    refreshShownReadout(p, shownRow);
    serviceEvents(p);
}

void stepFrequencyUp(Program& p) {
    stepWorkingFrequency(p, +1);
}

void stepFrequencyDown(Program& p) {
    stepWorkingFrequency(p, -1);
}

void showBufferFull(Program& p) {
    showErrorNotice(p, 23, p.state.messages.msgBufferFull, 2);
}

void frequencySweep(Program& p) {
    frequencySweep(p, defaultTrialThreads());
}

void frequencySweep(Program& p, int threads) {
    auto& s = p.state;
    s.settings.pointsPerArc = 1;
    const double savedFreqMhz = s.settings.workingFrequency;
    const int shownRow = s.panel.selectedRow;
    savePanelBlock(p);
    clearPromptRows(p);

    const std::optional<SweepPlan> plan = askSweepPlan(p);
    if (!plan) {
        restorePanelBlock(p);
        s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
        serviceEvents(p);
        return;
    }
    const double startMhz = plan->startMhz, stopMhz = plan->stopMhz, incrementMhz = plan->incrementMhz;
    const int stepsPerMarker = plan->stepsPerMarker;

    printAt(p, kEntryRow, kPanelColumn, "     K=            ");
    printAt(p, kTitleRow, kPanelColumn, "      Sweep        ");
    showEscapeHint(p);
    s.marks.markedCount = 0;
    toggleCursorPixel(p.screen, p.state.panel);

    // With a start that stays where it is, every pass is computed alone from the design: the passes are
    // then computed ahead on worker threads, and each is only drawn here, with the same pixels, state
    // and readout as applyWorkingFrequency gives. A pass at 0 MHz would ask for f0: not ahead.
    std::vector<double> freqs;
    if (threads > 0 && startKeptAtEveryFrequency(s.design) && s.design.elementCount > 0)
        freqs = sweepFrequencies(startMhz, stopMhz, incrementMhz);
    const bool ahead = !freqs.empty() && std::find(freqs.begin(), freqs.end(), 0.0) == freqs.end();
    std::optional<SweepPasses> passes;
    if (ahead) passes.emplace(s, std::move(freqs), threads);
    std::optional<LadderPicture> onChart;  // the last pass's picture while the chart shows it

    int stepCounter = stepsPerMarker - 1;
    s.settings.workingFrequency = startMhz;
    for (int k = 0; ahead ? k < passes->size()
                          : (incrementMhz >= 0 ? s.settings.workingFrequency <= stopMhz
                                               : s.settings.workingFrequency >= stopMhz);
         ++k) {
        ++stepCounter;
        const SweepPass* pass = nullptr;
        if (ahead) {
            pass = &passes->pass(k);
            s.settings.workingFrequency = pass->freqMhz;
            printAt(p, kFrequencyRow, kPanelColumn, pass->freqText);
            drawPassAhead(p, *pass, onChart);
        } else {
            printWorkingFrequency(p);
            applyWorkingFrequency(p);
        }

        // The output pixel was just inverted by the drawing, so bit 3 reads set unless a mark lay
        // there; where earlier points of the network fell on the same pixel the inversions are
        // counted instead. With no element nothing was drawn and the pixel is read as it is.
        int xPx = 0, yPx = 0;
        const bool drawable = chartPixel(ChartPoint{s.marks.markX, s.marks.markY}, xPx, yPx);
        const bool unmarked = s.design.elementCount == 0 ? (chartColourAt(p.screen, xPx, yPx) & 8) != 0
                              : onChart
                                  ? unmarkedUnderPicture(p.screen, *onChart, s.design.elementCount, xPx, yPx)
                                  : unmarkedUnderTrajectory(p.screen, s.engine, s.settings.pointsPerArc,
                                                            s.design.elementCount, xPx, yPx);
        if (drawable && unmarked) {
            if (recordMarkedPoint(p, xPx, yPx)) markPoint(p);
            if (s.marks.markedCount >= kBufferFullCount) {
                showBufferFull(p);
                break;
            }
        }
        if (stepCounter == stepsPerMarker) {
            stepCounter = 0;
            if (drawable) markCross(p, xPx, yPx);
        }
        if (p.platform.pollKey() == std::string(1, kKeyEsc)) break;
        if (ahead) continue;
        // Far from 0 an increment can round away, at the start (refused above) or further on, or
        // after an f0 typed at the prompt of a pass at 0 MHz: the band cannot go on from there.
        const double nextMhz = s.settings.workingFrequency + incrementMhz;
        if (nextMhz == s.settings.workingFrequency) break;
        s.settings.workingFrequency = nextMhz;
    }
    passes.reset();

    clearEscapeHint(p);
    toggleCursorPixel(p.screen, p.state.panel);
    restorePanelBlock(p);
    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    s.settings.workingFrequency = savedFreqMhz;
    printWorkingFrequency(p);
    applyWorkingFrequency(p);
    refreshShownReadout(p, shownRow);
    serviceEvents(p);
}

void setPointsPerArc(Program& p) {
    auto& s = p.state;
    savePanelBlock(p);
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, s.messages.msgPointsPerArc);
        printAt(p, kEntryRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
        printAt(p, kEntryRow, kPanelColumn, "P=");
        const double points = inputField(p, kEntryRow, kFieldAfter2Column, kUnitlessField).value;
        if (points == 0) break;
        if (!(points >= 1 && points <= 100)) continue;
        s.settings.configuredPointsPerArc = points;
        s.settings.pointsPerArc = points;
        if (s.design.elementCount == 0) s.engine.drawnPointsPerArc = points;
        break;
    }
    restorePanelBlock(p);
    if (s.design.elementCount > 0) applyWorkingFrequency(p);
    serviceEvents(p);
}

}  // namespace vdx
