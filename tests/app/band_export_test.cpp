// The band export against circuit formulas worked out here, against the chart's own engine, and its
// refusals.
#include "app/band_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/frequency.h"
#include "design/csv_export.h"
#include "design/network_file.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::makeElement;

using test::kProgramPi;

using cd = std::complex<double>;
constexpr double kLightSpeed = 299.792;

// Two ladders that hold every element kind and connection between them.
std::vector<Element> ladder(int which) {
    if (which == 0)
        return {makeElement(kKindImpedance, kConnectionSeries, 10, -5),
                makeElement(kKindInductor, kConnectionParallel, 0.2),
                makeElement(kKindCapacitor, kConnectionSeries, 30),
                makeElement(kKindLine, 48, 0.4, 75, 0.8, 0.5),  // cascade with loss
                makeElement(kKindLine, 51, 0.1, 50, 0.66),      // parallel open stub
                makeElement(kKindTransformer, kConnectionBlank, 1.5)};
    return {makeElement(kKindImpedance, kConnectionParallel, 200, 100),
            makeElement(kKindInductor, kConnectionSeries, 0.05),
            makeElement(kKindCapacitor, kConnectionParallel, 15),
            makeElement(kKindLine, 49, 0.2, 60, 0.7),  // series open stub
            makeElement(kKindLine, 50, 0.3, 50, 0.9),  // series short stub
            makeElement(kKindLine, 52, 0.25, 40, 1),   // parallel short stub
            makeElement(kKindTransformer, kConnectionBlank, 0.8)};
}

struct StartCase {
    const char* what;
    int mode;
    char menu, unit;
    double first, second;
    int ladder;
};

const StartCase kStarts[] = {
    {"reflection coefficient", 0, 'C', 0, 0.4, 60, 0},  // |r| 0.4 at 60 degrees
    {"fixed R + jX", 1, 'I', 'X', 30, -20, 1},         {"fixed G + jB", 1, 'A', 'B', 0.01, 0.005, 0},
    {"R with series C", 2, 'I', 'C', 20, 40, 1},       {"R with series L", 3, 'I', 'L', 35, 0.03, 0},
    {"G with parallel C", 4, 'A', 'C', 0.02, 25, 1},   {"G with parallel L", 5, 'A', 'L', 0.015, 0.1, 0},
};

double omega(double fMhz) {
    return 2 * kProgramPi * fMhz * 1e6;
}

cd startByFormula(const StartCase& c, double f) {
    const double w = omega(f);
    switch (c.mode) {
        case 0: {
            const cd g = std::polar(c.first, c.second * kProgramPi / 180);
            return 50.0 * (1.0 + g) / (1.0 - g);
        }
        case 1:
            return c.menu == 'I' ? cd(c.first, c.second) : 1.0 / cd(c.first, c.second);
        case 2:
            return {c.first, -1 / (w * c.second * 1e-12)};
        case 3:
            return {c.first, w * c.second * 1e-6};
        case 4:
            return 1.0 / cd(c.first, w * c.second * 1e-12);
        default:
            return 1.0 / cd(c.first, -1 / (w * c.second * 1e-6));
    }
}

