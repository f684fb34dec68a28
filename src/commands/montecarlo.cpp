#include "commands/montecarlo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/frequency.h"
#include "commands/random.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "rf/element_kinds.h"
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

// Fractions (percent / 100) by ToleranceSlot, asked afresh for every run.
using Tolerances = std::array<double, kToleranceSlotCount>;

const std::string kBlankRow(19, ' ');

// All but the C tolerance must lie in 0..100 %; a value outside beeps and asks again.
double askTolerance(Program& p, const std::string& label) {
    for (;;) {
        printAt(p, kTitleRow, kPanelColumn, label);
        printAt(p, kEntryRow, kPanelColumn, kBlankRow);
        printAt(p, kEntryRow, kPanelColumn, std::string(1, kPlusMinus) + "%=" + std::string(16, ' '));
        const double percent = inputField(p, kEntryRow, kFieldAfter3Column, kUnitlessField).value;
        if (percent >= 0 && percent <= 100) return percent / 100;
        p.platform.beep();
    }
}

// The C tolerance is taken as typed: above 100 % a capacitance may turn negative.
double askUncheckedTolerance(Program& p, const std::string& label) {
    printAt(p, kTitleRow, kPanelColumn, label);
    printAt(p, kEntryRow, kPanelColumn, kBlankRow);
    printAt(p, kEntryRow, kPanelColumn, "%=");
    return inputField(p, kEntryRow, kFieldAfter2Column, kUnitlessField).value / 100;
}

Tolerances askTolerances(Program& p) {
    const auto& m = p.state.messages;
    Tolerances t{};
    for (const ToleranceQuestion& q : kToleranceQuestions)
        t[static_cast<std::size_t>(q.slot)] =
            q.rangeChecked ? askTolerance(p, m.*q.label) : askUncheckedTolerance(p, m.*q.label);
    return t;
}

double askTrialCount(Program& p) {
    printAt(p, kTitleRow, kPanelColumn, "    MonteCarlo     ");
    printAt(p, kEntryRow, kPanelColumn, kBlankRow);
    printAt(p, kEntryRow, kPanelColumn, "N=");
    printAt(p, kEscapeHintRow, kPanelColumn, p.state.messages.msgPressEscToQuit);
    double trials = inputField(p, kEntryRow, kFieldAfter2Column, kUnitlessField).value;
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
    return slot == ToleranceSlot::none ? 0 : t[static_cast<std::size_t>(slot)];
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

// Trials whose random factors are drawn ahead at once, and how many of them have their ladders
// computed ahead together (the drawing and the marks then follow trial by trial, in order).
constexpr int kTrialsDrawnAhead = 512;
constexpr int kLaddersAhead = 16;

// The factors of the next trials, drawn in element order, the main value before the second
// parameter, and the generator's state after each trial so that the run leaves it exactly where
// the last trial it made left it.
class TrialDraws {
  public:
    TrialDraws(const ProgramState& s, int count, const Tolerances& t)
        : variants_(kLaddersAhead, s.design.elementTable), ladders_(kLaddersAhead) {
        for (int i = 1; i <= count; ++i) {
            const double kind = s.monteCarlo.monteCarloCopy[static_cast<std::size_t>(i)].kind;
            tolerances_.push_back(mainTolerance(kind, t));
            if (secondValueVaries(kind)) tolerances_.push_back(secondTolerance(kind, t));
        }
        factors_.resize(tolerances_.size() * kTrialsDrawnAhead);
        statesAfter_.resize(kTrialsDrawnAhead);
    }
    void drawAhead(std::uint64_t state, int trials) {
        auto factor = factors_.begin();
        for (int k = 0; k < trials; ++k) {
            for (const double tolerance : tolerances_)
                *factor++ = toleranceFactor(nextUniform(state), tolerance);
            statesAfter_[static_cast<std::size_t>(k)] = state;
        }
        drawn_ = trials;
        laddersFrom_ = laddersTo_ = 0;
    }
    // Trial k of the block (0-based): its values into the element table, and its ladder computed
    // ahead for computeNetwork.
    const LadderOutputs& scatter(ProgramState& s, int count, int k) {
        if (k >= laddersTo_) computeAhead(s, count, k);
        const auto& variant = variants_[static_cast<std::size_t>(k - laddersFrom_)];
        std::copy_n(variant.begin() + 1, count, s.design.elementTable.begin() + 1);
        s.monteCarlo.randomState = statesAfter_[static_cast<std::size_t>(k)];
        return ladders_[static_cast<std::size_t>(k - laddersFrom_)];
    }

  private:
    void computeAhead(const ProgramState& s, int count, int from) {
        laddersFrom_ = from;
        laddersTo_ = std::min(drawn_, from + kLaddersAhead);
        const auto n = static_cast<std::size_t>(laddersTo_ - laddersFrom_);
        auto factor = factors_.begin() + static_cast<std::ptrdiff_t>(from * tolerances_.size());
        for (std::size_t v = 0; v < n; ++v) {
            for (int i = 1; i <= count; ++i) {
                const Element& nominal = s.monteCarlo.monteCarloCopy[static_cast<std::size_t>(i)];
                Element& e = variants_[v][static_cast<std::size_t>(i)];
                e = nominal;
                e.value = nominal.value * *factor++;
                if (secondValueVaries(nominal.kind)) e.ztx = nominal.ztx * *factor++;
            }
        }
        computeLadders(s, std::span(variants_).first(n), count, std::span(ladders_).first(n));
    }

    std::vector<double> tolerances_;
    std::vector<double> factors_;
    std::vector<std::uint64_t> statesAfter_;
    std::vector<std::array<Element, kElementRows>> variants_;
    std::vector<LadderOutputs> ladders_;
    int drawn_ = 0, laddersFrom_ = 0, laddersTo_ = 0;
};

void computeWholeNetwork(Program& p, int count) {
    if (count < 1) return;
    p.state.engine.computeFrom = 1;
    p.state.engine.computeTo = count;
    computeNetwork(p);
}

// Marks the trial's end point unless its pixel carries a mark already; a point off the chart is
// recorded, but nothing is drawn there. False when the list is full.
bool recordEndPoint(Program& p, int count) {
    auto& s = p.state;
    int xPx = 0, yPx = 0;
    if (!chartPixel(ChartPoint{s.marks.markX, s.marks.markY}, xPx, yPx)) return true;
    if (!unmarkedUnderTrajectory(p, count, xPx, yPx)) return true;
    if (!appendMarkedPoint(p, xPx, yPx)) return false;
    markPoint(p);
    if (s.marks.markedCount < kBufferFullCount) return true;
    showBufferFull(p);
    return false;
}

}  // namespace

