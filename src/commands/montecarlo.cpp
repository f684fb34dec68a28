#include "commands/montecarlo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "commands/frequency.h"
#include "commands/random.h"
#include "commands/trial_ladders.h"
#include "design/kept_tolerances.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "panel/tuning_step.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "rf/element_kinds.h"
#include "rf/standard_values.h"
#include "rf/tolerance_use.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

constexpr double kMaxTrials = 99999;
constexpr char kPlusMinus = static_cast<char>(241);

// Percentages by ToleranceSlot.
using Tolerances = std::array<double, kToleranceSlotCount>;

const std::string kBlankRow(19, ' ');
static_assert(std::tuple_size_v<decltype(MonteCarloState::lastTolerancesPercent)> == kToleranceSlotCount);

// A tolerance prompt's field ends before the last value, shown at the right of its row.
constexpr int kToleranceFieldLimit = kToleranceDefaultColumn - 1;

// "(5)": the last value in the cells from kToleranceDefaultColumn to the panel's edge.
std::string toleranceDefaultText(double percent) {
    constexpr std::size_t kCells = kTextColumns - kToleranceDefaultColumn + 1;
    std::string number = freeFormat(percent);
    number.erase(0, number.find_first_not_of(' '));
    const std::string text = "(" + number + ")";
    return text.size() <= kCells ? text : text.substr(0, kCells - 1) + ")";
}

// The field of a tolerance behind its label, with the last value offered: Enter on an empty field
// keeps it. Nothing when Esc cancels.
std::optional<double> askPercent(Program& p, const std::string& label, const std::string& prefix,
                                 int fieldColumn, double lastPercent) {
    printAt(p, kTitleRow, kPanelColumn, label);
    printAt(p, kEntryRow, kPanelColumn, kBlankRow);
    printAt(p, kEntryRow, kPanelColumn, prefix);
    if (lastPercent != 0) printAt(p, kEntryRow, kToleranceDefaultColumn, toleranceDefaultText(lastPercent));
    const int rightLimit = p.state.panel.inputRightLimit;
    p.state.panel.inputRightLimit = kToleranceFieldLimit;
    const InputResult typed = inputField(p, kEntryRow, fieldColumn, kUnitlessField);
    p.state.panel.inputRightLimit = rightLimit;
    if (typed.cancelled) return std::nullopt;
    return typed.text.empty() ? lastPercent : typed.value;
}

// All but the C tolerance must lie in 0..100 %; a value outside beeps and asks again. The C
// tolerance is taken as typed: above 100 % a capacitance may turn negative.
std::optional<double> askTolerance(Program& p, const ToleranceQuestion& q, double lastPercent) {
    const std::string& label = p.state.messages.*q.label;
    if (!q.rangeChecked) return askPercent(p, label, "%=", kFieldAfter2Column, lastPercent);
    for (;;) {
        const std::optional<double> percent =
            askPercent(p, label, std::string(1, kPlusMinus) + "%=" + std::string(16, ' '), kFieldAfter3Column,
                       lastPercent);
        if (!percent || (*percent >= 0 && *percent <= 100)) return percent;
        p.platform.beep();
    }
}

// The tolerances in percent: asked for the kinds among elements 1..count, the others kept from the
// last run. Nothing when Esc cancels a question.
std::optional<Tolerances> askTolerances(Program& p, int count) {
    const ProgramState& s = p.state;
    // The design's own from its last run (kept with it in its file), else this session's last.
    Tolerances percent = keptTolerances(s.design.extensions).value_or(s.monteCarlo.lastTolerancesPercent);
    for (const ToleranceQuestion& q : kToleranceQuestions) {
        const auto slot = static_cast<std::size_t>(q.slot);
        if (!tolerancesInUse(s.design.elementTable, count)[slot]) continue;
        const std::optional<double> typed = askTolerance(p, q, percent[slot]);
        if (!typed) return std::nullopt;
        percent[slot] = *typed;
    }
    return percent;
}

