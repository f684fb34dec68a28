// `--match`: its CSV read back and checked with circuit formulas written here, its band figures against
// the band view's panel text for the same ladder, the design files it writes, and its refusals.
#include "app/match_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "design/network_file.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/temp_dir.h"
#include "support/test_elements.h"
#include "view/band_plot.h"

namespace vdx {
namespace {

using cd = std::complex<double>;
// In metres times MHz, so a frequency in MHz divided by it is wavelengths per metre; at kF0 one
// wavelength is 2.99792 m.
constexpr double kLightSpeed = 299.792;
constexpr double kF0 = 100;

// Splits at each comma without knowing about quotes; an empty line gives no fields at all.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream items(line);
    std::string item;
    while (std::getline(items, item, ',')) fields.push_back(item);
    // getline yields nothing after a final comma, so without this a row whose last column is empty
    // would come out one field short of the 13 the tests index.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The heading line stays in as row 0, so solution i is rows[i] and rows.size() is one more than
// the number of solutions.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) rows.push_back(fieldsOf(line));
    return rows;
}

// One CSV element slot applied to the impedance before it, with the textbook formulas.
cd applied(cd z, const std::string& name, double value, const std::string& unit) {
    // The factors below fix the CSV's units: 1e6 takes MHz to Hz, 1e-6 reads inductance in
    // microhenry, 1e-12 capacitance in picofarad. A series 0.1 uH at 100 MHz adds about j62.8 ohm.
    const double w = 2 * test::kProgramPi * kF0 * 1e6;
    const double beta = 2 * test::kProgramPi * kF0 / kLightSpeed;  // velocity factor 1
    const cd j(0, 1);
    // Line and stub names carry their characteristic impedance as text; the 4 skips the length of
    // " Zt=". A lumped element has no such part and never uses zt.
    const std::size_t at = name.find(" Zt=");
    const double zt = at == std::string::npos ? 0 : std::strtod(name.c_str() + at + 4, nullptr);
    if (name == "L series") return z + j * w * value * 1e-6;
    if (name == "C series") return z + 1.0 / (j * w * value * 1e-12);
    // Shunt elements add as admittances, hence the inversion before and after the sum.
    if (name == "L shunt") return 1.0 / (1.0 / z + 1.0 / (j * w * value * 1e-6));
    if (name == "C shunt") return 1.0 / (1.0 / z + j * w * value * 1e-12);
    // The lumped kinds have returned by now, so the value left is a length and must be in metres
    // for beta * value to be radians.
    EXPECT_EQ(unit, "m");
    const double t = std::tan(beta * value);
    // Matched by prefix, because the rest of the name varies with Zt.
    if (name.rfind("line", 0) == 0) return zt * (z + j * zt * t) / (zt + j * z * t);
    if (name.rfind("open stub", 0) == 0) return 1.0 / (1.0 / z + j * t / zt);
    if (name.rfind("short stub", 0) == 0) return 1.0 / (1.0 / z - j / (zt * t));
    // Records the failure without stopping; the impedance goes back unchanged and the caller's
    // comparison still runs.
    ADD_FAILURE() << "unknown element " << name;
    return z;
}

class MatchExport : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    // A design at 100 MHz on 50 ohm whose start is the fixed impedance r + jx.
    void writeDesign(const std::string& name, double r, double x, const std::vector<Element>& elements = {}) {
        ProgramState s;
        test::Design design;
        design.elements = elements;
        // Reflection coefficient on 50 ohm: 25 - j30 gives about -0.149 - j0.460. It has to agree
        // with the R and X entered below, since both describe the same start.
        design.startGamma = (cd(r, x) - 50.0) / (cd(r, x) + 50.0);
        design.applyTo(s);
        s.design.startImpedanceMode = kStartFixed;
        s.design.startEntry.menuLetter = 'I';
        s.design.startEntry.unitLetter = 'X';
        s.design.startEntry.firstValue = r;
        s.design.startEntry.secondValue = x;
        dir.write(name, networkFileText(s));
    }
    // Parse errors and run errors come back through the same Result, so a test can check either
    // kind of refusal alike.
    Result<std::string> run(const std::vector<std::string>& args) {
        const Result<MatchCommandRequest> request = parseMatchArguments(args);
        if (!request) return request.status();
        return runMatch(*request, "vdx.cfg");
    }
    test::TempDir dir;
};