double toleranceFactor(double r, double tolerance) {
    return 1 + 2 * (r - 0.5) * tolerance;
}

void monteCarloRun(Program& p) {
    auto& s = p.state;
    s.settings.pointsPerArc = 1;
    const int count = std::clamp(s.design.elementCount, 0, kMaxElements);
    std::copy_n(s.design.elementTable.begin() + 1, count, s.monteCarlo.monteCarloCopy.begin() + 1);
    savePanelBlock(p);
    clearPromptRows(p);

    const Tolerances tolerances = askTolerances(p);
    const double trials = askTrialCount(p);

    printAt(p, kEntryRow, kPanelColumn, "N=       K=        ");
    s.marks.markedCount = 0;
    toggleCursorPixel(p);

    TrialDraws draws(s, count, tolerances);
    int drawn = 0, next = 0;
    int shownCount = -1;
    WholeNumberText trialText, countText;
    // Without elements nothing varies and there is no end point: no trial runs.
    for (double trial = 1; count > 0 && trial <= trials; ++trial) {
        if (next == drawn) {
            drawn = static_cast<int>(std::min<double>(kTrialsDrawnAhead, trials - trial + 1));
            next = 0;
            draws.drawAhead(s.monteCarlo.randomState, drawn);
        }
        // The trial number changes every trial (the raster redraws only its changed cells); K only
        // when a mark was added.
        printAt(p, kEntryRow, kMonteCarloTrialColumn,
                printedWholeNumber(static_cast<long long>(trial), trialText));
        if (s.marks.markedCount != shownCount) {
            shownCount = s.marks.markedCount;
            printAt(p, kEntryRow, kMonteCarloMarkedColumn, printedWholeNumber(shownCount + 1, countText));
        }
        const LadderOutputs& ahead = draws.scatter(s, count, next++);
        s.engine.computeFrom = 1;
        s.engine.computeTo = count;
        computeNetworkAhead(p, ahead);
        if (!recordEndPoint(p, count)) break;
        if (p.platform.keyWaiting() && p.platform.keys().poll() == std::string_view(&kKeyEsc, 1)) break;
    }

    printAt(p, kEscapeHintRow, kPanelColumn, kBlankRow);
    toggleCursorPixel(p);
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
