#include "view/band_limit.h"

#include <cmath>
#include <vector>

#include "design/band_response.h"
#include "view/band_plot.h"

namespace vdx {

int swrLimitPlotRow(double swrMax) {
    return bandPlotRow(-20 * std::log10(reflectionOfSwr(swrMax)));
}

std::optional<PlotColumns> requirementPlotColumns(double viewF1Mhz, double viewF2Mhz,
                                                  const BandRequirement& requirement) {
    std::optional<PlotColumns> covered;
    const std::vector<double> freqs = bandFrequencies(viewF1Mhz, viewF2Mhz, kBandColumns);
    for (int i = 0; i < kBandColumns; ++i) {
        const double f = freqs[static_cast<std::size_t>(i)];
        if (!(f >= requirement.f1Mhz && f <= requirement.f2Mhz)) continue;
        if (!covered) covered = PlotColumns{i, i};
        covered->last = i;
    }
    return covered;
}

}  // namespace vdx