TEST_F(MatchExport, EverySolutionLandsOnTheTargetByCircuitFormulas) {
    struct Case {
        double r, x;
        const char* target;  // empty: the centre
        cd targetOhm;
    };
    // Starts with resistance below, above and equal to 50 ohm (the last needs only its reactance
    // cancelled), then a complex target that is not the centre.
    const Case cases[] = {
        {25, -30, "", 50}, {200, 80, "", 50}, {50, 40, "", 50}, {10, 5, "30,-20", cd(30, -20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        writeDesign("1.vdx", c.r, c.x);
        std::vector<std::string> args = {"--match", "--design", "1.vdx"};
        if (*c.target) args.insert(args.end(), {"--to", c.target});
        const Result<std::string> csv = run(args);
        ASSERT_TRUE(csv) << csv.message();
        const auto rows = csvRows(*csv);
        // With only the heading row the loop below would check nothing and pass.
        ASSERT_GT(rows.size(), 1u);
        EXPECT_EQ(rows[0].size(), 13u);
        // Compared as reflection coefficients, which puts one tolerance on the same scale for low
        // and high impedances.
        const cd gt = (c.targetOhm - 50.0) / (c.targetOhm + 50.0);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const auto& f = rows[i];
            ASSERT_EQ(f.size(), 13u) << i;
            cd z(c.r, c.x);
            // Slot k takes three fields from 1 + 3k: name, value, unit; the second slot is fields
            // 4 to 6. The first empty name ends the ladder, and order matters because each element
            // acts on the impedance left by the one before.
            for (std::size_t k = 0; k < 3 && !f[1 + 3 * k].empty(); ++k)
                z = applied(z, f[1 + 3 * k], std::strtod(f[2 + 3 * k].c_str(), nullptr), f[3 + 3 * k]);
            EXPECT_LT(std::abs((z - 50.0) / (z + 50.0) - gt), 1e-9) << f[0] << " row " << i;
        }
    }
}

// The ladder of each solution, opened in the window: "R" with the default band shows the CSV's figures.
TEST_F(MatchExport, BandFiguresAreTheBandViews) {
    writeDesign("1.vdx", 25, -30);
    // The prefix is a digit so that the files can be opened by number: solution 1 is 91.vdx, and
    // the keys below type 91.
    const Result<std::string> csv = run({"--match", "--design", "1.vdx", "--match-out", "9"});
    ASSERT_TRUE(csv);
    const auto rows = csvRows(*csv);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& f = rows[i];
        const auto shown = std::make_unique<test::HeadlessRun>(test::kToMainLoop + "{Ctrl-R}9" +
                                                               std::to_string(i) + "{Enter}R{Enter}");
        shown->run();
        // The CSV gives the run's ends; an end at the default band's limit (f0 100 MHz) is a cut one.
        BandRun band;
        // An empty field means no matched range. strtod then gives 0, which would pass as an end
        // below 50, so both cut flags also require matched.
        band.matched = !f[11].empty();
        band.fromMhz = std::strtod(f[11].c_str(), nullptr);
        band.toMhz = std::strtod(f[12].c_str(), nullptr);
        band.cutBelow = band.matched && band.fromMhz <= 50;
        band.cutAbove = band.matched && band.toMhz >= 150;
        const std::string expected = bandRangeText(band);
        // The column range is inclusive, hence 59 plus the length: a 10-character text is read
        // from columns 60 to 69.
        EXPECT_EQ(shown->cells(23, 60, 59 + static_cast<int>(expected.size())), expected) << f[0] << " " << i;
    }
}

