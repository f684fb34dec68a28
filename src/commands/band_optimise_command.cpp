#include "commands/band_optimise_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/band_requirement.h"
#include "design/band_response.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/cursor_readout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "panel/tuning_step.h"
#include "platform/keys.h"
#include "rf/band_optimiser.h"
#include "rf/element_kinds.h"
#include "view/band_plot.h"
#include "view/engine.h"

namespace vdx {
namespace {

constexpr double kRedrawSeconds = 0.1;  // the arcs of the best design at most ten times a second

// "2.314" in the panel's few cells; an SWR beyond any number "inf".
std::string swrText(double swr) {
    if (!std::isfinite(swr) || swr >= 1e6) return "inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", swr);
    return text;
}

std::string padded(std::string text) {
    text.resize(static_cast<std::size_t>(kPanelTextWidth), ' ');
    return text;
}

void drawDesign(Program& p, int count) {
    p.state.engine.computeFrom = 1;
    p.state.engine.computeTo = count;
    computeNetwork(p, {1, count});
}

void setValues(Design& design, std::span<const double> values) {
    for (std::size_t i = 0; i < values.size(); ++i) design.elementTable[i + 1].value = values[i];
}

}  // namespace

void bandOptimiseCommand(Program& p) {
    auto& s = p.state;
    const std::optional<BandRequirement> requirement = bandRequirementOf(s.design.extensions);
    const int count = std::clamp(s.design.elementCount, 0, kMaxElements);
    if (!requirement || count == 0 || !nodeDrawn(s.engine, 0)) {
        p.platform.beep();
        return;
    }
    const std::span<const Element> elements =
        std::span<const Element>(s.design.elementTable).subspan(1, static_cast<std::size_t>(count));
    const std::vector<double> freqs = bandFrequencies(requirement->f1Mhz, requirement->f2Mhz, kBandColumns);
    std::vector<Gamma> starts;
    for (const double f : freqs)
        starts.push_back(startGammaAt(s.design, s.settings, storedStartGamma(s.engine), f));
    BandLadder ladder(elements, s.settings.referenceImpedance, s.settings.lightSpeed, freqs, starts);

    std::vector<double> values, seconds;
    std::array<bool, kMaxElements> free{}, standard{};
    for (int i = 0; i < count; ++i) {
        const Element& e = elements[static_cast<std::size_t>(i)];
        const ElementKind* kind = elementKindOfCode(e.kind);
        values.push_back(e.value);
        seconds.push_back(e.ztx);
        free[static_cast<std::size_t>(i)] =
            kind != nullptr && s.design.autotuneExcluded[static_cast<std::size_t>(i + 1)] == 0;
        standard[static_cast<std::size_t>(i)] = kind != nullptr && (kind->formula == KindFormula::inductor ||
                                                                    kind->formula == KindFormula::capacitor);
    }

    savePanelBlock(p);
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, s.messages.msgBandOptimising);
    showEscapeHint(p);
    s.settings.pointsPerArc = 1;
    double drawnAt = p.platform.now();
    const BandOptimiserWatch watch = [&](const BandOptimiserProgress& progress) {
        printAt(p, kEntryRow, kPanelColumn,
                padded(std::to_string(progress.evaluations) +
                       " SWR=" + swrText(swrOfReflection(progress.bestWorst))));
        if (p.platform.now() - drawnAt >= kRedrawSeconds) {
            setValues(s.design, progress.bestValues);
            drawDesign(p, count);
            drawnAt = p.platform.now();
        }
        return !(p.platform.keyWaiting() && p.platform.keys().poll() == std::string_view(&kKeyEsc, 1));
    };
    const BandOptimiserResult result =
        optimiseBand(ladder,
                     {values, seconds, std::span(free).first(values.size()),
                      std::span(standard).first(values.size()), s.settings.standardSeries},
                     watch);

    setValues(s.design, result.values);
    s.settings.pointsPerArc = s.settings.configuredPointsPerArc;
    drawDesign(p, count);
    for (int i = 1; i <= count; ++i) showElementRow(p, i);
    refreshShownReadout(p, s.panel.selectedRow);
    clearEscapeHint(p);
    const double after = swrOfReflection(result.bestWorst);
    printAt(p, kTitleRow, kPanelColumn,
            padded("SWR " + swrText(swrOfReflection(result.startWorst)) + "->" + swrText(after)));
    printAt(p, kEntryRow, kPanelColumn,
            after < requirement->swrMax ? s.messages.msgSpecMet : s.messages.msgSpecNotMet);
    p.platform.readKey();
    restorePanelBlock(p);
}

}  // namespace vdx
