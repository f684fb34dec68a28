// Ctrl-K and Ctrl-F in the whole program: the markers' pixels where the chart mapping puts the Γ of
// each element's output worked out here with std::complex, the panel's rows, every pixel back once a
// key takes them off, and typed frequencies kept with the design.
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

// The outputs of the L and of the C at f MHz.
std::vector<Complex> outputsAt(double f) {
    const double w = 2 * test::kProgramPi * f;
    const Complex afterL = Complex(25, -1 / (w * 53.05e-6)) + Complex(0, w * 0.0875);
    const Complex afterC = 1.0 / (1.0 / afterL + Complex(0, w * 31.8e-6));
    return {test::gammaOf(afterL, 50), test::gammaOf(afterC, 50)};
}

class FrequencyMarkers : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

int chartColour(const Raster& screen, test::Pixel at) {
    return screen.at(at.x + 1, at.y + 1);
}

TEST_F(FrequencyMarkers, DotsLieOnEachOutputAtTheSpecsFrequenciesAndGoAwayToThePixel) {
    const std::string spec = "{Ctrl-B}80{Enter}120{Enter}1.5{Enter}";
    test::HeadlessRun before(kDesign + spec);
    before.run();
    test::HeadlessRun shown(kDesign + spec + "{Ctrl-K}");
    shown.run();
    for (const double f : {80.0, 100.0, 120.0})
        for (const Complex g : outputsAt(f)) {
            const test::Pixel at = test::pixelOf(g);
            EXPECT_EQ(chartColour(shown.screen, at), chartColour(before.screen, at) ^ 13) << f << " " << g;
        }
    // The output's SWR at the first two markers.
    const auto swr = [](Complex g) { return (1 + std::abs(g)) / (1 - std::abs(g)); };
    char row[40];
    std::snprintf(row, sizeof row, "1 80.000 %.3f", swr(outputsAt(80)[1]));
    EXPECT_EQ(shown.cells(22, 60, 59 + static_cast<int>(std::strlen(row))), row);
    std::snprintf(row, sizeof row, "2 100.000 %.3f", swr(outputsAt(100)[1]));
    EXPECT_EQ(shown.cells(23, 60, 59 + static_cast<int>(std::strlen(row))), row);

    // With the L selected (F6), the SWR at its output.
    test::HeadlessRun selected(kDesign + spec + "{F6}{Ctrl-K}");
    selected.run();
    std::snprintf(row, sizeof row, "1 80.000 %.3f", swr(outputsAt(80)[0]));
    EXPECT_EQ(selected.cells(22, 60, 59 + static_cast<int>(std::strlen(row))), row);

    test::HeadlessRun hidden(kDesign + spec + "{Ctrl-K}x");
    hidden.run();
    EXPECT_TRUE(test::sameScreen(before.screen, hidden.screen));
}

TEST_F(FrequencyMarkers, TypedFrequenciesReplaceTheSpecsAndAreSaved) {
    test::HeadlessRun run(kDesign + "{Ctrl-F}95{Enter}105.5{Enter}{Enter}{Ctrl-K}");
    run.run();
    EXPECT_EQ(typedMarkerFrequencies(run.state.design.extensions), (std::vector<double>{95, 105.5}));
    EXPECT_EQ(*run.state.design.extensions.find("markers.f"), "95,105.5");
    EXPECT_EQ(run.cells(22, 60, 67), "1 95.000");
    const test::Pixel at = test::pixelOf(outputsAt(105.5)[0]);
    test::HeadlessRun before(kDesign + "{Ctrl-F}95{Enter}105.5{Enter}{Enter}");
    before.run();
    EXPECT_EQ(chartColour(run.screen, at), chartColour(before.screen, at) ^ 13);
    // An empty first entry goes back to the spec's (here: none, so f0); Esc keeps the list.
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
    setBandSpec(block, BandSpec{90, 110, 2});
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
