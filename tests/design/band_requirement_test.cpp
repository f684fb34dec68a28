// The band requirement in the extension block: what a save writes, what a read takes back, and what it
// refuses.
#include "design/band_requirement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/exact_number.h"

namespace vdx {
namespace {

TEST(BandRequirement, KeysRoundTripToTheSameDoubles) {
    // A short number stays short; one that needs all 17 digits keeps them.
    const BandRequirement requirement{140, 0.1 + 0.2 + 145.0, 1.5};
    Extensions block;
    setBandRequirement(block, requirement);
    ASSERT_EQ(block.lines().size(), 3u);
    EXPECT_EQ(*block.find("band.f1"), "140");
    EXPECT_EQ(*block.find("band.swr"), "1.5");
    EXPECT_EQ(bandRequirementOf(block), requirement);
    EXPECT_EQ(exactNumberOf(shortestText(1.0 / 3)), 1.0 / 3);
}

TEST(BandRequirement, NoneTakesTheKeysOutAndLeavesOthers) {
    Extensions block;
    block.set("measured.load", "5.s1p");
    setBandRequirement(block, BandRequirement{1, 2, 2});
    setBandRequirement(block, std::nullopt);
    ASSERT_EQ(block.lines().size(), 1u);
    EXPECT_EQ(block.lines()[0].key, "measured.load");
    // An unusable requirement is written as none.
    setBandRequirement(block, BandRequirement{2, 1, 2});
    EXPECT_EQ(block.lines().size(), 1u);
}

TEST(BandRequirement, ABlockWithoutASoundRequirementHasNone) {
    const struct {
        const char *f1, *f2, *swr;
    } cases[] = {
        {"140", "150", nullptr},                       // a key missing
        {"140", "150", "x"},                           // no number
        {"140", "150", " 2"},                          // blanks are no part of a number here
        {"140", "150", "2 "},    {"150", "140", "2"},  // falling band
        {"0", "140", "2"},                             // f1 not positive
        {"140", "inf", "2"},                           // not finite
        {"140", "150", "1"},                           // SWR of 1 cannot be kept
        {"140", "150", "nan"},
    };
    for (const auto& c : cases) {
        Extensions block;
        block.set("band.f1", c.f1);
        block.set("band.f2", c.f2);
        if (c.swr) block.set("band.swr", c.swr);
        EXPECT_FALSE(bandRequirementOf(block)) << c.f1 << " " << c.f2 << " " << (c.swr ? c.swr : "-");
    }
}

TEST(BandRequirement, SwrAndReflectionAreInverse) {
    EXPECT_DOUBLE_EQ(reflectionOfSwr(2), 1.0 / 3);
    EXPECT_DOUBLE_EQ(swrOfReflection(0.2), 1.5);
    EXPECT_TRUE(std::isinf(swrOfReflection(1)));
    EXPECT_TRUE(std::isinf(swrOfReflection(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace vdx
