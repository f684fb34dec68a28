// Ctrl-K and Ctrl-F in the whole program: the markers' pixels where the chart mapping puts the Γ of
// each element's output worked out here with std::complex, also after tuning while they are shown, the
// panel's rows, every pixel back once Ctrl-K takes them off, and typed frequencies kept with the design.
#include "commands/frequency_markers_command.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/chart_pixel.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_picture.h"
#include "view/frequency_markers.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

const std::string kDesign =
    test::kToMainLoop + "II25{Enter}C53.05{Enter}{F8}L0.0875{Enter}S{F8}C31.8{Enter}P";

// The impedances at the outputs of the L (uH) and of the C (pF) at f MHz.
std::vector<Complex> impedancesAt(double f, double l = 0.0875, double c = 31.8) {
    const double w = 2 * test::kProgramPi * f;
    const Complex afterL = Complex(25, -1 / (w * 53.05e-6)) + Complex(0, w * l);
    const Complex afterC = 1.0 / (1.0 / afterL + Complex(0, w * c * 1e-6));
    return {afterL, afterC};
}

// Their reflections against 50 ohm.
std::vector<Complex> outputsAt(double f, double l = 0.0875, double c = 31.8) {
    std::vector<Complex> g;
    for (const Complex z : impedancesAt(f, l, c)) g.push_back(test::gammaOf(z, 50));
    return g;
}

// A marker's list row, "1 48.2-j125 1.23", against the impedance z: its number, R and X to the three
// figures shown, and the SWR.
void expectMarkerRow(const std::string& row, int marker, Complex z) {
    int number = 0;
    double r = 0, x = 0, swr = 0;
    char sign = 0;
    ASSERT_EQ(std::sscanf(row.c_str(), "%d %lf%cj%lf %lf", &number, &r, &sign, &x, &swr), 5) << row;
    const double gamma = std::abs((z - 50.0) / (z + 50.0));
    EXPECT_EQ(number, marker) << row;
    EXPECT_NEAR(r, z.real(), 0.006 * std::abs(z.real()) + 0.006) << row;
    EXPECT_NEAR(sign == '-' ? -x : x, z.imag(), 0.006 * std::abs(z.imag()) + 0.006) << row;
    EXPECT_NEAR(swr, (1 + gamma) / (1 - gamma), 0.006 * swr) << row;
}

class FrequencyMarkers : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

// Ctrl-K before keys and again after them leaves the screen the keys alone leave.
void expectHiddenAsNeverShown(const std::string& design, const std::string& keys) {
    test::HeadlessRun hidden(design + "{Ctrl-K}" + keys + "{Ctrl-K}");
    hidden.run();
    test::HeadlessRun plain(design + keys);
    plain.run();
    EXPECT_TRUE(test::sameScreen(plain.screen, hidden.screen)) << keys;
}

int chartColour(const Raster& screen, test::Pixel at) {
    return screen.at(at.x + 1, at.y + 1);
}

TEST_F(FrequencyMarkers, DotsLieOnEachOutputAtTheRequirementsFrequenciesAndGoAwayToThePixel) {
    const std::string requirement = "{Ctrl-B}80{Enter}120{Enter}1.5{Enter}";
    test::HeadlessRun before(kDesign + requirement);
    before.run();
    test::HeadlessRun shown(kDesign + requirement + "{Ctrl-K}");
    shown.run();
    for (const double f : {80.0, 100.0, 120.0})
        for (const Complex g : outputsAt(f)) {
            const test::Pixel at = test::pixelOf(g);
            EXPECT_EQ(chartColour(shown.screen, at), chartColour(before.screen, at) ^ 13) << f << " " << g;
        }
    // The output's impedance and SWR at each marker, on the list rows below the two elements.
    const std::vector<double> freqs = {80, 100, 120};
    for (int k = 0; k < 3; ++k)
        expectMarkerRow(shown.cells(15 + k, 60, 76), k + 1, impedancesAt(freqs[k])[1]);
    EXPECT_EQ(shown.cells(18, 60, 76), "             " + before.cells(18, 73, 76));

    // With the L selected (F6), those at its output.
    test::HeadlessRun selected(kDesign + requirement + "{F6}{Ctrl-K}");
    selected.run();
    for (int k = 0; k < 3; ++k)
        expectMarkerRow(selected.cells(15 + k, 60, 76), k + 1, impedancesAt(freqs[k])[0]);

    // Until Ctrl-K again, which gives every pixel and every row back.
    expectHiddenAsNeverShown(kDesign + requirement, "x");
}