// Nothing when Esc cancels. The Esc hint goes up on row 24 with the prompt.
std::optional<double> askTrialCount(Program& p) {
    printAt(p, kTitleRow, kPanelColumn, "    MonteCarlo     ");
    printAt(p, kEntryRow, kPanelColumn, kBlankRow);
    printAt(p, kEntryRow, kPanelColumn, "N=");
    showEscapeHint(p);
    const InputResult typed = inputField(p, kEntryRow, kFieldAfter2Column, kUnitlessField);
    if (typed.cancelled) return std::nullopt;
    double trials = typed.value;
    if (trials < 0) {
        p.platform.beep();
        trials = 0;
    }
    if (trials > kMaxTrials) {
        p.platform.beep();
        trials = kMaxTrials;
    }
    return trials;
}

double toleranceOf(ToleranceSlot slot, const Tolerances& t) {
    return slot == ToleranceSlot::none ? 0 : t[static_cast<std::size_t>(slot)] / 100;
}

// Tolerance of an element's main value; kinds the engine does not know keep their value.
double mainTolerance(double kind, const Tolerances& t) {
    const ElementKind* k = elementKindOfCode(kind);
    return k == nullptr ? 0 : toleranceOf(k->valueTolerance, t);
}

// Whether a trial varies the element's second value (X of a Z, Zt of a line) too, and by how much.
bool secondValueVaries(double kind) {
    const ElementKind* k = elementKindOfCode(kind);
    return k != nullptr && k->secondTolerance != ToleranceSlot::none;
}
double secondTolerance(double kind, const Tolerances& t) {
    const ElementKind* k = elementKindOfCode(kind);
    return k == nullptr ? 0 : toleranceOf(k->secondTolerance, t);
}

// The run's nominal elements with their tolerances, for the trials computed ahead.
TrialPlan trialPlan(const ProgramState& s, std::span<const Element> nominal, const Tolerances& t,
                    double trials) {
    TrialPlan plan;
    plan.nominal = nominal;
    const int count = static_cast<int>(nominal.size());
    for (std::size_t i = 0; i < plan.nominal.size(); ++i) {
        const double kind = plan.nominal[i].kind;
        plan.mainTolerance[i] = mainTolerance(kind, t);
        plan.secondVaries[i] = secondValueVaries(kind);
        plan.secondTolerance[i] = secondTolerance(kind, t);
    }
    plan.start = storedStartGamma(s.engine);
    plan.context = {s.settings.referenceImpedance, s.settings.workingFrequency, s.settings.lightSpeed};
    plan.qWeight = s.engine.qWeight;
    plan.stateBefore = s.monteCarlo.randomState;
    // Trials 1, 2, ... up to the count typed (at most kMaxTrials); a NaN count runs none.
    plan.trials = count > 0 && trials >= 1 ? static_cast<int>(trials) : 0;
    return plan;
}

// Trial k's values into the element table (only the value and the second value vary), and the
// generator where its draws left it.
void takeTrial(ProgramState& s, const TrialLadders& ladders, const TrialOutcome& t, int count, int k) {
    for (int i = 1; i <= count; ++i) {
        Element& e = s.design.elementTable[static_cast<std::size_t>(i)];
        e.value = t.value[static_cast<std::size_t>(i - 1)];
        e.ztx = t.ztx[static_cast<std::size_t>(i - 1)];
    }
    s.monteCarlo.randomState = ladders.stateAfter(k);
}

void computeWholeNetwork(Program& p, int count) {
    if (count < 1) return;
    p.state.engine.computeFrom = 1;
    p.state.engine.computeTo = count;
    computeNetwork(p, {1, count});
}

// Marks the trial's end point unless its pixel carries a mark already; a point off the chart is
// recorded, but nothing is drawn there. False when the list is full.
// The picture, when the chart shows it, tells what lies on the pixel without the arc store.
bool recordEndPoint(Program& p, int count, const LadderPicture* shown) {
    auto& s = p.state;
    int xPx = 0, yPx = 0;
    if (!chartPixel(ChartPoint{s.marks.markX, s.marks.markY}, xPx, yPx)) return true;
    const bool unmarked = shown != nullptr
                              ? unmarkedUnderPicture(p.screen, *shown, count, xPx, yPx)
                              : unmarkedUnderTrajectory(p.screen, p.state.engine,
                                                        p.state.settings.pointsPerArc, count, xPx, yPx);
    if (!unmarked) return true;
    if (!appendMarkedPoint(p.state.marks, p.platform, xPx, yPx)) return false;
    markPoint(p);
    if (s.marks.markedCount < kBufferFullCount) return true;
    showBufferFull(p);
    return false;
}

}  // namespace

