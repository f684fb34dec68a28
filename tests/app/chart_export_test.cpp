// The chart export: the picture of a saved design holds the arcs the program draws on opening it (on
// the circles of the Smith chart worked out here), the panel rows the screen shows, the configured
// colours, and refusals that name the option or file and write nothing.
#include "app/chart_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "app/startup.h"
#include "design/network_file.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using cd = std::complex<double>;
using test::makeElement;

constexpr double kRowHeight = 480.0 / 350.0;
// 50 points per arc, Italian, the Z layer in 6-bit colour 9: blue at two-thirds and at one-third.
constexpr const char* kConfig = "299.792\n50\n\nI\n32\n32\n9\n2\n4\n56\n";
constexpr double kPointsPerArc = 50;
const cd kStartZ(25, -30);  // ohm, at Z0 = 50

// R + jX, then a series L of 0.05 uH and a parallel C of 20 pF, at 100 MHz.
std::string designText() {
    ProgramState s;
    const cd g = (kStartZ - 50.0) / (kStartZ + 50.0);
    test::Design()
        .startAt(g)
        .add(makeElement(kKindInductor, kConnectionSeries, 0.05))
        .add(makeElement(kKindCapacitor, kConnectionParallel, 20))
        .applyTo(s);
    s.design.startImpedanceMode = kStartReflection;
    s.design.startEntry.menuLetter = 'C';
    s.design.startEntry.polarMagnitude = std::abs(g);
    s.design.startEntry.polarAngleDeg = std::arg(g) * 180 / std::numbers::pi;
    return networkFileText(s);
}

// A polyline's points back in the reflection plane: picture units to chart pixels to Γ.
std::vector<cd> gammasOf(const std::string& points) {
    std::vector<cd> gammas;
    static const std::regex kPoint(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(points.begin(), points.end(), kPoint); it != std::sregex_iterator();
         ++it) {
        const double x = std::stod((*it)[1]) - 1.5, y = std::stod((*it)[2]) / kRowHeight - 1.5;
        gammas.emplace_back((x - 234) / 232, (173 - y) / 172);
    }
    return gammas;
}

std::string polylineOf(const std::string& svg, int element) {
    const std::regex kLine("<polyline id=\"arc-" + std::to_string(element) + "\" points=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(svg, m, kLine) ? m[1].str() : std::string();
}

std::vector<std::string> readoutTexts(const std::string& svg) {
    const std::size_t from = svg.find("<g id=\"readout\"");
    std::vector<std::string> texts;
    static const std::regex kText(R"(<text[^>]*>([^<]*)</text>)");
    for (auto it = std::sregex_iterator(svg.begin() + static_cast<std::ptrdiff_t>(from), svg.end(), kText);
         it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1]);
    return texts;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class ChartExport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", kConfig);
        dir.write("3.vdx", designText());
    }
    std::string run(const std::vector<std::string>& args) {
        const Result<ChartExportRequest> request = parseChartExportArguments(args);
        if (!request) return request.message();
        return exportChart(*request, "vdx.cfg").message();
    }
    test::TempDir dir;
};

TEST_F(ChartExport, TheArcsTheProgramDrawsOnOpeningTheDesignOnTheirCircles) {
    ASSERT_EQ(run({"--export-svg", "out.svg", "--design", "3.vdx"}), "");
    const std::string svg = test::fileContent(dir.path() / "out.svg");

    // The series L keeps R: its arc lies on the circle r = 0.5, from the start onwards.
    const std::vector<cd> first = gammasOf(polylineOf(svg, 1));
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kPointsPerArc) + 1);
    const double r = kStartZ.real() / 50;
    for (const cd g : first) EXPECT_NEAR(std::abs(g - cd(r / (1 + r), 0)), 1 / (1 + r), 2e-5) << g;
    EXPECT_NEAR(std::abs(first.front() - (kStartZ - 50.0) / (kStartZ + 50.0)), 0, 2e-5);
    // It ends at R + j(X + ωL), where the parallel C's arc begins, on the circle of that node's G.
    const double omega = 2 * std::numbers::pi * 100e6;
    const cd z1 = kStartZ + cd(0, omega * 0.05e-6);
    EXPECT_NEAR(std::abs(first.back() - (z1 - 50.0) / (z1 + 50.0)), 0, 2e-5);
    const std::vector<cd> second = gammasOf(polylineOf(svg, 2));
    ASSERT_EQ(second.size(), static_cast<std::size_t>(kPointsPerArc) + 1);
    const double g1 = (50.0 / z1).real();
    for (const cd g : second) EXPECT_NEAR(std::abs(g - cd(-g1 / (1 + g1), 0)), 1 / (1 + g1), 2e-5) << g;
    const cd y2 = 1.0 / z1 + cd(0, omega * 20e-12);
    EXPECT_NEAR(std::abs(second.back() - (1.0 / y2 - 50.0) / (1.0 / y2 + 50.0)), 0, 2e-5);

    // The Z grid in the configured colour; Y, R and Q are off, as after opening.
    EXPECT_NE(svg.find("<g id=\"grid-impedance\" fill=\"none\" stroke-width=\"1\" stroke=\"#0000FF\">"),
              std::string::npos);
    for (const char* off : {"grid-admittance", "grid-polar", "grid-constant-q"})
        EXPECT_EQ(svg.find(off), std::string::npos) << off;
}

