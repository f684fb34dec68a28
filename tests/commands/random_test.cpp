// The random generator: splitmix64 as published, turned into doubles in [0, 1) with 53 bits.
#include "commands/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace vdx {
namespace {

TEST(RandomBits, FollowThePublishedSequence) {
    // The reference outputs of splitmix64 for seed 1234567.
    constexpr std::array<std::uint64_t, 5> kExpected = {6457827717110365317ULL, 3203168211198807973ULL,
                                                        9817491932198370423ULL, 4593380528125082431ULL,
                                                        16408922859458223821ULL};
    std::uint64_t state = 1234567;
    for (std::size_t k = 0; k < kExpected.size(); ++k) EXPECT_EQ(nextRandomBits(state), kExpected[k]) << k;
}

TEST(RandomBits, EachDrawMovesTheStateByTheGoldenGamma) {
    // What lets a test count the draws a run took from the state alone.
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const std::uint64_t start = state;
    for (int k = 0; k < 7; ++k) nextUniform(state);
    EXPECT_EQ(state, start + 7 * 0x9E3779B97F4A7C15ULL);
}

TEST(RandomUniform, BitsMapOntoTheHalfOpenUnitInterval) {
    struct Case {
        std::uint64_t bits;
        double expected;
    };
    for (const Case c : {Case{0, 0.0}, Case{0x7FF, 0.0}, Case{0x800, std::ldexp(1.0, -53)},
                         Case{0x8000000000000000ULL, 0.5}, Case{~0ULL, 1 - std::ldexp(1.0, -53)}}) {
        EXPECT_EQ(uniformFromBits(c.bits), c.expected) << std::hex << c.bits;
    }
    EXPECT_LT(uniformFromBits(~0ULL), 1.0);
}

TEST(RandomUniform, FiveBinsOfAHundredThousandDrawsMatchTheReferenceCounts) {
    // Published counts of floor(5 x) for 100000 draws of splitmix64 from seed 987654321.
    constexpr std::array<int, 5> kExpected = {20027, 19892, 20073, 19978, 20030};
    std::array<int, 5> counts{};
    std::uint64_t state = 987654321;
    for (int k = 0; k < 100000; ++k) {
        const double x = nextUniform(state);
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ++counts[static_cast<std::size_t>(std::floor(5 * x))];
    }
    EXPECT_EQ(counts, kExpected);
}

}  // namespace
}  // namespace vdx
