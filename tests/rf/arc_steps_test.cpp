// A line's arc by recurrence against the closed form of every share: long lines of many
// wavelengths, lossy and lossless, every connection, up to the most points an arc holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rf/conversions.h"
#include "rf/elements.h"
#include "support/test_elements.h"
#include "view/chart_mapping.h"
#include "view/engine.h"

namespace vdx {
namespace {

struct LineCase {
    std::string name;
    Element line;
    double freqMhz;
};

const LineCase kLines[] = {
    {"cascade 40 m lossless", test::line(48, 40, 75, 0.66, 0), 145},
    {"cascade 25 m lossy", test::line(48, 25, 50, 0.8, 0.3), 145},
    {"cascade 12 m very lossy", test::line(48, 12, 100, 0.9, 3), 30},
    {"series open stub 9 m", test::line(49, 9, 60, 0.66, 0.05), 145},
    {"series short stub 9 m", test::line(50, 9, 60, 0.66, 0), 145},
    {"parallel open stub 18 m", test::line(51, 18, 35, 0.7, 0.1), 145},
    {"parallel short stub 18 m", test::line(52, 18, 35, 0.7, 0), 145},
    {"cascade of an odd number of quarter waves", test::line(48, 299.792 / 100 * 0.75 * 0.5, 50, 0.5, 0),
     100},
};

const Gamma kLoads[] = {{0, 0}, {0.3, -0.4}, {-0.7, 0.2}, {0.95, 0.05}, {1, 0}, {-1, 0}};

TEST(ArcSteps, EveryShareWithin1e12OfTheClosedFormAndTheLastOneExact) {
    for (const LineCase& c : kLines) {
        const PreparedElement pe = prepareElement(c.line, ElementContext{50, c.freqMhz, 299.792});
        for (const int points : {2, 7, 20, 100, kMaxPointsPerArc}) {
            for (const Gamma load : kLoads) {
                SCOPED_TRACE(c.name + ", " + std::to_string(points) + " points, load " +
                             std::to_string(load.re) + " " + std::to_string(load.im));
                const Gamma in = elementInputGamma(load, false);
                ArcSteps steps;
                for (int k = 1; k <= points; ++k) {
                    const Gamma closed = elementOutput(pe, in, static_cast<double>(k) / points);
                    const Gamma carried = steps.output(pe, in, k, points);
                    ASSERT_NEAR(carried.re, closed.re, 1e-12) << "k = " << k;
                    ASSERT_NEAR(carried.im, closed.im, 1e-12) << "k = " << k;
                    // The drawing of the arc is the same pixel for pixel.
                    int cx = 0, cy = 0, rx = 0, ry = 0;
                    const bool closedDrawn = chartPixel(chartFromGamma(closed), cx, cy);
                    ASSERT_EQ(chartPixel(chartFromGamma(carried), rx, ry), closedDrawn) << "k = " << k;
                    if (closedDrawn) {
                        EXPECT_EQ(rx, cx) << "k = " << k;
                        EXPECT_EQ(ry, cy) << "k = " << k;
                    }
                }
                const Gamma last = elementOutput(pe, in, 1.0);
                ArcSteps again;
                for (int k = 1; k < points; ++k) again.output(pe, in, k, points);
                const Gamma carried = again.output(pe, in, points, points);
                EXPECT_EQ(carried.re, last.re);
                EXPECT_EQ(carried.im, last.im);
            }
        }
    }
}

TEST(ArcSteps, SharesOutOfTurnAndOtherElementsAreTheClosedForm) {
    const PreparedElement line = prepareElement(kLines[1].line, ElementContext{50, 145, 299.792});
    const PreparedElement inductor = prepareElement(test::makeElement(kKindInductor, kConnectionSeries, 0.2),
                                                    ElementContext{50, 145, 299.792});
    const Gamma in{0.2, 0.1};
    ArcSteps steps;
    for (const int k : {5, 9, 3, 4}) {
        const Gamma closed = elementOutput(line, in, k / 10.0);
        const Gamma out = steps.output(line, in, k, 10);
        // k = 4 follows k = 3 and is carried; the others start afresh.
        if (k == 4) {
            EXPECT_NEAR(out.re, closed.re, 1e-12);
            EXPECT_NEAR(out.im, closed.im, 1e-12);
        } else {
            EXPECT_EQ(out.re, closed.re);
            EXPECT_EQ(out.im, closed.im);
        }
    }
    ArcSteps lumped;
    for (int k = 1; k <= 10; ++k) {
        const Gamma out = lumped.output(inductor, in, k, 10);
        const Gamma closed = elementOutput(inductor, in, k / 10.0);
        EXPECT_EQ(out.re, closed.re);
        EXPECT_EQ(out.im, closed.im);
    }
}

}  // namespace
}  // namespace vdx
