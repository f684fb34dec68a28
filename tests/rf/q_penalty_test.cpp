// The autotune Q penalty against (B/G)^2 of admittances worked out here.
#include "rf/q_penalty.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace vdx {
namespace {

using Complex = std::complex<double>;
constexpr double kZ0 = 50;

Gamma gammaOf(Complex zOhm) {
    const Complex g = (zOhm - kZ0) / (zOhm + kZ0);
    return {g.real(), g.imag()};
}

TEST(QPenalty, LargestTermPlusAThirdOfTheMeanOverTheLadder) {
    // Y = 1/(50 + j50) = 0.01 - j0.01: (B/G)^2 = 1; Y = 1/(25 - j75) = 0.004 + j0.012: 9; a match: 0.
    const std::vector<Gamma> nodes = {gammaOf({50, 50}), gammaOf({25, -75}), gammaOf({50, 0})};
    const double w = 1.0 / 7;
    struct Case {
        double weight;
        int count;
        double expected;
    };
    const Case cases[] = {
        {w, 3, 9 * w + (10 * w / 3) / 3},
        // Three nodes computed of a ladder of five: the mean is over five.
        {w, 5, 9 * w + (10 * w / 5) / 3},
        {w, 0, 9 * w},
        {0, 3, 0},
    };
    for (const Case& c : cases) {
        const double penalty = qPenalty(nodes, kZ0, c.weight, c.count);
        EXPECT_NEAR(penalty, c.expected, 1e-12 * c.expected) << c.weight << " " << c.count;
    }
    EXPECT_NEAR(qTerm(nodes[1], kZ0, 2), 18, 1e-11);
    EXPECT_EQ(qPenalty({}, kZ0, w, 3), 0);
}

TEST(QPenalty, NodesWithoutAFiniteRatio) {
    // A pure reactance (Γ = j) has no conductance: very bad. The open (Γ = 1) reads R = 1e23, X = 0:
    // no susceptance, no penalty.
    EXPECT_EQ(qTerm({0, 1}, kZ0, 1), 9.99999e24);
    EXPECT_EQ(qTerm({1, 0}, kZ0, 1), 0);
    EXPECT_EQ(qTerm({0, 1}, kZ0, 0), 0);
}

}  // namespace
}  // namespace vdx
