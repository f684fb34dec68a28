#include "text/si_prefix.h"

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace vdx {
namespace {

TEST(SiPrefix, ScalesIntoTheFieldsUnit) {
    struct Case {
        const char* text;
        int unit;
        double expected;
    };
    // Expected values worked by hand: prefix power minus unit power.
    const Case cases[] = {
        {"87.5n", kUnitMicrohenry, 0.0875},  // 87.5e-9 H in uH
        {"2.2n", kUnitPicofarad, 2200},      // 2.2e-9 F in pF
        {"150m", kUnitOne, 0.15},
        {"4.7k", kUnitOne, 4700},
        {"1u", kUnitMicrohenry, 1},
        {"10\xE6", kUnitPicofarad, 1e7},  // the micro sign of code page 437
        {"3p", kUnitPicofarad, 3},
        {"3p", kUnitMicrohenry, 3e-6},
        {"-1.5m", kUnitOne, -0.0015},
        {"1e3k", kUnitOne, 1e6},      // an exponent and a prefix add up
        {"2.5kohm", kUnitOne, 2500},  // what follows the prefix is ignored
        {".1n", kUnitPicofarad, 100},
        {"47", kUnitPicofarad, 47},  // no prefix: as typed
        {"1e", kUnitOne, 1},         // an "e" without digits is no prefix either
        {"k", kUnitOne, 0},          // no number
        {"", kUnitOne, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(prefixedValue(c.text, c.unit), c.expected) << c.text;
    // Exact decimal scaling: the correctly rounded double, not 87.5 * 1e-3.
    EXPECT_EQ(prefixedValue("87.5n", kUnitMicrohenry), 0.0875);
    EXPECT_EQ(prefixedValue("0.3m", kUnitOne), 0.0003);
}

class PrefixedEditor : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(PrefixedEditor, ValueFieldsTakePrefixesOtherFieldsDoNot) {
    test::HeadlessRun run(test::kToMainLoop +
                          "II25{Enter}X-30{Enter}"
                          "{F8}L87.5n{Enter}S"
                          "{F8}C2.2n{Enter}P"
                          "{F8}T150m{Enter}50{Enter}0.66m{Enter}{Enter}4"
                          "{F8}Z4.7k{Enter}1k{Enter}S");
    run.run();
    const auto& s = run.state;
    ASSERT_EQ(s.design.elementCount, 4);
    EXPECT_EQ(s.design.elementTable[1].value, 0.0875);
    EXPECT_EQ(s.design.elementTable[2].value, 2200);
    EXPECT_EQ(s.design.elementTable[3].value, 0.15);
    EXPECT_EQ(s.design.elementTable[3].speedFactor, 0.66);  // the speed field takes no prefix: "m" not typed
    EXPECT_EQ(s.design.elementTable[4].value, 4700);
    EXPECT_EQ(s.design.elementTable[4].ztx, 1000);
    EXPECT_EQ(run.cells(13, 60, 72), "L +8.75E-02 S");
}

}  // namespace
}  // namespace vdx
