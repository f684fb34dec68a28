// A ladder drawn from its picture worked out ahead against the same ladder drawn by the arc walk: the
// same screen, the same engine state and the same answer to "is this pixel marked beneath the drawing",
// trial after trial, for nodes on the chart, off it, on each other's pixels, on half pixels and not
// numbers at all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "layout/constants.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/test_elements.h"
#include "view/chart_mapping.h"
#include "view/engine.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

// Γ of a chart position (the inverse of chartFromGamma), to put nodes on chosen pixels.
Gamma gammaAt(double x, double y) {
    return {(x - kChartCentreX) / kPixelsPerUnitX, (kChartCentreY - y) / kPixelsPerUnitY};
}

// The nodes of a random trial: most near a few places, as the trials of a run are, and the rest
// anywhere the engine may put them.
LadderOutputs randomLadder(std::mt19937_64& random, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    LadderOutputs out;
    out.node[0] = gammaAt(234, 173);
    for (int i = 1; i <= count; ++i) {
        const double kind = unit(random);
        const double cx = 40 + 50 * i, cy = 50 + 30 * i;  // node 1 under the text
        Gamma g;
        if (kind < 0.6) {
            g = gammaAt(cx + 4 * unit(random), cy + 4 * unit(random));  // a small cloud per node
        } else if (kind < 0.7) {
            // Exactly on a half pixel, where rounding parts.
            g = gammaAt(std::round(cx * 2 + 6 * unit(random)) / 2, std::round(cy * 2) / 2);
        } else if (kind < 0.8) {
            g = gammaAt(-20 + 520 * unit(random), -20 + 400 * unit(random));  // over the frame too
        } else if (kind < 0.85) {
            g = gammaAt(29999.5 + unit(random), -30001 + 3 * unit(random));  // at the coordinate limit
        } else if (kind < 0.9) {
            g = {std::numeric_limits<double>::quiet_NaN(), 0};
        } else if (kind < 0.93) {
            g = {std::numeric_limits<double>::infinity(), 1};
        } else {
            g = out.node[static_cast<std::size_t>(i - 1)];  // on the node before it
        }
        out.node[static_cast<std::size_t>(i)] = g;
    }
    // Often the output lands on an earlier node's pixel, which flips the answer of the mark test.
    if (unit(random) < 0.2) out.node[static_cast<std::size_t>(count)] = out.node[1];
    return out;
}

// A program with a network of count elements drawn at 20 points per arc, some marks and a line of
// text over the chart, then set to one point per arc as the heavy commands set it.
struct PictureFixture {
    explicit PictureFixture(int count) : run("") {
        run.runWith([&](Program& p) {
            test::Design().startAt({0.1, -0.2}).setUp(p);
            auto& s = p.state;
            for (int i = 1; i <= count; ++i)
                s.design.elementTable[static_cast<std::size_t>(i)] =
                    test::makeElement(i % 2 == 0 ? kKindCapacitor : kKindInductor,
                                      i % 3 == 0 ? kConnectionParallel : kConnectionSeries, 5.0 * i);
            s.design.elementCount = count;
            s.engine.computeFrom = 1;
            s.engine.computeTo = count;
            computeNetwork(p, {1, count});
            for (int k = 0; k < 300; ++k) toggleMarkBits(p.screen, 40 + k % 60, 60 + k / 3);
            p.screen.writeText(6, 10, "over the chart", 7);
            s.settings.pointsPerArc = 1;
        });
    }
    test::HeadlessRun run;
};

void expectSameEngine(const ProgramState& a, const ProgramState& b, int count, const std::string& where) {
    for (int i = 0; i <= count; ++i) {
        const auto row = static_cast<std::size_t>(i);
        for (std::size_t j = 0; j < 3; ++j) {
            const double x = a.engine.gammaTable[row][j], y = b.engine.gammaTable[row][j];
            ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << where << " node " << i;
        }
        for (std::size_t j = 0; j < a.engine.arcPointStore[row].size(); ++j) {
            const double x = a.engine.arcPointStore[row][j], y = b.engine.arcPointStore[row][j];
            ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << where << " store " << i << "," << j;
        }
    }
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    ASSERT_TRUE(same(a.engine.endPointX, b.engine.endPointX) && same(a.engine.endPointY, b.engine.endPointY))
        << where;
    ASSERT_TRUE(same(a.engine.outputGamma.re, b.engine.outputGamma.re) &&
                same(a.engine.outputGamma.im, b.engine.outputGamma.im))
        << where;
    ASSERT_TRUE(same(a.engine.qPenalty, b.engine.qPenalty)) << where;
    ASSERT_EQ(a.engine.drawnPointsPerArc, b.engine.drawnPointsPerArc) << where;
    ASSERT_EQ(a.engine.staleFrom, b.engine.staleFrom) << where;
    ASSERT_TRUE(same(a.marks.markX, b.marks.markX) && same(a.marks.markY, b.marks.markY)) << where;
}