cd parallel(cd a, cd b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

cd ladderByFormula(const std::vector<Element>& elements, cd z, double f) {
    const double w = omega(f);
    for (const Element& e : elements) {
        const bool series = e.connection == kConnectionSeries;
        if (e.kind == kKindImpedance || e.kind == kKindInductor || e.kind == kKindCapacitor) {
            const cd added = e.kind == kKindImpedance  ? cd(e.value, e.ztx)
                             : e.kind == kKindInductor ? cd(0, w * e.value * 1e-6)
                                                       : cd(0, -1 / (w * e.value * 1e-12));
            z = series ? z + added : parallel(z, added);
        } else if (e.kind == kKindLine) {
            const cd gamma(e.attenuation / 8.68589, 2 * kProgramPi / (kLightSpeed / f));
            const cd t = std::tanh(gamma * (e.value / e.speedFactor));
            const double zc = e.ztx;
            const int code = static_cast<int>(e.connection) - 48;
            if (code == 0) {
                z = zc * (z + zc * t) / (zc + z * t);
            } else {
                const cd stub = code == 1 || code == 3 ? zc / t : zc * t;
                z = code <= 2 ? z + stub : parallel(z, stub);
            }
        } else {
            z *= e.value * e.value;
        }
    }
    return z;
}

cd gammaOf(cd z) {
    return (z - 50.0) / (z + 50.0);
}

// The design of a start case as the program would have saved it.
void setUpDesign(ProgramState& s, const StartCase& c) {
    test::Design design;
    design.elements = ladder(c.ladder);
    design.applyTo(s);
    s.design.startImpedanceMode = c.mode;
    auto& e = s.design.startEntry;
    e.menuLetter = c.menu;
    if (c.mode == 0) {
        e.polarMagnitude = c.first;
        e.polarAngleDeg = c.second;
    } else {
        e.unitLetter = c.unit;
        e.firstValue = c.first;
        e.secondValue = c.second;
    }
    const cd g = gammaOf(startByFormula(c, 100));
    s.engine.gammaTable[0] = {g.real(), g.imag(), 1};
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

struct Row {
    std::vector<double> values;
};

// The number rows of an export: the data lines of a Touchstone file, or the CSV rows after the header.
std::vector<Row> rowsOf(const std::string& text, char separator) {
    std::vector<Row> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '!' || line[0] == '#' || line[0] == 'f') continue;
        Row row;
        std::istringstream items(line);
        std::string item;
        while (std::getline(items, item, separator)) row.values.push_back(std::strtod(item.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

class BandExport : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    std::string run(const std::vector<std::string>& args) {
        const Result<ExportRequest> request = parseExportArguments(args);
        if (!request) return request.message();
        return exportBand(*request, "vdx.cfg").message();
    }
    void writeDesign(const std::string& name, const StartCase& c) {
        ProgramState s;
        setUpDesign(s, c);
        dir.write(name, networkFileText(s));
    }
    test::TempDir dir;
};

TEST_F(BandExport, EveryStartKindAndElementKindAgainstCircuitFormulas) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.what);
        writeDesign("3.vdx", c);
        ASSERT_EQ(
            run({"--export", "out.s1p", "--design", "3.vdx", "--from", "70", "--to", "130", "--points", "7"}),
            "");
        ASSERT_EQ(
            run({"--export", "out.csv", "--design", "3.vdx", "--from", "70", "--to", "130", "--points", "7"}),
            "");
        const std::vector<Row> s1p = rowsOf(fileText(dir.path() / "out.s1p"), ' ');
        const std::vector<Row> csv = rowsOf(fileText(dir.path() / "out.csv"), ',');
        ASSERT_EQ(s1p.size(), 7u);
        ASSERT_EQ(csv.size(), 7u);
        for (std::size_t i = 0; i < s1p.size(); ++i) {
            const double f = 70 + 10.0 * static_cast<double>(i);
            const cd z = ladderByFormula(ladder(c.ladder), startByFormula(c, f), f);
            const cd g = gammaOf(z);
            EXPECT_NEAR(s1p[i].values[0], f, 1e-12);
            EXPECT_NEAR(s1p[i].values[1], g.real(), 1e-9) << f;
            EXPECT_NEAR(s1p[i].values[2], g.imag(), 1e-9) << f;
            // The two files hold the same numbers.
            ASSERT_EQ(csv[i].values.size(), 9u);
            EXPECT_EQ(csv[i].values[0], s1p[i].values[0]);
            EXPECT_EQ(csv[i].values[3], s1p[i].values[1]);
            EXPECT_EQ(csv[i].values[4], s1p[i].values[2]);
            EXPECT_NEAR(csv[i].values[1], z.real(), 1e-7 * std::abs(z));
            EXPECT_NEAR(csv[i].values[2], z.imag(), 1e-7 * std::abs(z));
            const double m = std::abs(g);
            EXPECT_NEAR(csv[i].values[5], -20 * std::log10(m), 1e-8);
            EXPECT_NEAR(csv[i].values[6], (1 + m) / (1 - m), 1e-9 * (1 + m) / (1 - m));
            // A passive ladder burns power or none; the output takes 1 - |r|^2 of what is available.
            EXPECT_GE(csv[i].values[7], -1e-12) << f;
            EXPECT_NEAR(csv[i].values[8], 10 * std::log10(1 - m * m), 1e-8) << f;
        }
    }
}

TEST_F(BandExport, EachPointIsWhatTheChartShowsAtThatFrequency) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.what);
        writeDesign("3.vdx", c);
        ASSERT_EQ(run({"--export", "out.s1p", "--design", "3.vdx", "--points", "5"}), "");
        const std::vector<Row> rows = rowsOf(fileText(dir.path() / "out.s1p"), ' ');
        ASSERT_EQ(rows.size(), 5u);
        // The chart with the same file loaded: its numbers as the file holds them.
        test::HeadlessRun chart("");
        applyNetworkFile(readNetworkFile(fileText(dir.path() / "3.vdx")), chart.state);
        chart.runWith([](Program& p) {
            setChartViewport(p);
            makeDotImages(p);
        });
        for (const Row& row : rows) {
            chart.state.settings.workingFrequency = row.values[0];
            chart.runWith(applyWorkingFrequency);
            const auto& out =
                chart.state.engine.gammaTable[static_cast<std::size_t>(chart.state.design.elementCount)];
            // Bit for bit: 17 digits read back as the same double.
            EXPECT_EQ(row.values[1], out[0]) << row.values[0];
            EXPECT_EQ(row.values[2], out[1]) << row.values[0];
        }
        // The band by default: f0 / 2 to 3 f0 / 2.
        EXPECT_EQ(rows.front().values[0], 50);
        EXPECT_EQ(rows.back().values[0], 150);
    }
}

