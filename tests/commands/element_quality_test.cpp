// Key "Q" on the selected element, the list mark, the loss rows of F6 and the Q through F8, Del,
// undo and redo, driven headless through the whole program.
#include "commands/element_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

class Quality : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    TempDir dir;
};

const std::string kStart = kToMainLoop + "II25{Enter}X-30{Enter}";
const std::string kL = "{F8}L0.0875{Enter}S", kC = "{F8}C31.8{Enter}P";

double qualityOf(const HeadlessRun& run, int row) {
    return run.state.design.elementTable[static_cast<std::size_t>(row)].quality;
}

int countOf(const HeadlessRun& run, const std::string& text) {
    int n = 0;
    for (const std::string& line : run.lines())
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++n;
    return n;
}

TEST_F(Quality, KeySetsTheSelectedLOrCAndNothingElse) {
    const struct {
        const char* name;
        std::string keys;
        double q1, q2;
        int beeps;
    } cases[] = {
        {"the issue's example", kL + "{F6}Q40{Enter}", 40, 0, 0},
        {"the second element", kL + kC + "{F6}{F6}Q200{Enter}", 0, 200, 0},
        {"after Q nothing is selected: F8 appends", kL + "{F6}Q40{Enter}" + kC, 40, 0, 0},
        {"the fields' prefixes", kL + "{F6}Q1.5k{Enter}", 1500, 0, 0},
        {"no number", kL + "{F6}Q40x{Enter}{Esc}", 0, 0, 1},
        {"negative: refused, then Esc", kL + "{F6}Q-40{Enter}{Esc}", 0, 0, 1},
        {"negative, then a good one", kL + "{F6}Q-40{Enter}60{Enter}", 60, 0, 1},
        {"Esc leaves it", kL + "{F6}Q40{Enter}{F6}Q75{Esc}", 40, 0, 0},
        {"0 makes it ideal", kL + "{F6}Q40{Enter}{F6}Q0{Enter}", 0, 0, 0},
        {"nothing selected", kL + "Q", 0, 0, 1},
        {"a Z beeps", "{F8}Z5{Enter}10{Enter}S{F6}Q", 0, 0, 1},
        {"F8 rewrites and keeps it", kL + "{F6}Q40{Enter}{F6}{F8}L0.1{Enter}S", 40, 0, 0},
        {"a rewrite to another kind drops it", kL + "{F6}Q40{Enter}{F6}{F8}Z5{Enter}0{Enter}S", 0, 0, 0},
        {"Del: it follows its element", kL + kC + "{F6}{F6}Q200{Enter}{F6}{Del}", 200, 0, 0},
        {"undo", kL + "{F6}Q40{Enter}{Ctrl-Z}", 0, 0, 0},
        {"undo, redo", kL + "{F6}Q40{Enter}{Ctrl-Z}{Ctrl-Y}", 40, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run(kStart + c.keys);
        run.run();
        EXPECT_EQ(qualityOf(run, 1), c.q1);
        EXPECT_EQ(qualityOf(run, 2), c.q2);
        EXPECT_EQ(test::beeps(run.platform) - 1, c.beeps);  // the start-up screen beeps once
    }
}

TEST_F(Quality, PromptsInBothLanguagesAndMarksTheRow) {
    HeadlessRun english(kStart + kL + "{F6}Q");
    english.run();
    EXPECT_EQ(english.cells(23, 60, 70), "Q(0=ideal)=");
    dir.write("vdx.cfg", "299.792\n20\n\nI\n");
    HeadlessRun italian(kStart + kL + "{F6}Q");
    italian.run();
    EXPECT_EQ(italian.cells(23, 60, 71), "Q(0=ideale)=");
    dir.write("vdx.cfg", test::kEnglishConfig);
    // The list row: "L +8.75E-02 S", the key label, then "q" in column 77.
    HeadlessRun marked(kStart + kL + "{F6}Q40{Enter}");
    marked.run();
    EXPECT_EQ(marked.cells(13, 60, 77), "L +8.75E-02 S A-Zq");
    HeadlessRun ideal(kStart + kL);
    ideal.run();
    EXPECT_EQ(ideal.cells(13, 77, 77), " ");
}

// 25 - j30 ohm, 0.0875 uH of Q 40 in series, 31.8 pF of Q 200 in parallel, at 100 MHz (π as the
// program has it): the loss is Re Z1 / Re ZL through the L, Re Y2 / Re Y1 through the C.
TEST_F(Quality, NodeReadoutShowsTheLossToTheLoadOnce) {
    const std::complex<double> zl{25, -30}, j{0, 1};
    const double w = 2 * test::kProgramPi * 100;
    const std::complex<double> xl = j * w * 0.0875, xc = 1.0 / (j * w * 31.8e-6);
    const std::complex<double> z1 = zl + xl + std::abs(xl) / 40.0;
    const std::complex<double> z2 = 1.0 / (1.0 / z1 + 1.0 / (xc + std::abs(xc) / 200.0));
    const double loss1 = 10 * std::log10(z1.real() / zl.real());
    const double loss2 = loss1 + 10 * std::log10((1.0 / z2).real() / (1.0 / z1).real());
    const auto gammaSquared = [](std::complex<double> z) { return std::norm((z - 50.0) / (z + 50.0)); };
    const auto shown = [](const char* label, double db) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%+.3f dB", label, db);
        return std::string(text);
    };
    const std::string design = kStart + kL + "{F6}Q40{Enter}" + kC + "{F6}{F6}Q200{Enter}";
    for (int node : {1, 2}) {
        SCOPED_TRACE(node);
        HeadlessRun run(design + (node == 1 ? "{F6}" : "{F6}{F6}"));
        run.run();
        const std::complex<double> z = node == 1 ? z1 : z2;
        EXPECT_EQ(run.cells(22, 60, 73), shown("Loss=", node == 1 ? loss1 : loss2));
        EXPECT_EQ(run.cells(23, 60, 73), shown("Mism=", 10 * std::log10(1 - gammaSquared(z))));
        EXPECT_EQ(countOf(run, "Loss="), 1);
    }
    // Back on the cursor, the start values come back.
    HeadlessRun back(design + "{F6}{F6}{F6}");
    back.run();
    EXPECT_EQ(back.cells(22, 60, 75), "  R= +2.5000E+01");
    EXPECT_EQ(countOf(back, "Loss="), 0);
    // An ideal ladder burns nothing.
    HeadlessRun ideal(kStart + kL + kC + "{F6}{F6}");
    ideal.run();
    EXPECT_EQ(ideal.cells(22, 60, 73), "Loss=+0.000 dB");
}

}  // namespace
}  // namespace vdx
