#include "rf/amplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace vdx {
namespace {

using cd = std::complex<double>;

cd polarDeg(double m, double deg) {
    return std::polar(m, deg * std::numbers::pi / 180);
}

// Two hand-written devices: an unconditionally stable one and a potentially unstable one.
const SParameters kStable{polarDeg(0.5, -150), polarDeg(3.2, 60), polarDeg(0.04, 30), polarDeg(0.45, -40)};
const SParameters kUnstable{polarDeg(0.7, -80), polarDeg(5.0, 110), polarDeg(0.08, 50), polarDeg(0.6, -30)};

// The definitions the circles are loci of, written from the two-port's equations.
cd gammaIn(const SParameters& s, cd gl) {
    return s.s11 + s.s12 * s.s21 * gl / (1.0 - s.s22 * gl);
}
cd gammaOut(const SParameters& s, cd gs) {
    return s.s22 + s.s12 * s.s21 * gs / (1.0 - s.s11 * gs);
}
double availableGain(const SParameters& s, cd gs) {
    return std::norm(s.s21) * (1 - std::norm(gs)) /
           (std::norm(1.0 - s.s11 * gs) * (1 - std::norm(gammaOut(s, gs))));
}
double operatingGain(const SParameters& s, cd gl) {
    return std::norm(s.s21) * (1 - std::norm(gl)) /
           (std::norm(1.0 - s.s22 * gl) * (1 - std::norm(gammaIn(s, gl))));
}
double noiseFactor(double fMin, cd gOpt, double rn, cd gs) {
    return fMin + 4 * rn * std::norm(gs - gOpt) / ((1 - std::norm(gs)) * std::norm(1.0 + gOpt));
}

std::vector<cd> pointsOn(const Circle& c) {
    std::vector<cd> points;
    for (int k = 0; k < 12; ++k) points.push_back(c.centre + std::polar(c.radius, k * std::numbers::pi / 6));
    return points;
}

TEST(Amplifier, StabilityFactorsAndCircles) {
    for (const SParameters& s : {kStable, kUnstable}) {
        const Stability st = stabilityOf(s);
        const cd d = s.s11 * s.s22 - s.s12 * s.s21;
        // K from the textbook; μ as min over the load-plane circle's distance from the centre.
        EXPECT_NEAR(st.k,
                    (1 - std::norm(s.s11) - std::norm(s.s22) + std::norm(d)) / (2 * std::abs(s.s12 * s.s21)),
                    1e-12);
        EXPECT_NEAR(st.deltaMagnitude, std::abs(d), 1e-15);
        ASSERT_TRUE(st.source && st.load);
        for (const cd gs : pointsOn(*st.source)) EXPECT_NEAR(std::abs(gammaOut(s, gs)), 1, 1e-9);
        for (const cd gl : pointsOn(*st.load)) EXPECT_NEAR(std::abs(gammaIn(s, gl)), 1, 1e-9);
        // μ is the distance from the chart's centre to the nearest unstable ΓL.
        const double nearest = std::fabs(std::abs(st.load->centre) - st.load->radius);
        EXPECT_NEAR(st.mu, nearest, 1e-12);
        EXPECT_EQ(st.mu > 1, st.unconditional);
    }
    EXPECT_TRUE(stabilityOf(kStable).unconditional);
    EXPECT_FALSE(stabilityOf(kUnstable).unconditional);
}

TEST(Amplifier, GainCirclesAreLociOfTheirGain) {
    for (const SParameters& s : {kStable, kUnstable}) {
        const std::optional<MaximumGain> max = maximumGainOf(s);
        ASSERT_TRUE(max);
        for (const double below : {1.0, 2.0, 3.0}) {
            const double g = decibelsToPowerRatio(powerRatioToDecibels(max->gain) - below);
            const std::optional<Circle> ga = availableGainCircle(s, g), gp = operatingGainCircle(s, g);
            ASSERT_TRUE(ga && gp);
            for (const cd gs : pointsOn(*ga)) EXPECT_NEAR(availableGain(s, gs) / g, 1, 1e-9);
            for (const cd gl : pointsOn(*gp)) EXPECT_NEAR(operatingGain(s, gl) / g, 1, 1e-9);
        }
    }
    // Above the maximum available gain there is no circle.
    EXPECT_FALSE(availableGainCircle(kStable, maximumGainOf(kStable)->gain * 1.01));
}

TEST(Amplifier, ConjugateMatchOnlyWhenUnconditionallyStable) {
    const std::optional<ConjugateMatch> m = conjugateMatchOf(kStable);
    ASSERT_TRUE(m);
    EXPECT_LT(std::abs(gammaIn(kStable, m->load) - std::conj(m->source)), 1e-12);
    EXPECT_LT(std::abs(gammaOut(kStable, m->source) - std::conj(m->load)), 1e-12);
    EXPECT_NEAR(availableGain(kStable, m->source), maximumGainOf(kStable)->gain, 1e-9);
    EXPECT_FALSE(conjugateMatchOf(kUnstable));
    EXPECT_FALSE(maximumGainOf(kUnstable)->available);
}

TEST(Amplifier, NoiseCircles) {
    const double fMin = decibelsToPowerRatio(0.8), rn = 0.2;
    const cd gOpt = polarDeg(0.5, 130);
    for (const double above : {0.25, 0.5, 1.0}) {
        const double f = decibelsToPowerRatio(0.8 + above);
        const std::optional<Circle> c = noiseCircle(fMin, gOpt, rn, f);
        ASSERT_TRUE(c);
        for (const cd gs : pointsOn(*c)) EXPECT_NEAR(noiseFactor(fMin, gOpt, rn, gs), f, 1e-12);
    }
    const std::optional<Circle> atMin = noiseCircle(fMin, gOpt, rn, fMin);
    ASSERT_TRUE(atMin);
    EXPECT_EQ(atMin->radius, 0);
    EXPECT_FALSE(noiseCircle(fMin, gOpt, rn, fMin * 0.99));
}

}  // namespace
}  // namespace vdx
