#include "rf/lossy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/program_pi.h"

namespace vdx {
namespace {

using test::kProgramPi;

// Closed forms in SI units: ω = 2π f, an inductor jωL + ωL/Q, a capacitor 1/(jωC) + 1/(ωCQ).
double omega(double freqMhz) {
    return 2 * kProgramPi * freqMhz * 1e6;
}

void expectImpedanceNear(Impedance actual, double r, double x) {
    EXPECT_NEAR(actual.r, r, 1e-13 * std::fabs(r));
    EXPECT_NEAR(actual.x, x, 1e-13 * std::fabs(x));
}

TEST(LossyParts, InductorAndCapacitorAgainstTheirClosedForms) {
    const struct {
        double value, freqMhz, q;
    } cases[] = {{0.0875, 100, 40}, {0.8, 14.2, 60}, {30, 100, 200}, {220, 3.5, 15}, {1e-3, 2400, 1e6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.freqMhz << " MHz, Q " << c.q);
        const double xl = omega(c.freqMhz) * c.value * 1e-6;  // L in µH
        expectImpedanceNear(lossyInductorImpedance(c.value, c.freqMhz, c.q), xl / c.q, xl);
        const double xc = -1 / (omega(c.freqMhz) * c.value * 1e-12);  // C in pF
        expectImpedanceNear(lossyCapacitorImpedance(c.value, c.freqMhz, c.q),
                            1 / (omega(c.freqMhz) * c.value * 1e-12 * c.q), xc);
    }
}

TEST(LossyParts, QIsTheSameAtEveryFrequency) {
    for (double freqMhz : {0.1, 1.0, 30.0, 433.0, 5800.0}) {
        const Impedance l = lossyInductorImpedance(0.33, freqMhz, 75);
        const Impedance c = lossyCapacitorImpedance(47, freqMhz, 75);
        EXPECT_NEAR(l.x / l.r, 75, 1e-12) << freqMhz;
        EXPECT_NEAR(-c.x / c.r, 75, 1e-12) << freqMhz;
    }
}

TEST(LossyParts, IdealAndOddValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Q = 0 is ideal; a Q that is no positive number is ideal too; an infinite Q loses nothing.
    for (double q : {0.0, -40.0, std::numeric_limits<double>::quiet_NaN(), inf}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(lossyInductorImpedance(0.5, 10, q).r, 0);
        EXPECT_EQ(lossyCapacitorImpedance(100, 10, q).r, 0);
        EXPECT_EQ(lossyInductorImpedance(0.5, 10, q).x, lossyInductorImpedance(0.5, 10, 50).x);
    }
    // A negative value still burns power.
    EXPECT_GT(lossyInductorImpedance(-0.5, 10, 50).r, 0);
    EXPECT_GT(lossyCapacitorImpedance(-100, 10, 50).r, 0);
    // A capacitor of 0 is open.
    EXPECT_EQ(lossyCapacitorImpedance(0, 10, 50).x, -inf);
    EXPECT_EQ(lossyCapacitorImpedance(0, 10, 0).x, -inf);
    EXPECT_EQ(lossyCapacitorImpedance(0, 10, 0).r, 0);
}

}  // namespace
}  // namespace vdx
