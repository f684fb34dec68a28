#pragma once
// The arithmetic of the band view ("R"), whose columns are bandFrequencies(f1, f2, 400): the return loss and
// SWR < 2 test of a reflection coefficient, the best column and the SWR < 2 run around it, the plot
// row of a return loss and the vertical runs that join the curve, the frequency axis's labels and the
// panel texts. Pure functions.
#include <span>
#include <string>
#include <vector>

#include "rf/conversions.h"

namespace vdx {

// The plot area in chart-viewport pixels: 400 columns from x = 40, 280 rows from y = 30.
inline constexpr int kBandColumns = 400;
inline constexpr int kBandPlotLeft = 40;
inline constexpr int kBandPlotTop = 30;
inline constexpr int kBandPlotRows = 280;
inline constexpr int kBandPlotBottom = kBandPlotTop + kBandPlotRows - 1;
// 0 dB at the top row, this at the bottom one; larger return losses are drawn at the bottom.
inline constexpr double kBandFloorDb = 40;
// The return loss of SWR = 2: 20 log10 3.
inline constexpr double kSwr2ReturnLossDb = 9.542;
// What "+##.##" can show; a perfect match is shown as this.
inline constexpr double kReturnLossLimitDb = 99.99;

// -20 log10 |Γ| in dB, within +-99.99 dB. A Γ that is not finite reflects everything: 0 dB.
double returnLossDb(Gamma g);
// SWR = (1 + |Γ|) / (1 - |Γ|) < 2, that is |Γ| < 1/3. False for a Γ that is not finite.
bool swrBelow2(Gamma g);

struct BandSummary {
    int bestColumn = 0;             // smallest |Γ|, the first of equal ones
    bool matched = false;           // the best column has SWR < 2
    int runFirst = 0, runLast = 0;  // the columns of the SWR < 2 run around the best one, when matched
};
BandSummary summariseBand(std::span<const Gamma> columns);

// Plot row (chart viewport) of a return loss: 0 dB at y = 30, 40 dB and more at y = 309, a negative
// return loss at the top row.
int bandPlotRow(double returnLossDb);

// The pixels the curve lights in a column: its own point and, so that the curve is continuous, the
// run towards the previous column's point up to the row next to it.
struct ColumnRun {
    int top = 0, bottom = 0;
};
ColumnRun curveColumnRun(int previousRow, int row);

// Text columns the view's labels may use: column 1 holds the chart's frame, 59 reaches into the panel's.
inline constexpr int kFirstLabelColumn = 2, kLastLabelColumn = 58;
// Pixels of a text cell's width, as the raster's font has them (the band view checks the two agree).
inline constexpr int kLabelCellWidth = 8;
// The first text column of a label of `length` cells centred on chart-viewport x, kept within
// firstColumn .. kLastLabelColumn.
int labelTextColumn(int chartX, int length, int firstColumn = kFirstLabelColumn);
// Whether a label of `length` cells from textColumn stays within the label columns.
bool labelFits(int textColumn, int length);

// A label of the frequency axis: its value's plot column (0 .. kBandColumns - 1), and its text and the
// text column where that starts, centred on the column as far as the label columns allow.
struct AxisLabel {
    int plotColumn = 0;
    int textColumn = 0;
    std::string text;
};
// The labels of f1..f2 (f1 < f2): every multiple of the smallest 1-2-5 step (.., 0.5, 1, 2, 5, 10, ..)
// whose labels keep at least two free cells between them, each written with the decimals the step needs
// ("135", "145.5"). None when a label would not fit in the label columns (a band of huge frequencies).
std::vector<AxisLabel> frequencyAxisLabels(double f1Mhz, double f2Mhz);

// Panel row 22: "RLmax=" with the best return loss in "+##.##" and " dB".
std::string bandPeakText(double returnLossDb);

// The SWR < 2 run: its first and last frequency, and whether it goes on below the band's first
// frequency or above its last one, when that end is the band's limit and not an edge.
struct BandRun {
    bool matched = false;
    double fromMhz = 0, toMhz = 0;
    bool cutBelow = false, cutAbove = false;
};
// Panel row 23: "SWR<2:" with the first and last frequency of the run in "####.###" joined by "-",
// leading blanks left out so that the range fits the panel. An end cut by the band's limit is the limit
// after "<" or ">", without trailing zeros ("SWR<2:<130-150.065"), so that it never reads as an edge.
// Fewer decimals (two, one, none) when three do not fit. "SWR<2: none" when there is no run.
std::string bandRangeText(const BandRun& run);

}  // namespace vdx
