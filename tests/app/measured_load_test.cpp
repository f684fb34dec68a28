// A start read from a measured load: the design file names the load and opening it reads it again;
// a load that is gone leaves the saved R + jX and says so; beyond the load's frequencies the panel, the
// band view and the export say that the start is only the load's end value.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/band_export.h"
#include "commands/network_commands.h"
#include "design/load_reference.h"
#include "output/band_export.h"
#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

using cd = std::complex<double>;

// The load: 30 - j10 ohm at 130 MHz and 60 + j20 ohm at 160 MHz, R and X straight in between.
cd loadOhm(double f) {
    const double t = (f - 130) / 30;
    return {30 + 30 * t, -10 + 30 * t};
}

cd gammaOf(cd z) {
    return (z - 50.0) / (z + 50.0);
}

std::string loadFile() {
    std::ostringstream out;
    out.precision(17);
    out << "# MHz S RI R 50\r\n";
    for (double f : {130.0, 160.0})
        out << f << ' ' << gammaOf(loadOhm(f)).real() << ' ' << gammaOf(loadOhm(f)).imag() << "\r\n";
    return out.str();
}

const std::string kSave = "{F10}";
const std::string kLoad = "{F7}";

void bind(test::HeadlessRun& run) {
    run.program.functionKeys.handlers[10] = saveNetwork;
    run.program.functionKeys.handlers[7] = loadNetwork;
}

class MeasuredLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", "299.792\n20\ndata/\nE\n");
        std::filesystem::create_directory(dir.path() / "data");
        dir.write("data/5.s1p", loadFile());
        // The start from the load at f0 = 145 MHz (45 + j5), saved as design 12.
        test::HeadlessRun saved(" 50{Enter}145{Enter}IF5{Enter}" + kSave + "12{Enter}");
        bind(saved);
        saved.run();
    }
    static void expectStart(const ProgramState& s, cd z) {
        const cd g = gammaOf(z);
        EXPECT_NEAR(s.engine.gammaTable[0][0], g.real(), 1e-9);
        EXPECT_NEAR(s.engine.gammaTable[0][1], g.imag(), 1e-9);
    }
    std::string exportRun(std::vector<std::string> args, std::vector<std::string>& warnings) {
        const Result<ExportRequest> request = parseExportArguments(args);
        if (!request) return request.message();
        return exportBand(*request, "vdx.cfg", realFileSystem(), &warnings).message();
    }
    test::TempDir dir;
};

TEST_F(MeasuredLoad, SavedDesignNamesTheLoadBesideItAndReopensWithItsBand) {
    const std::string text = test::fileContent(dir.path() / "data/12.vdx");
    EXPECT_NE(text.find("\r\n[extensions]\r\nmeasured.load=5.s1p\r\n"), std::string::npos);

    // Opened elsewhere at another f0: the start follows the load again, and the "!" after f0 comes
    // and goes with the load's range.
    test::HeadlessRun opened(" 50{Enter}100{Enter}" + kLoad + "12{Enter}{F5}150{Enter}");
    bind(opened);
    opened.run();
    EXPECT_EQ(opened.state.design.startImpedanceMode, kStartFromTable);
    expectStart(opened.state, loadOhm(150));
    EXPECT_EQ(opened.cells(2, 77, 77), " ");

    test::HeadlessRun beyond(" 50{Enter}100{Enter}" + kLoad + "12{Enter}{F5}200{Enter}");
    bind(beyond);
    beyond.run();
    expectStart(beyond.state, loadOhm(160));  // held at its last point
    EXPECT_EQ(beyond.cells(2, 77, 77), "!");
}

