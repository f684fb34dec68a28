#include "view/band_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/number_format.h"

namespace vdx {
namespace {

constexpr std::size_t kPanelWidth = 21;  // columns 60..80

double magnitude(Gamma g) {
    const double m = std::hypot(g.re, g.im);
    return std::isfinite(m) ? m : std::numeric_limits<double>::infinity();
}

std::string withoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A frequency with `decimals` places, without the template's leading blanks.
std::string frequencyText(double freqMhz, int decimals) {
    std::string tmpl = "#########";
    if (decimals > 0) tmpl += "." + std::string(static_cast<std::size_t>(decimals), '#');
    return withoutLeadingBlanks(formatUsing(tmpl, freqMhz));
}

// "130.000" as "130", "72.500" as "72.5".
std::string withoutTrailingZeros(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Free cells at least between two frequency labels.
constexpr int kLabelGap = 2;

// The labels at the multiples of mantissa * 10^exponent within f1..f2, or nothing when they would
// come closer than kLabelGap cells.
std::vector<AxisLabel> labelsWithStep(double f1Mhz, double f2Mhz, int mantissa, int exponent) {
    const double span = f2Mhz - f1Mhz;
    const double step = mantissa * std::pow(10.0, exponent);
    // Labels closer than this have no room even with one digit each.
    if (step / span * (kBandColumns - 1) < (1 + kLabelGap) * kLabelCellWidth) return {};
    // Multiples from the nearest whole number of steps: k * m / 10^-e rounds better than k * step.
    const auto multiple = [&](double k) {
        return exponent >= 0 ? k * step : k * mantissa / std::pow(10.0, -exponent);
    };
    constexpr double kSlack = 1e-9;  // a band limit that is a multiple itself gets its label
    const double first = std::ceil(f1Mhz / step - kSlack), last = std::floor(f2Mhz / step + kSlack);
    std::vector<AxisLabel> labels;
    for (double k = first; k <= last; ++k) {
        const double value = multiple(k);
        AxisLabel label;
        label.plotColumn = std::clamp(
            static_cast<int>(std::lround((value - f1Mhz) / span * (kBandColumns - 1))), 0, kBandColumns - 1);
        label.text = frequencyText(value, std::max(0, -exponent));
        label.textColumn =
            labelTextColumn(kBandPlotLeft + label.plotColumn, static_cast<int>(label.text.size()));
        // A label wider than the label columns would run on into the panel, which the view leaves as it is.
        if (!labelFits(label.textColumn, static_cast<int>(label.text.size()))) return {};
        if (!labels.empty() && label.textColumn < labels.back().textColumn +
                                                      static_cast<int>(labels.back().text.size()) + kLabelGap)
            return {};
        labels.push_back(std::move(label));
    }
    return labels;
}

}  // namespace

int labelTextColumn(int chartX, int length, int firstColumn) {
    const int centred =
        static_cast<int>(std::lround((chartX + 1 - length * kLabelCellWidth / 2.0) / kLabelCellWidth)) + 1;
    return std::clamp(centred, firstColumn, std::max(firstColumn, kLastLabelColumn - length + 1));
}

bool labelFits(int textColumn, int length) {
    return textColumn >= kFirstLabelColumn && textColumn + length - 1 <= kLastLabelColumn;
}

std::vector<AxisLabel> frequencyAxisLabels(double f1Mhz, double f2Mhz) {
    const double span = f2Mhz - f1Mhz;
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(f1Mhz)) return {};
    // From steps far too fine up to ones wider than the band, which leave room for one label or none.
    const int lowest = static_cast<int>(std::floor(std::log10(span))) - 3;
    for (int exponent = lowest; exponent <= lowest + 4; ++exponent)
        for (const int mantissa : {1, 2, 5}) {
            std::vector<AxisLabel> labels = labelsWithStep(f1Mhz, f2Mhz, mantissa, exponent);
            if (!labels.empty()) return labels;
        }
    return {};
}

double returnLossDb(Gamma g) {
    const double m = magnitude(g);
    if (!std::isfinite(m)) return 0;
    if (m == 0) return kReturnLossLimitDb;
    return std::clamp(-20 * std::log10(m), -kReturnLossLimitDb, kReturnLossLimitDb);
}

bool swrBelow2(Gamma g) {
    return magnitude(g) < 1.0 / 3.0;
}

BandSummary summariseBand(std::span<const Gamma> columns) {
    BandSummary summary;
    if (columns.empty()) return summary;
    double best = magnitude(columns[0]);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const double m = magnitude(columns[i]);
        if (m < best) {
            best = m;
            summary.bestColumn = static_cast<int>(i);
        }
    }
    const auto at = [&](int i) { return columns[static_cast<std::size_t>(i)]; };
    summary.matched = swrBelow2(at(summary.bestColumn));
    if (!summary.matched) return summary;
    summary.runFirst = summary.runLast = summary.bestColumn;
    while (summary.runFirst > 0 && swrBelow2(at(summary.runFirst - 1))) --summary.runFirst;
    while (summary.runLast + 1 < static_cast<int>(columns.size()) && swrBelow2(at(summary.runLast + 1)))
        ++summary.runLast;
    return summary;
}

int bandPlotRow(double returnLossDb) {
    const double db = std::clamp(std::isfinite(returnLossDb) ? returnLossDb : 0.0, 0.0, kBandFloorDb);
    return kBandPlotTop + static_cast<int>(std::lround(db / kBandFloorDb * (kBandPlotRows - 1)));
}

ColumnRun curveColumnRun(int previousRow, int row) {
    if (row > previousRow + 1) return {previousRow + 1, row};
    if (row < previousRow - 1) return {row, previousRow - 1};
    return {row, row};
}

std::string bandPeakText(double returnLossDb) {
    return "RLmax=" + formatUsing("+##.##", returnLossDb) + " dB";
}

std::string bandRangeText(const BandRun& run) {
    if (!run.matched) return "SWR<2: none";
    const auto end = [](double freqMhz, bool cut, char mark, int decimals) {
        const std::string text = frequencyText(freqMhz, decimals);
        return cut ? mark + withoutTrailingZeros(text) : text;
    };
    // Above 1000 MHz three decimals would run past column 80.
    std::string text;
    for (int decimals = 3; decimals >= 0; --decimals) {
        text = "SWR<2:" + end(run.fromMhz, run.cutBelow, '<', decimals) + "-" +
               end(run.toMhz, run.cutAbove, '>', decimals);
        if (text.size() <= kPanelWidth) break;
    }
    return text;
}

}  // namespace vdx
