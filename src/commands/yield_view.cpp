#include "commands/yield_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/montecarlo.h"
#include "commands/trial_curves.h"
#include "design/band_requirement.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "panel/panel.h"
#include "view/band_limit.h"
#include "view/band_plot.h"
#include "view/yield_histogram.h"

namespace vdx {
namespace {

constexpr int kPassColour = 10, kFailColour = 12, kLimitColour = 13, kCurveColour = 8, kTextColour = 15;
constexpr int kCaptionRow = 24;  // under the plot, as the band view's frequency labels

struct RunRecord {
    YieldSummary summary;
    std::vector<double> worstSwrs;
    std::vector<std::array<double, kBandColumns>> lossDb;  // of the first kTrialCurvesShown trials
};

std::string percentText(double share) {
    char text[24];
    std::snprintf(text, sizeof text, "%.2f", 100 * share);
    return text;
}

std::string swrText(double swr) {
    if (!std::isfinite(swr)) return "inf";
    char text[24];
    std::snprintf(text, sizeof text, "%.3f", swr);
    return text;
}

void drawFrame(Program& p) {
    p.screen.box(kBandPlotLeft - 1, kBandPlotTop - 1, kBandPlotLeft + kBandColumns, kBandPlotBottom + 1,
                 kFrameColour);
}

void drawHistogram(Program& p, const RunRecord& run, double swrLimit) {
    const YieldHistogram h = yieldHistogram(run.worstSwrs, swrLimit);
    constexpr int kBinWidth = kBandColumns / kHistogramBins;
    for (int bin = 0; bin < kHistogramBins; ++bin) {
        const int height = histogramBarHeight(h.counts[static_cast<std::size_t>(bin)], h.largest);
        if (height == 0) continue;
        const int x0 = kBandPlotLeft + bin * kBinWidth;
        // A bar wholly below the limit passes.
        const bool passes = (bin + 1) * kBinWidth - 1 < h.limitColumn;
        for (int x = x0; x < x0 + kBinWidth - 1; ++x)
            p.screen.line(x, kBandPlotBottom - height + 1, x, kBandPlotBottom,
                          passes ? kPassColour : kFailColour);
    }
    const int x = kBandPlotLeft + h.limitColumn;
    p.screen.line(x, kBandPlotTop, x, kBandPlotBottom, kLimitColour);
    p.screen.writeText(kCaptionRow, kFirstLabelColumn, "SWR 1", kTextColour);
    const std::string top = swrText(h.swrTop);
    p.screen.writeText(kCaptionRow, kLastLabelColumn - static_cast<int>(top.size()) + 1, top, kTextColour);
    p.screen.writeText(kCaptionRow, labelTextColumn(x, 5), "limit", kLimitColour);
}

void drawCurves(Program& p, const RunRecord& run, double swrLimit) {
    for (const auto& curve : run.lossDb) {
        int previous = bandPlotRow(curve[0]);
        for (int i = 0; i < kBandColumns; ++i) {
            const int row = bandPlotRow(curve[static_cast<std::size_t>(i)]);
            const ColumnRun r = i == 0 ? ColumnRun{row, row} : curveColumnRun(previous, row);
            p.screen.line(kBandPlotLeft + i, r.top, kBandPlotLeft + i, r.bottom, kCurveColour);
            previous = row;
        }
    }
    const int y = swrLimitPlotRow(swrLimit);
    p.screen.line(kBandPlotLeft, y, kBandPlotLeft + kBandColumns - 1, y, kLimitColour);
}

void drawPage(Program& p, const RunRecord& run, double swrLimit, bool curves) {
    p.screen.clearViewport();
    drawFrame(p);
    if (curves)
        drawCurves(p, run, swrLimit);
    else
        drawHistogram(p, run, swrLimit);
    char caption[80];
    std::snprintf(caption, sizeof caption, "worst SWR %s  RL(f0) %.2f dB sd %.2f  C: %s",
                  swrText(run.summary.worstSwr).c_str(), run.summary.lossMeanDb, run.summary.lossStdDb,
                  curves ? "histogram" : "curves");
    p.screen.writeText(2, kFirstLabelColumn, caption, kTextColour);
}

}  // namespace

void showRunYield(Program& p, std::uint64_t stateBefore, std::uint64_t stateAfter,
                  const TolerancePercents& tolerances) {
    auto& s = p.state;
    const std::optional<BandRequirement> requirement = bandRequirementOf(s.design.extensions);
    if (!requirement) return;
    const std::optional<long long> trials = trialsBetween(stateBefore, stateAfter, drawsPerTrial(s.design));
    if (!trials || *trials == 0) return;

    RunRecord run;
    const YieldRequest request{*requirement, tolerances, *trials, stateBefore};
    run.summary =
        bandYield(s.design, s.settings, storedStartGamma(s.engine), request, [&run](const YieldTrial& t) {
            run.worstSwrs.push_back(t.worstSwr);
            if (run.lossDb.size() >= kTrialCurvesShown) return;
            run.lossDb.push_back(trialLossCurve(t));
        });

    const Image panel = capturePanelBlock(p);
    setFullViewport(p);
    saveChartArea(p);
    setChartViewport(p);
    bool curves = false;
    drawPage(p, run, requirement->swrMax, curves);
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, "yield " + percentText(run.summary.yield) + " %");
    printAt(p, kEntryRow, kPanelColumn,
            "95% " + percentText(run.summary.low95) + "-" + percentText(run.summary.high95));
    while (p.platform.readKey() == "C") {
        curves = !curves;
        drawPage(p, run, requirement->swrMax, curves);
    }
    setFullViewport(p);
    restoreChartArea(p);
    putPanelBlock(p, panel);
}

void monteCarloWithYield(Program& p) {
    auto& s = p.state;
    const std::uint64_t before = s.monteCarlo.randomState;
    monteCarloRun(p);
    if (s.monteCarlo.randomState == before || !bandRequirementOf(s.design.extensions)) return;
    s.monteCarlo.lastRunFrom = before;
    s.monteCarlo.lastRunTo = s.monteCarlo.randomState;
    // The run kept its tolerances with the design (montecarlo.tolerances), so that --yield on the saved
    // design counts the same trials.
    showRunYield(p, before, s.monteCarlo.randomState, s.monteCarlo.lastTolerancesPercent);
}

}  // namespace vdx