TEST_F(BandExport, TouchstoneHeadingAndDefaults) {
    writeDesign("3.vdx", kStarts[1]);
    ASSERT_EQ(run({"--export", "out.s1p", "--design", "3.vdx"}), "");
    const std::string text = fileText(dir.path() / "out.s1p");
    EXPECT_EQ(text.rfind("! VELDRANOX band export\n! design: 3.vdx\n# MHz S RI R 50\n50 ", 0), 0u) << text;
    const std::vector<Row> rows = rowsOf(text, ' ');
    ASSERT_EQ(rows.size(), 201u);
    EXPECT_EQ(rows[100].values[0], 100);
    EXPECT_EQ(rows[200].values[0], 150);

    ASSERT_EQ(run({"--export", "one.csv", "--design", "3.vdx", "--from", "123.5", "--points", "1"}), "");
    const std::vector<Row> one = rowsOf(fileText(dir.path() / "one.csv"), ',');
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].values[0], 123.5);
}

TEST_F(BandExport, ALongBandIsOneTextThoughWrittenInPieces) {
    // 40001 points: several pieces of rows in either format, the heading once at the top.
    writeDesign("3.vdx", kStarts[1]);
    for (const char* out : {"long.csv", "long.s1p"}) {
        SCOPED_TRACE(out);
        ASSERT_EQ(
            run({"--export", out, "--design", "3.vdx", "--from", "60", "--to", "140", "--points", "40001"}),
            "");
        const std::string text = fileText(dir.path() / out);
        const bool csv = std::string(out).ends_with(".csv");
        const std::string heading = csv ? "freq_mhz," : "# MHz";
        EXPECT_EQ(text.find(heading), csv ? 0u : text.find("# MHz S RI R 50\n"));
        EXPECT_EQ(text.find(heading, text.find(heading) + 1), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
        const std::vector<Row> rows = rowsOf(text, csv ? ',' : ' ');
        ASSERT_EQ(rows.size(), 40001u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].values.size(), csv ? 9u : 3u) << i;
            ASSERT_NEAR(rows[i].values[0], 60 + 0.002 * static_cast<double>(i), 1e-9) << i;
        }
        // Rows on either side of where pieces may meet, against the circuit formulas.
        for (const std::size_t i : {8191u, 8192u, 16383u, 16384u, 40000u}) {
            const double f = rows[i].values[0];
            const cd g =
                gammaOf(ladderByFormula(ladder(kStarts[1].ladder), startByFormula(kStarts[1], f), f));
            EXPECT_NEAR(rows[i].values[csv ? 3 : 1], g.real(), 1e-9) << i;
            EXPECT_NEAR(rows[i].values[csv ? 4 : 2], g.imag(), 1e-9) << i;
        }
    }
}

TEST(BandExportText, CsvInfinitiesAndValues) {
    const double freqs[] = {10, 20, 30, 40};
    const Gamma gammas[] = {{0, 0}, {0.5, 0}, {0, -1}, {-1.5, 0}};
    // The losses are written as given: 10 log10(55/50) for a series 5 ohm into 50 ohm, 10 log10(0.75)
    // for |r| 0.5, and no value on and outside the rim.
    const LadderLoss losses[] = {{0.0, 0.0}, {0.41392685158225073, -1.2493873660829993}, {}, {}};
    const std::string text = csvExportText(freqs, gammas, losses, 50);
    EXPECT_EQ(
        text,
        "freq_mhz,r_ohm,x_ohm,gamma_re,gamma_im,return_loss_db,swr,dissipated_loss_db,mismatch_loss_db\n"
        "10,50,0,0,0,inf,1,0,0\n"
        // |r| 0.5: 150 ohm, 20 log10 2 dB, SWR 3.
        "20,150,0,0.5,0,6.020599913279624,3,0.41392685158225073,-1.2493873660829993\n"
        // On the rim: a pure reactance of -50 ohm, no return loss, no finite SWR.
        "30,0,-50,0,-1,0,inf,,\n"
        // Outside the rim: a negative resistance, a negative return loss.
        "40,-10,0,-1.5,0,-3.5218251811136247,inf,,\n");
}

