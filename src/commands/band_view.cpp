#include "commands/band_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/trial_curves.h"
#include "design/band_loss.h"
#include "design/band_requirement.h"
#include "design/band_response.h"
#include "design/load_reference.h"
#include "design/start_values.h"
#include "layout/panel_layout.h"
#include "output/hardcopy.h"
#include "panel/loss_readout.h"
#include "panel/panel.h"
#include "rf/target_match.h"
#include "text/number_entry.h"
#include "text/number_format.h"
#include "view/band_edges.h"
#include "view/band_limit.h"
#include "view/band_plot.h"

namespace vdx {
namespace {

constexpr int kGridColour = 8;
constexpr int kSwr2Colour = 12;
constexpr int kWorkingFrequencyColour = 10;
constexpr int kCurveColour = 15;
constexpr int kBeyondLoadColour = 7;  // the curve where the start is a load's end value, not its data
constexpr int kLabelColour = 15;
constexpr int kDashLength = 4;  // pixels on, then as many off
constexpr int kDecibelColumn = 4;
constexpr int kFrequencyLabelRow = 24;  // under the frame
// "vs Zt=..." above the frame, ending at its right edge.
constexpr int kTargetLabelLastColumn = 58;
constexpr int kRequirementColour = 13;

struct Band {
    double f1Mhz = 0, f2Mhz = 0;
};

// A band needs positive frequencies rising from f1 to f2.
bool usableBand(const Band& b) {
    return b.f1Mhz > 0 && b.f2Mhz > b.f1Mhz && std::isfinite(b.f2Mhz);
}

// No band when Esc cancels either prompt.
std::optional<Band> askBand(Program& p) {
    const double f0 = p.state.settings.workingFrequency;
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "f1(MHz)=");
        Band b;
        const InputResult f1 = inputField(p, kTitleRow, kFieldAfter8Column, kMegahertzField);
        if (f1.cancelled) return std::nullopt;
        b.f1Mhz = f1.value;
        if (b.f1Mhz == 0) {
            b = Band{f0 / 2, 3 * f0 / 2};
        } else {
            printAt(p, kEntryRow, kPanelColumn, "f2(MHz)=");
            const InputResult f2 = inputField(p, kEntryRow, kFieldAfter8Column, kMegahertzField);
            if (f2.cancelled) return std::nullopt;
            b.f2Mhz = f2.value;
        }
        if (usableBand(b)) return b;
        p.platform.beep();
    }
}

// Text cell of a chart-viewport pixel row (the viewport starts at screen pixel 1).
constexpr int textRowOf(int chartY) {
    return (chartY + 1) / kCellHeight + 1;
}

constexpr int kDecibelLabelRow = textRowOf(kBandPlotTop - kCellHeight);  // above the frame
static_assert(kLabelCellWidth == kCellWidth, "the labels are laid out in the raster's text cells");

void drawAxes(Program& p, const Band& band) {
    auto& screen = p.screen;
    const int right = kBandPlotLeft + kBandColumns - 1;
    for (int db = 10; db <= 40; db += 10) {
        const int y = bandPlotRow(db);
        screen.line(kBandPlotLeft, y, right, y, kGridColour);
        screen.writeText(textRowOf(y), kDecibelColumn, std::to_string(db), kLabelColour);
    }
    screen.writeText(kDecibelLabelRow, kDecibelColumn, "dB", kLabelColour);
    const int swr2 = bandPlotRow(kSwr2ReturnLossDb);
    for (int x = kBandPlotLeft; x <= right; ++x)
        if ((x - kBandPlotLeft) / kDashLength % 2 == 0) screen.setPixel(x, swr2, kSwr2Colour);
    for (const AxisLabel& label : frequencyAxisLabels(band.f1Mhz, band.f2Mhz))
        screen.writeText(kFrequencyLabelRow, label.textColumn, label.text, kLabelColour);
    // Just outside the plot area, so that no point of the curve hides under it.
    screen.box(kBandPlotLeft - 1, kBandPlotTop - 1, right + 1, kBandPlotBottom + 1, kFrameColour);
}

// The f0 line, labelled above the frame with f0 as the panel's number format writes it, clear of "dB".
void drawWorkingFrequency(Program& p, const Band& band) {
    const double f0 = p.state.settings.workingFrequency;
    if (!(f0 >= band.f1Mhz && f0 <= band.f2Mhz)) return;
    const int column =
        static_cast<int>(std::lround((f0 - band.f1Mhz) / (band.f2Mhz - band.f1Mhz) * (kBandColumns - 1)));
    const int x = kBandPlotLeft + std::clamp(column, 0, kBandColumns - 1);
    p.screen.line(x, kBandPlotTop, x, kBandPlotBottom, kWorkingFrequencyColour);
    const std::string label = "f0=" + freeFormat(f0).substr(1);
    const int firstColumn = kDecibelColumn + 3;
    const int labelColumn = labelTextColumn(x, static_cast<int>(label.size()), firstColumn);
    if (labelFits(labelColumn, static_cast<int>(label.size())))
        p.screen.writeText(kDecibelLabelRow, labelColumn, label, kWorkingFrequencyColour);
}

