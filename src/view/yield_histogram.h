#pragma once
// The histogram the yield view draws in the band view's plot area: the trials' worst SWR in bins of
// equal width from SWR 1, the last bin also holding every trial beyond the axis, and the plot column of
// the limit. Pure.
#include <span>
#include <vector>

namespace vdx {

inline constexpr int kHistogramBins = 40;

struct YieldHistogram {
    double swrTop = 2;              // the axis runs from SWR 1 to this
    std::vector<long long> counts;  // kHistogramBins of them
    long long largest = 0;          // the fullest bin
    int limitColumn = 0;            // plot column (0 .. kBandColumns - 1) of the limit
};

// The axis reaches 1.5 times the limit's distance from 1 beyond it, or the worst finite trial when that
// is nearer; trials beyond it, infinite ones too, go to the last bin.
YieldHistogram yieldHistogram(std::span<const double> worstSwrs, double swrLimit);

// The plot rows a bin's bar covers, from the bottom of the plot: 0 for an empty bin, at least 1 for one
// with a trial.
int histogramBarHeight(long long count, long long largest);

}  // namespace vdx