TEST_F(FrequencyMarkers, StayShownAndFollowTheDesignWhileItIsTuned) {
    const std::string requirement = "{Ctrl-B}80{Enter}120{Enter}1.5{Enter}";
    // The L up three steps, the C up one, F7 and the C down again: each key redraws the arcs.
    const std::string tuning = "AAAS{F7}X";
    test::HeadlessRun tuned(kDesign + requirement + tuning);
    tuned.run();
    test::HeadlessRun shown(kDesign + requirement + "{Ctrl-K}" + tuning);
    shown.run();
    ASSERT_TRUE(shown.state.markers.shown);
    const double l = shown.state.design.elementTable[1].value, c = shown.state.design.elementTable[2].value;
    ASSERT_NE(l, 0.0875);
    ASSERT_NE(c, 31.8);
    // Left of the panel, the screen differs from the one without them only by the markers' bits...
    int differing = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 8 * 59; ++x)
            if (tuned.screen.at(x, y) != shown.screen.at(x, y)) {
                ++differing;
                EXPECT_EQ(tuned.screen.at(x, y) ^ 13, shown.screen.at(x, y)) << x << " " << y;
            }
    EXPECT_GT(differing, 0);
    // ... and they lie where the tuned design's outputs are.
    for (const double f : {80.0, 100.0, 120.0})
        for (const Complex g : outputsAt(f, l, c)) {
            const test::Pixel at = test::pixelOf(g);
            EXPECT_EQ(chartColour(shown.screen, at), chartColour(tuned.screen, at) ^ 13) << f << " " << g;
        }
    expectMarkerRow(shown.cells(15, 60, 76), 1, impedancesAt(80, l, c)[1]);

    // Taken off after tuning: the screen of the same tuning without them.
    expectHiddenAsNeverShown(kDesign + requirement, tuning);
    // And an element added while they are shown takes its row; the markers move down.
    test::HeadlessRun added(kDesign + requirement + "{Ctrl-K}{F8}L0.01{Enter}S");
    added.run();
    ASSERT_EQ(added.state.design.elementCount, 3);
    EXPECT_EQ(added.cells(15, 60, 60), "L");
    EXPECT_EQ(added.cells(16, 60, 60), "1");
    expectHiddenAsNeverShown(kDesign + requirement, "{F8}L0.01{Enter}S");
    // Autotune (# with the cursor moved off the output) and undo move them too.
    expectHiddenAsNeverShown(kDesign + requirement, "{Up}{Up}{Left}#{Ctrl-Z}#");
}

TEST_F(FrequencyMarkers, TypedFrequenciesReplaceTheRequirementsAndAreSaved) {
    test::HeadlessRun run(kDesign + "{Ctrl-F}95{Enter}105.5{Enter}{Enter}{Ctrl-K}");
    run.run();
    EXPECT_EQ(typedMarkerFrequencies(run.state.design.extensions), (std::vector<double>{95, 105.5}));
    EXPECT_EQ(*run.state.design.extensions.find("markers.f"), "95,105.5");
    expectMarkerRow(run.cells(15, 60, 76), 1, impedancesAt(95)[1]);
    expectMarkerRow(run.cells(16, 60, 76), 2, impedancesAt(105.5)[1]);
    const test::Pixel at = test::pixelOf(outputsAt(105.5)[0]);
    test::HeadlessRun before(kDesign + "{Ctrl-F}95{Enter}105.5{Enter}{Enter}");
    before.run();
    EXPECT_EQ(chartColour(run.screen, at), chartColour(before.screen, at) ^ 13);
    // An empty first entry goes back to the requirement's (here: none, so f0); Esc keeps the list.
    test::HeadlessRun cleared(kDesign + "{Ctrl-F}95{Enter}{Enter}{Ctrl-F}{Enter}");
    cleared.run();
    EXPECT_EQ(cleared.state.design.extensions.find("markers.f"), nullptr);
    test::HeadlessRun kept(kDesign + "{Ctrl-F}95{Enter}{Enter}{Ctrl-F}70{Enter}{Esc}");
    kept.run();
    EXPECT_EQ(typedMarkerFrequencies(kept.state.design.extensions), (std::vector<double>{95}));
}

TEST(MarkerFrequencies, TheBlocksListAndTheDefaults) {
    Extensions block;
    EXPECT_EQ(markerFrequencies(block, 100), (std::vector<double>{100}));
    setBandRequirement(block, BandRequirement{90, 110, 2});
    EXPECT_EQ(markerFrequencies(block, 100), (std::vector<double>{90, 100, 110}));
    EXPECT_EQ(markerFrequencies(block, 200), (std::vector<double>{90, 110}));
    // A list that is not one of up to five positive numbers counts as none.
    for (const char* bad : {"", "1,,2", "1,-2", "x", "1,2,3,4,5,6", "1 ,2"}) {
        block.set("markers.f", bad);
        EXPECT_TRUE(typedMarkerFrequencies(block).empty()) << bad;
    }
    block.set("markers.f", "1,2.5,3,4,5");
    EXPECT_EQ(typedMarkerFrequencies(block), (std::vector<double>{1, 2.5, 3, 4, 5}));
}

}  // namespace
}  // namespace vdx