// The design's band requirement: its SWR limit as a line over the requirement's columns, and its edges
// dotted.
void drawBandRequirement(Program& p, const Band& band) {
    const std::optional<BandRequirement> requirement = bandRequirementOf(p.state.design.extensions);
    if (!requirement) return;
    const std::optional<PlotColumns> columns = requirementPlotColumns(band.f1Mhz, band.f2Mhz, *requirement);
    if (!columns) return;
    const int y = swrLimitPlotRow(requirement->swrMax);
    p.screen.line(kBandPlotLeft + columns->first, y, kBandPlotLeft + columns->last, y, kRequirementColour);
    for (const int column : {columns->first, columns->last})
        for (int row = kBandPlotTop; row <= kBandPlotBottom; row += 2)
            p.screen.setPixel(kBandPlotLeft + column, row, kRequirementColour);
}

// The columns whose start is measured data: all of them, but for a load's table only those within
// its frequencies (a range, so one run of columns; empty when the band misses the data).
struct DataColumns {
    int first = 0, last = kBandColumns - 1;
    bool holds(int i) const { return i >= first && i <= last; }
};

DataColumns dataColumns(const Design& design, const std::vector<double>& freqsMhz) {
    const int n = static_cast<int>(freqsMhz.size());
    DataColumns data{0, n - 1};
    const auto outside = [&](int i) {
        return outsideLoadData(design, freqsMhz[static_cast<std::size_t>(i)]);
    };
    while (data.first < n && outside(data.first)) ++data.first;
    while (data.last >= data.first && outside(data.last)) --data.last;
    return data;
}

// A run cut where the load's data ends is cut at the data's limit, not at the last column before it.
void cutAtLoadData(BandRun& run, const Design& design, const DataColumns& data, int columns) {
    const std::optional<FrequencyRange> range = tableRange(design.startEntry);
    if (!run.matched || !range) return;
    if (run.cutBelow && data.first > 0) run.fromMhz = range->lowMhz;
    if (run.cutAbove && data.last < columns - 1) run.toMhz = range->highMhz;
}

void drawCurve(Program& p, const std::array<double, kBandColumns>& lossDb, const DataColumns& data) {
    int previous = bandPlotRow(lossDb[0]);
    bool joined = false;  // to the column before: none at the first and after an empty one
    for (int i = 0; i < kBandColumns; ++i) {
        // No value (a block outside its data there): the column stays empty.
        if (std::isnan(lossDb[static_cast<std::size_t>(i)])) {
            joined = false;
            continue;
        }
        const int row = bandPlotRow(lossDb[static_cast<std::size_t>(i)]);
        const ColumnRun run = joined ? curveColumnRun(previous, row) : ColumnRun{row, row};
        joined = true;
        p.screen.line(kBandPlotLeft + i, run.top, kBandPlotLeft + i, run.bottom,
                      data.holds(i) ? kCurveColour : kBeyondLoadColour);
        previous = row;
    }
}

// The view of the band: the response, measured against Z0 or the conjugate of a target, its plot
// over the chart and its figures in the panel.
void drawBandView(Program& p, const Band& band, const std::optional<Impedance>& target) {
    auto& s = p.state;
    const std::vector<double> freqsMhz = bandFrequencies(band.f1Mhz, band.f2Mhz, kBandColumns);
    const Gamma storedStart = storedStartGamma(s.engine);
    const double z0 = s.settings.referenceImpedance;
    const auto measured = [&target, z0](Gamma g) { return target ? mismatchAgainst(g, z0, *target) : g; };
    std::array<Gamma, kBandColumns> output;
    bandResponse(s.design, s.settings, storedStart, freqsMhz, output);
    std::transform(output.begin(), output.end(), output.begin(), measured);
    std::array<double, kBandColumns> lossDb;
    std::transform(output.begin(), output.end(), lossDb.begin(), [](Gamma g) {
        return std::isnan(g.re) || std::isnan(g.im) ? std::nan("") : returnLossDb(g);
    });
    // RLmax and the SWR band are figures of the load's data only.
    const DataColumns data = dataColumns(s.design, freqsMhz);
    const auto columns = static_cast<std::size_t>(std::max(0, data.last - data.first + 1));
    const auto first = static_cast<std::size_t>(data.first);
    BandFigures figures =
        bandFigures(std::span(freqsMhz).subspan(first, columns), std::span(output).subspan(first, columns),
                    [&s, storedStart, &measured](double freqMhz) {
                        return measured(bandResponseAt(s.design, s.settings, storedStart, freqMhz));
                    });
    cutAtLoadData(figures.run, s.design, data, kBandColumns);

    p.screen.clearViewport();
    drawAxes(p, band);
    drawWorkingFrequency(p, band);
    drawBandRequirement(p, band);
    drawCurve(p, lossDb, data);
    if (target) {
        const std::string label = s.messages.msgVersusTarget + targetText(*target);
        const int column =
            std::max(kDecibelColumn + 3, kTargetLabelLastColumn + 1 - static_cast<int>(label.size()));
        p.screen.writeText(kDecibelLabelRow, column, label, kLabelColour);
    }

    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, bandPeakText(figures.bestLossDb));
    printAt(p, kEntryRow, kPanelColumn, bandRangeText(figures.run));
}

