#include "commands/autotune.h"

#include <algorithm>
#include <string>

#include "commands/tuning.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "panel/tuning_step.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "view/engine.h"

namespace vdx {
namespace {

// Early in each pass the Q of the nodes is penalised, which keeps the search away from
// narrow-band solutions; the second half of the pass then matches on distance alone.
constexpr double kCoarseWeight = 1.0 / 7;
constexpr double kFineWeight = 1.0 / 3000;
constexpr int kUnweightedFromCycle = 15;
// From this pass on the step is 0.1 % (a tuningStep of 10), to settle on the match.
constexpr int kFinePass = 6;
constexpr int kFineStep = 10;
// With this few tunable elements there is no freedom left to trade for a lower Q.
constexpr int kMostTunableWithoutWeight = 2;

// A full computation of the network, and its cost against the current readout Γ (a selection made
// with F6 during the run moves the target until the next step cancels it).
double networkCost(Program& p) {
    const auto& s = p.state;
    computeNetwork(p, {1, s.engine.computeTo});
    return cost(s.engine.outputGamma, s.panel.readout.gamma, s.engine.qPenalty);
}

// One step up, else two down, else back up: the value then sits at (1 + s)^2 (1 - s)^2 of where
// it started, which is where the search goes on from. A tie keeps the steps down, never the step up.
void tryElementSteps(Program& p, int element) {
    const double before = networkCost(p);
    tuneValueUp(p, element);
    if (before > networkCost(p)) return;
    tuneValueDown(p, element);
    tuneValueDown(p, element);
    if (networkCost(p) <= before) return;
    tuneValueUp(p, element);
}

bool escWaiting(Program& p) {
    // Any other key typed meanwhile is dropped: the run owns the keyboard.
    return p.platform.pollKey() == std::string(1, kKeyEsc);
}

}  // namespace

double cost(Gamma outputGamma, Gamma target, double qPenalty) {
    const double dRe = outputGamma.re - target.re;
    const double dIm = outputGamma.im - target.im;
    return dRe * dRe + dIm * dIm + qPenalty;
}

void autotune(Program& p) {
    auto& s = p.state;
    refreshCursorReadout(p);
    savePanelBlock(p);
    clearPromptRows(p);
    showEscapeHint(p);
    printAt(p, kEntryRow, kPanelColumn, std::string(kPanelTextWidth, ' '));
    printAt(p, kTitleRow, kPanelColumn, s.messages.msgAutotuning);
    s.settings.pointsPerArc = 1;

    bool stopped = false;
    for (int pass = 1; pass <= kAutotunePasses && !stopped; ++pass) {
        s.engine.qWeight = kCoarseWeight;
        if (pass == kFinePass) {
            s.settings.tuningStep = kFineStep;
            s.engine.qWeight = kFineWeight;
        }
        for (int cycle = 1; cycle <= kAutotuneCyclesPerPass; ++cycle) {
            if (cycle == kUnweightedFromCycle) s.engine.qWeight = 0;
            if (s.engine.computeTo - s.design.excludedCount <= kMostTunableWithoutWeight)
                s.engine.qWeight = 0;
            s.engine.forceFullCompute = 1;
            // An element added by F8 meanwhile joins from the next cycle on.
            const int last = std::min(s.engine.computeTo, kMaxElements);
            for (int e = 1; e <= last; ++e)
                if (s.design.autotuneExcluded[static_cast<std::size_t>(e)] != 1) tryElementSteps(p, e);
            s.engine.forceFullCompute = 0;
            if (escWaiting(p)) {
                stopped = true;
                break;
            }
        }
    }

    s.engine.forceFullCompute = 0;
    s.engine.computeFrom = 1;
    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    s.settings.tuningStep = s.settings.savedTuningStep;
    clearEscapeHint(p);
    restorePanelBlock(p);
    // The last step may have changed a value after the last computation: the network and the panel
    // show the tuned design.
    if (s.engine.recomputePending == 1) {
        s.engine.recomputePending = 0;
        computeNetwork(p, pendingRange(s.engine));
    }
    refreshShownReadout(p, s.panel.selectedRow);
    serviceEvents(p);
}

}  // namespace vdx