TEST(LadderPicture, DrawsWhatTheArcWalkDrawsTrialAfterTrial) {
    for (const int count : {1, 2, 5, 8}) {
        for (const double qWeight : {0.0, 1.0 / 7}) {
            PictureFixture byArcs(count), byPicture(count);
            byArcs.run.state.engine.qWeight = byPicture.run.state.engine.qWeight = qWeight;
            std::mt19937_64 random(static_cast<std::uint64_t>(count * 31 + (qWeight > 0)));
            LadderPicture onChart;
            bool known = false;
            for (int trial = 0; trial < 600; ++trial) {
                const std::string where =
                    "count " + std::to_string(count) + " trial " + std::to_string(trial);
                const LadderOutputs ladder = randomLadder(random, count);
                const LadderPicture picture =
                    ladderPicture(ladder, count, byPicture.run.state.settings.referenceImpedance, qWeight);
                byArcs.run.runWith([&](Program& p) { computeNetworkAhead(p, {1, count}, ladder); });
                // Now and then the picture on the chart is not passed: the arc store tells it then.
                const bool pass = known && trial % 7 != 3;
                byPicture.run.runWith([&](Program& p) {
                    known = computeNetworkAhead(p, {1, count}, ladder, picture, pass ? &onChart : nullptr);
                });
                onChart = picture;
                ASSERT_TRUE(known) << where;
                ASSERT_TRUE(test::sameScreen(byArcs.run.screen, byPicture.run.screen)) << where;
                expectSameEngine(byArcs.run.state, byPicture.run.state, count, where);
                // The mark test at the output's pixel and at every node's.
                for (int i = 1; i <= count; ++i) {
                    int x = 0, y = 0;
                    if (!chartPixel(chartFromGamma(ladder.node[static_cast<std::size_t>(i)]), x, y)) continue;
                    ASSERT_EQ(
                        unmarkedUnderPicture(byPicture.run.screen, picture, count, x, y),
                        unmarkedUnderTrajectory(byArcs.run.screen, byArcs.run.state.engine, 1, count, x, y))
                        << where << " node " << i;
                }
            }
            // Text written again over the chart where trials drew shows as the arc walk's does:
            // the cells the pictures toggled were forgotten.
            for (PictureFixture* f : {&byArcs, &byPicture})
                f->run.runWith([](Program& p) { p.screen.writeText(6, 10, "over the chart", 7); });
            EXPECT_TRUE(test::sameScreen(byArcs.run.screen, byPicture.run.screen)) << count;
        }
    }
}

// Anything but a whole ladder at one point per arc over one drawn so is drawn by the arc walk, and the
// answer says whether the chart shows the picture afterwards.
TEST(LadderPicture, OtherComputationsFallBackToTheArcWalk) {
    std::mt19937_64 random(5);
    const LadderOutputs ladder = randomLadder(random, 4);
    struct Case {
        const char* what;
        double pointsPerArc;
        int from;
        bool shows;
    };
    for (const Case& c : {Case{"twenty points per arc", 20, 1, false}, Case{"from element 2", 1, 2, false},
                          Case{"the first at one point per arc", 1, 1, true}}) {
        PictureFixture byArcs(4), byPicture(4);
        for (PictureFixture* f : {&byArcs, &byPicture}) f->run.state.settings.pointsPerArc = c.pointsPerArc;
        const LadderPicture picture = ladderPicture(ladder, 4, 50, 0);
        byArcs.run.runWith([&](Program& p) { computeNetworkAhead(p, {c.from, 4}, ladder); });
        bool shows = false;
        byPicture.run.runWith([&](Program& p) {
            shows = computeNetworkAhead(p, {c.from, 4}, ladder, picture, nullptr);
        });
        EXPECT_EQ(shows, c.shows) << c.what;
        EXPECT_TRUE(test::sameScreen(byArcs.run.screen, byPicture.run.screen)) << c.what;
        expectSameEngine(byArcs.run.state, byPicture.run.state, 4, c.what);
    }
}

}  // namespace
}  // namespace vdx
