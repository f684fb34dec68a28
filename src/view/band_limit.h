#pragma once
// Where the band view draws a design's band requirement: the SWR limit as a plot row, and the requirement's
// band as the run of plot columns it covers in the view's f1..f2. Pure.
#include <optional>

#include "design/band_requirement.h"

namespace vdx {

// The plot row of the return loss at the SWR limit, -20 log10 ((s - 1) / (s + 1)).
int swrLimitPlotRow(double swrMax);

struct PlotColumns {
    int first = 0, last = 0;  // 0 .. kBandColumns - 1, first <= last
};
// The columns of the view's band viewF1..viewF2 (rising) that lie within the requirement's band, by the
// frequencies of its columns (bandFrequencies); nothing when no column does.
std::optional<PlotColumns> requirementPlotColumns(double viewF1Mhz, double viewF2Mhz,
                                                  const BandRequirement& requirement);

}  // namespace vdx
