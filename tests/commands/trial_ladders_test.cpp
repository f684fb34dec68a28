// MonteCarlo's trials computed ahead: any number of workers, and a main thread that takes every group
// over from them as soon as it is not ready, give each trial the bits one thread gives it.
#include "commands/trial_ladders.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <vector>

#include "commands/random.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

TEST(TrialLadders, EveryTrialIsTheSameOnOneThreadOnSeveralAndWhenTakenOver) {
    const std::vector<Element> nominal = test::referenceLadder();
    TrialPlan plan;
    plan.nominal = nominal;
    for (std::size_t i = 0; i < nominal.size(); ++i) plan.mainTolerance[i] = 0.05;
    plan.secondVaries[2] = plan.secondVaries[3] = plan.secondVaries[4] = true;
    plan.secondTolerance[2] = plan.secondTolerance[3] = plan.secondTolerance[4] = 0.1;
    plan.start = {0.1, -0.4};
    plan.context = {50, 145, 299.792};
    plan.stateBefore = 42;
    plan.trials = 20000;  // more than the ring holds (16 384): its places are reused

    TrialLadders one(plan, 1);
    std::vector<TrialOutcome> expected;
    std::uint64_t state = plan.stateBefore;
    for (int k = 0; k < plan.trials; ++k) {
        expected.push_back(one.trial(k));
        // The values are the draws one after the other, and the state after them is the generator's.
        for (std::size_t i = 0; i < nominal.size(); ++i) {
            ASSERT_EQ(expected.back().value[i], nominal[i].value * toleranceFactor(nextUniform(state), 0.05));
            if (plan.secondVaries[i]) {
                ASSERT_EQ(expected.back().ztx[i], nominal[i].ztx * toleranceFactor(nextUniform(state), 0.1));
            }
        }
        ASSERT_EQ(one.stateAfter(k), state);
    }
    for (const auto takeOver : {std::chrono::microseconds{100}, std::chrono::microseconds{0}}) {
        TrialLadders several(plan, 4, takeOver);
        for (int k = 0; k < plan.trials; ++k) {
            const TrialOutcome& t = several.trial(k);
            const TrialOutcome& e = expected[static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i <= nominal.size(); ++i) {
                ASSERT_EQ(bitsOf(t.ladder.node[i].re), bitsOf(e.ladder.node[i].re)) << k << " " << i;
                ASSERT_EQ(bitsOf(t.ladder.node[i].im), bitsOf(e.ladder.node[i].im)) << k << " " << i;
            }
            ASSERT_EQ(t.value, e.value) << k;
            ASSERT_EQ(t.ztx, e.ztx) << k;
        }
    }
    // A run that stops early (Esc) leaves its workers to stop with it.
    TrialLadders stopped(plan, 4);
    EXPECT_EQ(bitsOf(stopped.trial(0).ladder.node[6].re), bitsOf(expected[0].ladder.node[6].re));
}

}  // namespace
}  // namespace vdx