void monteCarloRun(Program& p) {
    monteCarloRun(p, defaultTrialThreads());
}

void monteCarloRun(Program& p, int threads) {
    auto& s = p.state;
    s.settings.pointsPerArc = 1;
    const int count = std::clamp(s.design.elementCount, 0, kMaxElements);
    std::copy_n(s.design.elementTable.begin() + 1, count, s.monteCarlo.monteCarloCopy.begin() + 1);
    savePanelBlock(p);
    clearPromptRows(p);

    const std::optional<Tolerances> tolerances = askTolerances(p, count);
    const std::optional<double> trials = tolerances ? askTrialCount(p) : std::nullopt;
    if (!trials) {
        // Esc: nothing has changed but the panel and the points per arc.
        if (tolerances) clearEscapeHint(p);
        restorePanelBlock(p);
        s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
        serviceEvents(p);
        return;
    }
    s.monteCarlo.lastTolerancesPercent = *tolerances;
    keepTolerances(s.design.extensions, *tolerances);

    printAt(p, kEntryRow, kPanelColumn, "N=       K=        ");
    s.marks.markedCount = 0;
    toggleCursorPixel(p.screen, p.state.panel);

    // Without elements nothing varies and there is no end point: no trial runs.
    // With standard values on, an L or C is bought at its standard value and varies around that.
    std::array<Element, kMaxElements> nominal{};
    for (int i = 0; i < count; ++i)
        nominal[static_cast<std::size_t>(i)] = snapToStandard(
            s.monteCarlo.monteCarloCopy[static_cast<std::size_t>(i + 1)], s.settings.standardSeries);
    const TrialPlan plan =
        trialPlan(s, std::span(nominal).first(static_cast<std::size_t>(count)), *tolerances, *trials);
    TrialLadders ladders(plan, threads);
    int shownCount = -1;
    WholeNumberText trialText, countText;
    // The last trial's picture while the chart shows it: the pixels the next trial erases.
    std::optional<LadderPicture> onChart;
    for (int k = 0; k < plan.trials; ++k) {
        // The trial number changes every trial (the raster redraws only its changed cells); K only
        // when a mark was added.
        printAt(p, kEntryRow, kMonteCarloTrialColumn, printedWholeNumber(k + 1LL, trialText));
        if (s.marks.markedCount != shownCount) {
            shownCount = s.marks.markedCount;
            printAt(p, kEntryRow, kMonteCarloMarkedColumn, printedWholeNumber(shownCount + 1, countText));
        }
        const TrialOutcome& trial = ladders.trial(k);
        takeTrial(s, ladders, trial, count, k);
        s.engine.computeFrom = 1;
        s.engine.computeTo = count;
        const bool shown =
            computeNetworkAhead(p, {1, count}, trial.ladder, trial.picture, onChart ? &*onChart : nullptr);
        if (shown)
            onChart = trial.picture;
        else
            onChart.reset();
        if (!recordEndPoint(p, count, shown ? &trial.picture : nullptr)) break;
        if (p.platform.keyWaiting() && p.platform.keys().poll() == std::string_view(&kKeyEsc, 1)) break;
    }

    clearEscapeHint(p);
    toggleCursorPixel(p.screen, p.state.panel);
    restorePanelBlock(p);
    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    std::copy_n(s.monteCarlo.monteCarloCopy.begin() + 1, count, s.design.elementTable.begin() + 1);
    computeWholeNetwork(p, count);
    // The panel shows the nominal design again, not its last trial.
    refreshShownReadout(p, s.panel.selectedRow);
    serviceEvents(p);
}

void toggleMarks(Program& p) {
    auto& s = p.state;
    const int count = std::clamp(s.marks.markedCount, 0, kMarkedPointPlaces);
    for (int k = 0; k < count; ++k) {
        const auto& entry = s.marks.markedPoints[static_cast<std::size_t>(k)];
        // Entries off the chart were recorded but never drawn.
        if (!insideChartViewport(entry[0], entry[1])) continue;
        toggleMarkBits(p.screen, entry[0], entry[1]);
        flipMarkParity(p.state.marks, entry[0], entry[1]);
    }
    serviceEvents(p);
}

}  // namespace vdx