TEST_F(MatchExport, DesignFilesAreTheDesignFollowedByEachSolution) {
    // The design already has an element, so each file must hold it at elementTable[1] and the
    // solution from elementTable[2] on.
    writeDesign("1.vdx", 25, -30, {test::makeElement(kKindInductor, kConnectionSeries, 0.01)});
    const Result<std::string> csv = run({"--match", "--design", "1.vdx", "--match-out", "m"});
    ASSERT_TRUE(csv) << csv.message();
    const auto rows = csvRows(*csv);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const NetworkFileRead read =
            readNetworkFile(test::fileContent(dir.path() / ("m" + std::to_string(i) + ".vdx")));
        ASSERT_TRUE(read.signatureMatches) << i;
        ProgramState s;
        applyNetworkFile(read, s);
        std::size_t slots = 0;
        while (slots < 3 && !rows[i][1 + 3 * slots].empty()) ++slots;
        ASSERT_EQ(s.design.elementCount, 1 + static_cast<int>(slots)) << i;
        EXPECT_EQ(s.design.elementTable[1].value, 0.01);
        // The file keeps the digits its free format has.
        EXPECT_NEAR(s.design.elementTable[2].value / std::strtod(rows[i][2].c_str(), nullptr), 1, 1e-6);
    }
    // One past the last solution: with 4 solutions there are 5 rows, and m5.vdx must not exist.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ("m" + std::to_string(rows.size()) + ".vdx")));
}

TEST_F(MatchExport, BadArgumentsAreOneLine) {
    writeDesign("1.vdx", 25, -30);
    // Seven elements leave too little room: a two-element solution brings the total to the 9 named
    // in the expected message.
    writeDesign("full.vdx", 25, -30,
                std::vector<Element>(7, test::makeElement(kKindInductor, kConnectionSeries, 0.001)));
    // Each message is compared as a prefix, so "1.vdx: " pins only that the refusal names the
    // design. That case parses, and is refused when the match is run.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--match"}, "--match needs --design FILE.vdx"},
        {{"--match", "--design"}, "--design needs a value"},
        {{"--match", "--design", "1.vdx", "--design", "1.vdx"}, "--design given twice"},
        {{"--match", "--design", "1.vdx", "--points", "3"}, "--points does not go with --match"},
        {{"--match", "--design", "1.vdx", "--to", "50"}, "--to 50: not R,X in ohm"},
        {{"--match", "--design", "1.vdx", "--to", "50,x"}, "--to 50,x: not R,X in ohm"},
        {{"--match", "--design", "1.vdx", "--q", "-1"}, "--q -1: not a loaded Q from 0 to 1e6"},
        {{"--match", "--design", "1.vdx", "--series", "E12"},
         "--series E12: standard values are not available; only off is"},
        {{"--match", "--design", "1.vdx", "--load", "x.txt"},
         "--load x.txt: the file must end in .s1p or .inp"},
        {{"--match", "--design", "none.vdx"}, "none.vdx: cannot be read"},
        {{"--match", "--design", "1.vdx", "--to", "0,50"}, "1.vdx: "},
        {{"--match", "--design", "full.vdx", "--match-out", "m"},
         "--match-out: solution 1 would make 9 elements"},
    };
    for (const auto& c : cases) {
        const Result<std::string> result = run(c.args);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.message().rfind(c.message, 0), 0u) << result.message();
        EXPECT_EQ(result.message().find('\n'), std::string::npos);
    }
    EXPECT_TRUE(run({"--match", "--design", "1.vdx", "--series", "off"}));
    // Counted after the last run, so it also shows that the refused --match-out left no file
    // behind.
    EXPECT_TRUE(test::namesIn(dir.path()).size() == 3);  // vdx.cfg and the designs: nothing written
}

}  // namespace
}  // namespace vdx
