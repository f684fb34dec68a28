// The yield histogram's bins, axis and limit column, counted by hand.
#include "view/yield_histogram.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

namespace vdx {
namespace {

TEST(YieldHistogram, BinsCountEveryTrialOnce) {
    // Limit 2: the axis reaches 1 + 2.5 (2 - 1) = 3.5 unless the worst finite trial is nearer; here 5
    // is beyond, so 3.5, bins of 2.5 / 40 = 0.0625.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> swrs = {1.0, 1.03, 1.0625, 1.9, 3.49, 5, inf};
    const YieldHistogram h = yieldHistogram(swrs, 2);
    EXPECT_DOUBLE_EQ(h.swrTop, 3.5);
    ASSERT_EQ(h.counts.size(), 40u);
    EXPECT_EQ(std::accumulate(h.counts.begin(), h.counts.end(), 0LL), 7);
    EXPECT_EQ(h.counts[0], 2);   // 1.0 and 1.03
    EXPECT_EQ(h.counts[1], 1);   // 1.0625 starts the second bin
    EXPECT_EQ(h.counts[14], 1);  // 1.9: (0.9 / 0.0625) = 14.4
    EXPECT_EQ(h.counts[39], 3);  // 3.49, and 5 and inf beyond the axis
    EXPECT_EQ(h.largest, 3);
    // The limit at (2 - 1) / 2.5 of the 399 columns: 159.6.
    EXPECT_EQ(h.limitColumn, 160);
}

TEST(YieldHistogram, AxisShrinksToTheTrialsButKeepsTheLimitInside) {
    // The worst trial 1.3 is nearer than 3.5; the axis still reaches 2 + 1/4 past the limit.
    EXPECT_DOUBLE_EQ(yieldHistogram(std::vector<double>{1.1, 1.3}, 2).swrTop, 2.25);
    EXPECT_DOUBLE_EQ(yieldHistogram(std::vector<double>{1.1, 2.8}, 2).swrTop, 2.8);
}

TEST(YieldHistogram, BarHeights) {
    EXPECT_EQ(histogramBarHeight(0, 10), 0);
    EXPECT_EQ(histogramBarHeight(10, 10), 280);
    EXPECT_EQ(histogramBarHeight(5, 10), 140);
    EXPECT_EQ(histogramBarHeight(1, 100000), 1);  // a lone trial still shows
}

}  // namespace
}  // namespace vdx