TEST_F(MeasuredLoad, MissingLoadOpensWithTheSavedImpedanceAndSaysSo) {
    std::filesystem::remove(dir.path() / "data/5.s1p");
    test::HeadlessRun opened(" 50{Enter}100{Enter}" + kLoad + "12{Enter}{F5}150{Enter}");
    bind(opened);
    opened.run();
    EXPECT_EQ(opened.cells(22, 60, 78), "Load file missing: ");
    EXPECT_EQ(opened.cells(23, 60, 78), "fixed R+jX used    ");
    EXPECT_EQ(opened.state.design.startImpedanceMode, kStartFixed);
    expectStart(opened.state, loadOhm(145));  // at 150 MHz still the R + jX saved at 145

    // The export says so in one line and uses the same R + jX; --strict-load refuses.
    std::vector<std::string> warnings;
    EXPECT_EQ(exportRun({"--export", "out.csv", "--design", "12.vdx", "--points", "3"}, warnings), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("data/5.s1p"), std::string::npos) << warnings[0];
    warnings.clear();
    std::filesystem::remove(dir.path() / "out.csv");
    EXPECT_NE(exportRun({"--export", "out.csv", "--design", "12.vdx", "--strict-load"}, warnings), "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
}

TEST_F(MeasuredLoad, ExportBeyondTheLoadWarnsOnceOrIsRefused) {
    struct Case {
        double from, to;
        bool strict;
        std::size_t warnings;
        bool written;
    };
    const Case cases[] = {
        {130, 160, false, 0, true},  // within the data: silent
        {130, 160, true, 0, true},
        {100, 200, false, 1, true},  // beyond: written, one line naming the range
        {100, 200, true, 0, false},  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to) + (c.strict ? " strict" : ""));
        std::filesystem::remove(dir.path() / "out.csv");
        std::vector<std::string> args = {
            "--export",           "out.csv",  "--design", "12.vdx", "--from", std::to_string(c.from), "--to",
            std::to_string(c.to), "--points", "5"};
        if (c.strict) args.push_back("--strict-load");
        std::vector<std::string> warnings;
        const std::string failure = exportRun(args, warnings);
        EXPECT_EQ(failure.empty(), c.written) << failure;
        EXPECT_EQ(std::filesystem::exists(dir.path() / "out.csv"), c.written);
        ASSERT_EQ(warnings.size(), c.warnings);
        for (const std::string& w : warnings) EXPECT_NE(w.find("130 to 160 MHz"), std::string::npos) << w;
        if (!c.written) {
            EXPECT_NE(failure.find("130 to 160 MHz"), std::string::npos) << failure;
        }
    }
    // The points themselves: the load's band, its end values outside it.
    std::vector<std::string> warnings;
    ASSERT_EQ(exportRun({"--export", "out.csv", "--design", "12.vdx", "--from", "100", "--to", "200",
                         "--points", "5"},
                        warnings),
              "");
    std::istringstream rows(test::fileContent(dir.path() / "out.csv"));
    std::string line;
    std::getline(rows, line);  // header
    for (double f : {100.0, 125.0, 150.0, 175.0, 200.0}) {
        ASSERT_TRUE(std::getline(rows, line));
        double freq = 0, r = 0, x = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &freq, &r, &x), 3);
        const cd z = loadOhm(std::clamp(f, 130.0, 160.0));
        EXPECT_NEAR(r, z.real(), 1e-9) << f;
        EXPECT_NEAR(x, z.imag(), 1e-9) << f;
    }
}

// Chart-viewport pixel colour (screen pixel + 1).
int chartColour(const Raster& screen, int x, int y) {
    return screen.at(x + 1, y + 1);
}

TEST_F(MeasuredLoad, BandViewDimsTheColumnsBeyondTheLoadAndLeavesThemOutOfItsFigures) {
    const std::string open = " 50{Enter}145{Enter}" + kLoad + "12{Enter}";
    test::HeadlessRun wide(open + "R100{Enter}200{Enter}");
    bind(wide);
    wide.run();
    // Columns 0..399 span 100..200 MHz: the data 130..160 MHz is columns 120 to 239.
    for (int column = 0; column < 400; ++column) {
        const double f = 100 + column * 100.0 / 399;
        const bool inside = f >= 130 && f <= 160;
        int bright = 0, dim = 0;
        for (int y = 30; y <= 309; ++y) {
            bright += chartColour(wide.screen, 40 + column, y) == 15;
            dim += chartColour(wide.screen, 40 + column, y) == 7;
        }
        EXPECT_EQ(bright > 0, inside) << "column " << column;
        EXPECT_EQ(dim > 0, !inside) << "column " << column;
    }
    // Beyond the data the held end values match even better (SWR < 2 there too): left out, the figures
    // are those of the data alone, which a view of just its band gives as well.
    test::HeadlessRun data(open + "R130{Enter}160{Enter}");
    bind(data);
    data.run();
    EXPECT_EQ(wide.cells(22, 60, 80), data.cells(22, 60, 80));
    EXPECT_EQ(wide.cells(23, 60, 80), data.cells(23, 60, 80));
    EXPECT_NE(wide.cells(23, 60, 80).find("<130->160"), std::string::npos) << wide.cells(23, 60, 80);
}

}  // namespace
}  // namespace vdx
