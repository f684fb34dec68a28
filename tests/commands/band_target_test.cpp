// The band view against a complex target: Z in the view asks Rt= and Xt=, and the figures are those
// of the mismatch against the target's conjugate, worked out here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/headless_run.h"
#include "support/program_pi.h"

namespace vdx {
namespace {

using test::kProgramPi;

// 25 - j30 ohm with 0.05 uH in series: Z = 25 + jX, X = -30 + w 0.05, w = 2 pi' f. Against the
// target 25 + j10, Γt = (Z - Zt*)/(Z + Zt) = j(X + 10) / (50 + j(X + 10)): the conjugate match at
// X = -10, and SWR < 2 (|Γt| < 1/3) while |X + 10| < 50 / sqrt(8).
const std::string kDesign = test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S";

double frequencyOfReactance(double x) {
    return (x + 30) / 0.05 / (2 * kProgramPi);
}

std::string padded(std::string text) {
    text.resize(21, ' ');
    return text;
}

class BandTarget : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    test::TempDir dir;
};

TEST_F(BandTarget, TheRunIsThatOfTheConjugateMismatch) {
    char range[40];
    const double half = 50 / std::sqrt(8.0);
    std::snprintf(range, sizeof range, "SWR<2:%.3f-%.3f", frequencyOfReactance(-10 - half),
                  frequencyOfReactance(-10 + half));
    test::HeadlessRun run(kDesign + "R1{Enter}150{Enter}Z25{Enter}10{Enter}");
    run.run();
    EXPECT_EQ(run.cells(23, 60, 80), padded(range));
    EXPECT_NE(run.line(2).find("vs Zt=25+j10"), std::string::npos) << run.line(2);
    // Against Z0 the same design at best touches SWR = 2, at X = 0 (25 ohm against 50).
    test::HeadlessRun plain(kDesign + "R1{Enter}150{Enter}");
    plain.run();
    char touch[40];
    std::snprintf(touch, sizeof touch, "SWR<2:%.3f-%.3f", frequencyOfReactance(0), frequencyOfReactance(0));
    EXPECT_EQ(plain.cells(23, 60, 80), padded(touch));
}

TEST_F(BandTarget, EnterAtRtIsZ0AndEscKeepsTheTarget) {
    test::HeadlessRun plain(kDesign + "R1{Enter}150{Enter}");
    plain.run();
    test::HeadlessRun z0(kDesign + "R1{Enter}150{Enter}Z{Enter}");
    z0.run();
    EXPECT_TRUE(test::sameScreen(plain.screen, z0.screen));
    test::HeadlessRun target(kDesign + "R1{Enter}150{Enter}Z25{Enter}10{Enter}");
    target.run();
    test::HeadlessRun kept(kDesign + "R1{Enter}150{Enter}Z25{Enter}10{Enter}Z30{Esc}");
    kept.run();
    EXPECT_TRUE(test::sameScreen(target.screen, kept.screen));
    // A target without resistance is asked again.
    test::HeadlessRun refused(kDesign + "R1{Enter}150{Enter}Z0{Enter}10{Enter}");
    refused.run();
    EXPECT_EQ(refused.cells(22, 60, 62), "Rt=");
    // The view still closes with any other key.
    test::HeadlessRun closed(kDesign + "R1{Enter}150{Enter}Z25{Enter}10{Enter}x");
    closed.run();
    test::HeadlessRun before(kDesign);
    before.run();
    EXPECT_TRUE(test::sameScreen(before.screen, closed.screen));
}

}  // namespace
}  // namespace vdx