TEST_F(ChartExport, ThePanelRowsTheProgramShowsAfterOpeningTheDesign) {
    ASSERT_EQ(
        run({"--export-svg", "out.svg", "--design", "3.vdx", "--layers", "q,Z", "--background", "black"}),
        "");
    const std::string svg = test::fileContent(dir.path() / "out.svg");
    EXPECT_NE(svg.find("grid-impedance"), std::string::npos);
    EXPECT_NE(svg.find("grid-constant-q"), std::string::npos);

    // The program itself, opening the same file as `veldranox 3.vdx` does.
    test::HeadlessRun program(" ");
    const NetworkFileRead read = readNetworkFile(test::fileContent(dir.path() / "3.vdx"));
    program.runWith([&](Program& p) { runProgram(p, &read); });
    std::vector<std::string> shown;
    for (int row = 1; row <= 11; ++row) shown.push_back(trimmed(program.cells(row, 60, 80)));
    EXPECT_EQ(readoutTexts(svg), shown);
    EXPECT_EQ(shown[0], "     50.0000 Ohm");
    EXPECT_EQ(shown[10].substr(0, 4), "ROS=");  // the Italian label
}

TEST_F(ChartExport, RefusalsNameTheOptionOrFileAndWriteNothing) {
    dir.write("bad.vdx", "not a design\n");
    ProgramState noFrequency;
    test::Design().at(0).applyTo(noFrequency);
    dir.write("f0.vdx", networkFileText(noFrequency));
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--design", "3.vdx"}, "--export-svg needs an output file"},
        {{"--export-svg", "out.svg"}, "--export-svg needs --design FILE.vdx"},
        {{"--export-svg", "out.png", "--design", "3.vdx"}, "--export-svg out.png: the file must end in .svg"},
        {{"--export-svg", "out.svg", "--design"}, "--design needs a value"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--design", "3.vdx"}, "--design given twice"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--from", "1"},
         "--from does not go with --export-svg"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--background", "grey"},
         "--background grey: must be white or black"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--layers", "Z,X"}, "--layers Z,X: not a list"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--layers", "ZY"}, "--layers ZY: not a list"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--layers", "Z,"}, "--layers Z,: not a list"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--layers", ""}, "--layers : not a list"},
        {{"--export-svg", "out.svg", "--design", "3.vdx", "--layers", "Z,z"}, "--layers Z,z: Z given twice"},
        {{"--export-svg", "out.svg", "--design", "missing.vdx"}, "missing.vdx: cannot be read"},
        {{"--export-svg", "out.svg", "--design", "bad.vdx"}, "bad.vdx: not a design file"},
        {{"--export-svg", "out.svg", "--design", "f0.vdx"},
         "f0.vdx: its working frequency is not above 0 MHz"},
        {{"--export-svg", "missing/out.svg", "--design", "3.vdx"},
         "missing/out.svg: cannot write: No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string error = run(c.args);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.svg")) << c.message;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.png")) << c.message;
    }
    // A failed export leaves the previous picture as it was.
    dir.write("keep.svg", "previous\n");
    EXPECT_NE(run({"--export-svg", "keep.svg", "--design", "bad.vdx"}), "");
    EXPECT_EQ(test::fileContent(dir.path() / "keep.svg"), "previous\n");
}

}  // namespace
}  // namespace vdx
