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

}  // namespace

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

std::string bandRangeText(bool matched, double fromMhz, double toMhz) {
    if (!matched) return "SWR<2: none";
    const auto range = [&](const char* format) {
        return "SWR<2:" + withoutLeadingBlanks(formatUsing(format, fromMhz)) + "-" +
               withoutLeadingBlanks(formatUsing(format, toMhz));
    };
    // Above 1000 MHz three decimals would run past column 80.
    std::string text = range("####.###");
    if (text.size() > kPanelWidth) text = range("####.##");
    return text;
}

}  // namespace vdx
