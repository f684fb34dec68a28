#include "rf/block_data.h"

#include <gtest/gtest.h>

#include <complex>

namespace vdx {
namespace {

using cd = std::complex<double>;

BlockData twoPoints() {
    BlockData d;
    d.referenceOhm = 50;
    d.points = {{100, {{0.1, 0.2}, {2, -1}, {0.01, 0}, {0.3, 0.1}}},
                {200, {{0.3, -0.2}, {1, 1}, {0.03, 0.02}, {0.1, -0.1}}}};
    d.noise = {{100, 1.0, {0.4, 0.1}, 10}, {300, 2.0, {0.2, 0.3}, 20}};
    return d;
}

TEST(BlockData, InterpolatesLinearlyInsideAndRefusesOutside) {
    const BlockData d = twoPoints();
    const std::optional<SParameters> mid = blockAt(d, 125);
    ASSERT_TRUE(mid);
    EXPECT_LT(std::abs(mid->s11 - cd(0.15, 0.1)), 1e-15);
    EXPECT_LT(std::abs(mid->s21 - cd(1.75, -0.5)), 1e-15);
    EXPECT_LT(std::abs(mid->s12 - cd(0.015, 0.005)), 1e-15);
    EXPECT_LT(std::abs(mid->s22 - cd(0.25, 0.05)), 1e-15);
    EXPECT_EQ(blockAt(d, 200)->s21, cd(1, 1));
    EXPECT_EQ(blockAt(d, 100)->s11, cd(0.1, 0.2));
    for (const double outside : {99.999, 200.001, -1.0, std::nan("")}) EXPECT_FALSE(blockAt(d, outside));
    const std::optional<NoisePoint> n = noiseAt(d, 150);
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->nfMinDb, 1.25);
    EXPECT_DOUBLE_EQ(n->rnOhm, 12.5);
    EXPECT_FALSE(noiseAt(d, 301));
    EXPECT_FALSE(noiseAt(BlockData{}, 150));
}

TEST(BlockData, RenormalisesThroughTheImpedanceMatrix) {
    const SParameters s{{0.3, -0.4}, {2.5, 1.0}, {0.05, 0.02}, {-0.2, 0.5}};
    const double r1 = 50, r2 = 75;
    // Z from S at r1, then S from Z at r2, entry by entry.
    const cd d = (1.0 - s.s11) * (1.0 - s.s22) - s.s12 * s.s21;
    const cd z11 = r1 * ((1.0 + s.s11) * (1.0 - s.s22) + s.s12 * s.s21) / d, z12 = r1 * 2.0 * s.s12 / d,
             z21 = r1 * 2.0 * s.s21 / d, z22 = r1 * ((1.0 - s.s11) * (1.0 + s.s22) + s.s12 * s.s21) / d;
    const cd e = (z11 + r2) * (z22 + r2) - z12 * z21;
    const SParameters want{((z11 - r2) * (z22 + r2) - z12 * z21) / e, 2.0 * z21 * r2 / e, 2.0 * z12 * r2 / e,
                           ((z11 + r2) * (z22 - r2) - z12 * z21) / e};
    const SParameters got = renormalised(s, r1, r2);
    EXPECT_LT(std::abs(got.s11 - want.s11), 1e-13);
    EXPECT_LT(std::abs(got.s21 - want.s21), 1e-13);
    EXPECT_LT(std::abs(got.s12 - want.s12), 1e-13);
    EXPECT_LT(std::abs(got.s22 - want.s22), 1e-13);
    const cd g{0.2, 0.3};
    const cd z = r1 * (1.0 + g) / (1.0 - g);
    EXPECT_LT(std::abs(renormalisedGamma(g, r1, r2) - (z - r2) / (z + r2)), 1e-15);
    const SParameters f = flipped(s);
    EXPECT_EQ(f.s11, s.s22);
    EXPECT_EQ(f.s21, s.s12);
}

}  // namespace
}  // namespace vdx
