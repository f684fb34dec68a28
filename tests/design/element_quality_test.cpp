// The Q of L and C parts in the design file's extension block: written only for lossy parts, read
// back exactly, and every other design saved as before.
#include "design/element_quality.h"

#include <gtest/gtest.h>

#include <string>

#include "design/network_file.h"
#include "design/program_state.h"

namespace vdx {
namespace {

constexpr const char* kBlockMarker = "\r\n[extensions]\r\n";

ProgramState twoParts(double qL, double qC) {
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    s.design.elementCount = 2;
    s.engine.computeFrom = 1;
    s.engine.computeTo = 2;
    s.engine.gammaTable[0] = {-0.2, 0.125, 1};
    s.design.elementTable[1] = Element{kKindInductor, 0.0875, kConnectionSeries};
    s.design.elementTable[2] = Element{kKindCapacitor, 31.8, kConnectionParallel};
    s.design.elementTable[1].quality = qL;
    s.design.elementTable[2].quality = qC;
    return s;
}

ProgramState loaded(const std::string& text) {
    ProgramState s;
    applyNetworkFile(readNetworkFile(text), s);
    return s;
}

TEST(ElementQualityFile, AnIdealDesignHasNoBlockAndALossyOneRoundTripsByteForByte) {
    const std::string ideal = networkFileText(twoParts(0, 0));
    EXPECT_EQ(ideal.find("[extensions]"), std::string::npos);
    // The 127 lines are the ideal design's; the block adds one line a lossy part.
    const std::string lossy = networkFileText(twoParts(40, 200));
    EXPECT_EQ(lossy,
              ideal.substr(0, ideal.size() - 2) + kBlockMarker + "element.1.q=40\r\nelement.2.q=200\r\n");
    const ProgramState back = loaded(lossy);
    EXPECT_EQ(back.design.elementTable[1].quality, 40);
    EXPECT_EQ(back.design.elementTable[2].quality, 200);
    EXPECT_EQ(networkFileText(back), lossy);
    // A Q that needs every digit comes back as the same double.
    const std::string odd = networkFileText(twoParts(1.0 / 3, 0));
    EXPECT_NE(odd.find("element.1.q=0.3333333333333333\r\n"), std::string::npos);
    EXPECT_EQ(loaded(odd).design.elementTable[1].quality, 1.0 / 3);
    EXPECT_EQ(networkFileText(loaded(odd)), odd);
}

TEST(ElementQualityFile, WhatIsNoQReadsIdealAndIsWrittenBackAsItWas) {
    const std::string ideal = networkFileText(twoParts(0, 0));
    const std::string lines = ideal.substr(0, ideal.size() - 2);
    const struct {
        const char* value;
        double q;
    } cases[] = {{"-5", 0}, {"abc", 0}, {"0", 0}, {"nan", 0}, {"1e999", 0}, {"40.0", 40}, {" 75", 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = lines + kBlockMarker + "other.key=x\r\nelement.1.q=" + c.value + "\r\n";
        const ProgramState back = loaded(text);
        EXPECT_EQ(back.design.elementTable[1].quality, c.q);
        EXPECT_EQ(back.design.elementTable[2].quality, 0);
        EXPECT_EQ(networkFileText(back), text);
    }
    // A file without the block is ideal, whatever the state held before the load.
    ProgramState s = twoParts(40, 200);
    applyNetworkFile(readNetworkFile(ideal), s);
    EXPECT_EQ(s.design.elementTable[1].quality, 0);
    EXPECT_EQ(s.design.elementTable[2].quality, 0);
}

TEST(ElementQualityFile, KeysFollowTheRowsAndOnlyTheElements) {
    Extensions block;
    block.set("measured.load", "7.s1p");
    block.set(qualityKey(2), "60");
    std::array<Element, kElementRows> table{};
    table[1].quality = 25;
    table[2].quality = 0;   // the part that had Q 60 is ideal now
    table[4].quality = 80;  // beyond the count: a row a new network left behind
    putElementQualities(block, table, 3);
    ASSERT_EQ(block.lines().size(), 2u);
    EXPECT_EQ(block.lines()[0], (ExtensionLine{"measured.load", "7.s1p"}));
    EXPECT_EQ(block.lines()[1], (ExtensionLine{"element.1.q", "25"}));
    std::array<Element, kElementRows> back{};
    back[6].quality = 9;
    takeElementQualities(block, back);
    EXPECT_EQ(back[1].quality, 25);
    EXPECT_EQ(back[6].quality, 0);
}

}  // namespace
}  // namespace vdx