// "Rt=" and "Xt=" in the prompt rows into target: Enter at "Rt=" is Z0 itself (no target), without
// "Xt="; Rt must be above 0. Esc at either leaves target as it was.
void askTarget(Program& p, std::optional<Impedance>& target) {
    for (;;) {
        clearPromptRows(p);
        printAt(p, kTitleRow, kPanelColumn, "Rt=");
        const InputResult r = inputField(p, kTitleRow, kFieldAfter3Column, kOhmField);
        if (r.cancelled) return;
        if (r.text.empty()) {
            target.reset();
            return;
        }
        printAt(p, kEntryRow, kPanelColumn, "Xt=");
        const InputResult x = inputField(p, kEntryRow, kFieldAfter3Column, kOhmField);
        if (x.cancelled) return;
        const Impedance typed{r.value, x.value};
        if (usableTarget(typed)) {
            target = typed;
            return;
        }
        p.platform.beep();
    }
}

}  // namespace

void bandViewCommand(Program& p) {
    auto& s = p.state;
    if (!nodeDrawn(s.engine, 0)) {
        p.platform.beep();
        return;
    }
    // Kept here, not in the state's block, which "W" inside the view uses for its own prompts; the
    // block and its flag are given back afterwards, since the panel is then as it was before.
    const Image panel = capturePanelBlock(p);
    const Image heldBlock = s.saves.panelBlock;
    const int heldPanelSaved = s.saves.panelSaved;

    const std::optional<Band> asked = askBand(p);
    if (!asked) {
        putPanelBlock(p, panel);
        return;
    }
    const Band band = *asked;
    setFullViewport(p);
    saveChartArea(p);
    setChartViewport(p);
    std::optional<Impedance> target;
    drawBandView(p, band, target);
    // What the output loses at f0, below the band's figures (the ladder's, whatever the target).
    setFullViewport(p);
    const Image lossRows =
        p.screen.capture(kPanelBlockLeft, kBandLossBlockTop, kPanelBlockRight, kBandLossBlockBottom);
    setChartViewport(p);
    const LadderLoss atF0 =
        bandLossAt(s.design, s.settings, storedStartGamma(s.engine), s.settings.workingFrequency);
    printAt(p, kBandLossRow, kPanelColumn, lossText(s.messages.msgLossLabel, atF0.dissipatedDb));
    printAt(p, kBandMismatchRow, kPanelColumn, lossText(s.messages.msgMismatchLabel, atF0.mismatchDb));

    std::vector<std::array<int, 2>> curves;
    for (;;) {
        const std::string key = p.platform.readKey();
        // "Z" asks a target Zt and draws the view again against it.
        if (key == "Z") {
            askTarget(p, target);
            drawBandView(p, band, target);  // afresh, without the curves
            continue;
        }
        // "C" lays the first 50 trials of the last F10 run over the plot, dim, and takes them off.
        if (key == "C") {
            if (curves.empty()) curves = curvePixels(lastRunCurves(s, band.f1Mhz, band.f2Mhz));
            if (curves.empty()) {
                p.platform.beep();
                continue;
            }
            toggleCurvePixels(p, curves);
            continue;
        }
        // "W" prints the screen with the view on it and leaves the view open.
        if (key != "W") break;
        hardcopyCommand(p);
        s.saves.panelBlock = heldBlock;
        s.saves.panelSaved = heldPanelSaved;
    }

    setFullViewport(p);
    restoreChartArea(p);
    p.screen.put(kPanelBlockLeft, kBandLossBlockTop, lossRows, PutMode::overwrite);
    putPanelBlock(p, panel);
}

}  // namespace vdx
