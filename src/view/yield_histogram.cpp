#include "view/yield_histogram.h"

#include <algorithm>
#include <cmath>

#include "view/band_plot.h"

namespace vdx {

YieldHistogram yieldHistogram(std::span<const double> worstSwrs, double swrLimit) {
    YieldHistogram h;
    double worstFinite = 1;
    for (const double s : worstSwrs)
        if (std::isfinite(s)) worstFinite = std::max(worstFinite, s);
    const double reach = 1 + 2.5 * (swrLimit - 1);
    h.swrTop = std::max(std::min(reach, worstFinite), swrLimit + (swrLimit - 1) / 4);
    h.counts.assign(kHistogramBins, 0);
    const double width = (h.swrTop - 1) / kHistogramBins;
    for (const double s : worstSwrs) {
        const double at = std::floor((s - 1) / width);
        const int bin = !(at < kHistogramBins) ? kHistogramBins - 1 : at < 0 ? 0 : static_cast<int>(at);
        ++h.counts[static_cast<std::size_t>(bin)];
    }
    h.largest = *std::max_element(h.counts.begin(), h.counts.end());
    const double column = std::round((swrLimit - 1) / (h.swrTop - 1) * (kBandColumns - 1));
    h.limitColumn = static_cast<int>(std::clamp(column, 0.0, static_cast<double>(kBandColumns - 1)));
    return h;
}

int histogramBarHeight(long long count, long long largest) {
    if (count <= 0 || largest <= 0) return 0;
    const double rows = static_cast<double>(count) / static_cast<double>(largest) * kBandPlotRows;
    return std::clamp(static_cast<int>(std::lround(rows)), 1, kBandPlotRows);
}

}  // namespace vdx