TEST_F(BandExport, RefusalsNameTheFileOrOptionAndWriteNothing) {
    writeDesign("3.vdx", kStarts[1]);
    dir.write("bad.vdx", "not a design\n");
    dir.write("short.vdx", networkFileText(ProgramState()).substr(0, 200));
    dir.write("two.s1p", "# MHz S RI R 50\n100 0 0 0 0 0 0 0 0\n");
    dir.write("empty.inp", "0\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--design", "3.vdx"}, "--export needs an output file"},
        {{"--export", "out.s1p"}, "--export needs --design FILE.vdx"},
        {{"--export", "out.txt", "--design", "3.vdx"}, "--export out.txt: the file must end in .s1p or .csv"},
        {{"--export", "out.s1p", "--design", "missing.vdx"}, "missing.vdx: cannot be read"},
        {{"--export", "out.s1p", "--design", "bad.vdx"}, "bad.vdx: not a design file"},
        {{"--export", "out.s1p", "--design", "short.vdx"}, "short.vdx line "},
        {{"--export", "out.s1p", "--design", "3.vdx", "--load", "two.s1p"},
         "two.s1p line 2: more than one port"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--load", "empty.inp"}, "empty.inp: no rows"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--load", "none.s1p"}, "none.s1p: cannot be read"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--load", "x.txt"},
         "--load x.txt: the file must end in"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--from", "1O0"}, "--from 1O0: not a number"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--to", "inf"}, "--to inf: not a number"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--from", "200", "--to", "100"},
         "--from 200 is above --to 100"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--from", "0"},
         "--from 0: the band must lie above 0 MHz"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--points", "0"}, "--points 0: must be 1 to"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--points", "2.5"}, "--points 2.5: not a whole number"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--from", "90", "--to", "90"},
         "--from and --to are both 90"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--points"}, "--points needs a value"},
        {{"--export", "out.s1p", "--design", "3.vdx", "--headless"}, "--headless does not go with --export"},
        {{"--export", "out.s1p", "--export", "b.s1p", "--design", "3.vdx"}, "--export given twice"},
        // A write that fails says why, as the system put it.
        {{"--export", "missing/out.s1p", "--design", "3.vdx"},
         "missing/out.s1p: cannot write: No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string error = run(c.args);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.s1p")) << c.message;
    }
    // A design without a start needs a load.
    ProgramState s;
    test::Design().applyTo(s);
    dir.write("nostart.vdx", networkFileText(s));
    EXPECT_EQ(run({"--export", "out.s1p", "--design", "nostart.vdx"})
                  .rfind("nostart.vdx: the design has no start", 0),
              0u);
    // An f0 of 1.5e308 MHz: the band about it would end at infinity, and its one point be NaN.
    ProgramState far;
    setUpDesign(far, kStarts[1]);
    far.settings.workingFrequency = 1.5e308;
    dir.write("far.vdx", networkFileText(far));
    EXPECT_EQ(run({"--export", "out.s1p", "--design", "far.vdx", "--points", "1"}),
              "far.vdx: its working frequency is too high for a band about it; give --from and --to");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.s1p"));
    // A failed export leaves the previous file as it was.
    dir.write("keep.csv", "previous\n");
    EXPECT_NE(run({"--export", "keep.csv", "--design", "bad.vdx"}), "");
    EXPECT_EQ(fileText(dir.path() / "keep.csv"), "previous\n");
}

TEST_F(BandExport, MeasuredLoadAndTableAsTheStartWithThePrefix) {
    // Two points: R and X straight between them; beyond them the end points.
    std::filesystem::create_directory(dir.path() / "data");
    dir.write("vdx.cfg", "299.792\n20\ndata/\nE\n");
    ProgramState s;
    test::Design().add(makeElement(kKindInductor, kConnectionSeries, 0.1)).applyTo(s);
    dir.write("data/7.vdx", networkFileText(s));
    dir.write("data/5.s1p", "# Hz S RI R 50\r\n80000000 0 0\r\n120000000 0.2 0\r\n");  // 50 and 75 ohm
    dir.write("data/5.inp", "2\n80,50,0\n120,75,0\n");
    for (const char* load : {"5.s1p", "5.inp"}) {
        SCOPED_TRACE(load);
        ASSERT_EQ(run({"--export", "out.csv", "--design", "7.vdx", "--load", load, "--from", "60", "--to",
                       "140", "--points", "5"}),
                  "");
        const std::vector<Row> rows = rowsOf(fileText(dir.path() / "out.csv"), ',');
        ASSERT_EQ(rows.size(), 5u);
        const double expectedR[] = {50, 50, 62.5, 75, 75};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double f = rows[i].values[0];
            const cd z = cd(expectedR[i], 0) + cd(0, omega(f) * 0.1e-6);
            EXPECT_NEAR(rows[i].values[1], z.real(), 1e-9) << f;
            EXPECT_NEAR(rows[i].values[2], z.imag(), 1e-9) << f;
        }
    }
}

}  // namespace
}  // namespace vdx
