// The start impedance: F9 at the cursor, the four entries of "I", the impedance file, and the start
// following the working frequency.
#include "commands/start_impedance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "panel/panel.h"
#include "rf/element.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "text/messages.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::kProgramPi;

using cd = std::complex<double>;
using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

constexpr double kLarge = 1e23;

cd gammaOfImpedance(cd z, double z0) {
    return (z - z0) / (z + z0);
}
cd gammaOfAdmittance(cd y, double z0) {
    return (1.0 - y * z0) / (1.0 + y * z0);
}

// One routine of the start impedance on a bare program: Z0 50 ohm, f0 100 MHz, the sprites made, an
// empty chart (so every pixel of colour 12 belongs to a start marker).
struct Bench : test::HeadlessRun {
    explicit Bench(const std::string& keys, Language language = Language::english)
        : HeadlessRun(keys, language) {
        setChartViewport(program);
        makeDotImages(program);
    }
    cd startGamma() const { return {state.engine.gammaTable[0][0], state.engine.gammaTable[0][1]}; }
    int markerPixels() const {
        int n = 0;
        for (int y = 1; y <= 348; ++y)
            for (int x = 1; x <= 470; ++x) n += screen.at(x, y) == 12;
        return n;
    }
};

void expectGamma(cd actual, cd expected, const std::string& what) {
    EXPECT_TRUE(std::isfinite(actual.real()) && std::isfinite(actual.imag())) << what;
    EXPECT_NEAR(actual.real(), expected.real(), 1e-9) << what;
    EXPECT_NEAR(actual.imag(), expected.imag(), 1e-9) << what;
}

// The start marker's eight border pixels around chart position (x, y), on screen one pixel down right.
void expectMarkerAround(const Raster& with, const Raster& without, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int diff = with.at(x + 1 + dx, y + 1 + dy) ^ without.at(x + 1 + dx, y + 1 + dy);
            EXPECT_EQ(diff, dx == 0 && dy == 0 ? 0 : 12) << dx << "," << dy;
        }
}

// Chart pixels that differ between two screens.
int chartDifferences(const Raster& a, const Raster& b) {
    int n = 0;
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

// The whole program with F9 and, for want of its key here, "I" on F10.
class StartInProgram : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    static void bind(HeadlessRun& run) {
        run.program.functionKeys.handlers[9] = setStartFromCursor;
        run.program.functionKeys.handlers[10] = enterStartImpedance;
    }
    static Raster after(const std::string& keys) {
        HeadlessRun run(kToMainLoop + keys);
        bind(run);
        run.run();
        return run.screen;
    }
    TempDir dir;
};

TEST_F(StartInProgram, F9TwiceAtOnePlaceLeavesOneMarker) {
    const std::string toPoint = "{Right*20}{Up*10}";
    const Raster before = after(toPoint);
    const Raster once = after(toPoint + "{F9}");
    expectMarkerAround(once, before, 254, 163);
    EXPECT_EQ(chartDifferences(once, before), 8);
    EXPECT_EQ(chartDifferences(after(toPoint + "{F9}{F9}"), once), 0);
    // Moving on and pressing F9 again takes the first marker away.
    EXPECT_EQ(chartDifferences(after(toPoint + "{F9}{Right*30}{F9}"), after("{Right*50}{Up*10}{F9}")), 0);
}

TEST_F(StartInProgram, F9TakesTheCursorPointAndShowsItsPolarValues) {
    HeadlessRun run(kToMainLoop + "{Right*20}{Up*10}{F9}");
    bind(run);
    run.run();
    const auto& s = run.state;
    const cd g(20.0 / 232, 10.0 / 172);
    // The cursor's Γ itself: showing a value never changes it.
    EXPECT_DOUBLE_EQ(s.engine.gammaTable[0][0], g.real());
    EXPECT_DOUBLE_EQ(s.engine.gammaTable[0][1], g.imag());
    EXPECT_EQ(s.engine.gammaTable[0][2], 1);
    EXPECT_EQ(s.engine.arcPointStore[0][0], 254);
    EXPECT_EQ(s.engine.arcPointStore[0][1], 163);
    EXPECT_EQ(s.design.startImpedanceMode, 0);
    EXPECT_EQ(s.saves.panelSaved, 1);
    const double phiDeg = std::atan2(g.imag(), g.real()) * 180 / kProgramPi;
    EXPECT_DOUBLE_EQ(s.design.startEntry.polarMagnitude, std::abs(g));
    // Degrees per radian from the program's π (57.29578) against 180/3.1415927: 4e-8 apart.
    EXPECT_NEAR(s.design.startEntry.polarAngleDeg, phiDeg, 1e-7 * phiDeg);
    // The polar values of that Γ, to the digits shown.
    EXPECT_DOUBLE_EQ(s.design.startEntry.polarMagnitude,
                     std::hypot(s.engine.gammaTable[0][0], s.engine.gammaTable[0][1]));
    ASSERT_EQ(run.cells(22, 60, 64), "|r|= ");
    ASSERT_EQ(run.cells(23, 60, 64), "phi= ");
    EXPECT_NEAR(std::stod(run.cells(22, 65, 80)), s.design.startEntry.polarMagnitude,
                5e-7);  // "+#.######^^^^"
    EXPECT_NEAR(std::stod(run.cells(23, 65, 80)), s.design.startEntry.polarAngleDeg, 5e-5);  // "+###.####"
    EXPECT_EQ(run.cells(21, 80, 80), "*");
}

TEST_F(StartInProgram, CoefficientHalfAtNinetyDegrees) {
    HeadlessRun run(kToMainLoop + "{F10}C0.5{Enter}90{Enter}");
    bind(run);
    run.run();
    const auto& s = run.state;
    EXPECT_NEAR(s.engine.gammaTable[0][0], 0, 1e-7);  // cos(90 / 57.29578) is not quite 0
    EXPECT_NEAR(s.engine.gammaTable[0][1], 0.5, 1e-12);
    EXPECT_NEAR(s.engine.arcPointStore[0][0], 234, 1e-5);
    EXPECT_NEAR(s.engine.arcPointStore[0][1], 87, 1e-9);
    EXPECT_EQ(run.cells(22, 60, 75), "|r|= +5.0000E-01");
    EXPECT_EQ(run.cells(23, 60, 71), "phi=  +90.00");
    EXPECT_EQ(s.design.startEntry.menuLetter, 'C');
    expectMarkerAround(run.screen, after(""), 234, 87);
    // One second after the menu key, one with the title.
    EXPECT_EQ(std::count_if(run.platform.events().begin(), run.platform.events().end(),
                            [](const std::string& e) { return e.ends_with(" wait 1.000"); }),
              2);
}

TEST_F(StartInProgram, ComponentStartFollowsANewWorkingFrequency) {
    HeadlessRun run(kToMainLoop + "{F10}I50{Enter}C100{Enter}{F5}200{Enter}");
    bind(run);
    run.run();
    const double x = -1 / (2 * kProgramPi * 200 * 100 * 1e-6);
    EXPECT_NEAR(run.state.design.startEntry.derivedReactance, x, 1e-9);
    expectGamma(cd(run.state.engine.gammaTable[0][0], run.state.engine.gammaTable[0][1]),
                gammaOfImpedance(cd(50, x), 50), "200 MHz");
    EXPECT_EQ(run.state.design.startImpedanceMode, 2);
}

TEST(StartEntry, MenuBeepsAtEveryOtherKeyAndShowsItsChoice) {
    for (const Language language : {Language::english, Language::italian}) {
        Bench b("xc{Esc}i{Enter}C.5{Enter}90{Enter}", language);
        ASSERT_TRUE(b.run(enterStartImpedance));
        EXPECT_EQ(test::beeps(b.platform), 5);
        const std::string menu = messageTableFor(language).msgStartSourceMenu;
        ASSERT_GE(b.shownDuringWaits.size(), 6u);
        EXPECT_EQ(b.shownDuringWaits[0], menu + " |     ->x" + std::string(13, ' '));
        EXPECT_EQ(b.shownDuringWaits[1].substr(22, 8), "     ->c");
        EXPECT_EQ(b.shownDuringWaits[5].substr(22, 8), "     ->C");
        EXPECT_EQ(b.shownDuringWaits[6].substr(0, 18), messageTableFor(language).msgReflectionTitle);
        EXPECT_EQ(b.state.saves.panelSaved, 1);
        expectGamma(b.startGamma(), std::polar(0.5, 90 / 57.29578), "after the refused keys");
    }
}

TEST(StartEntry, CoefficientMagnitudeOutsideZeroToTenIsAskedAgain) {
    struct Case {
        const char* keys;
        int beeps;
        double magnitude;
    };
    const Case cases[] = {
        {"C10{Enter}45{Enter}.5{Enter}45{Enter}", 1, 0.5},
        {"C-.1{Enter}45{Enter}12{Enter}45{Enter}0{Enter}45{Enter}", 2, 0},
        {"C9.99{Enter}45{Enter}", 0, 9.99},
    };
    for (const Case& c : cases) {
        Bench b(c.keys);
        ASSERT_TRUE(b.run(enterStartImpedance)) << c.keys;
        EXPECT_EQ(test::beeps(b.platform), c.beeps) << c.keys;
        expectGamma(b.startGamma(), std::polar(c.magnitude, 45 / 57.29578), c.keys);
        EXPECT_EQ(b.state.design.startEntry.polarMagnitude, c.magnitude) << c.keys;
    }
    // |r| = 9.99 lies far off the chart: no marker, nothing drawn anywhere.
    Bench off("C9.99{Enter}45{Enter}");
    ASSERT_TRUE(off.run(enterStartImpedance));
    EXPECT_EQ(off.markerPixels(), 0);
}

TEST(StartEntry, ImpedanceWithSeriesCapacitance) {
    Bench b("I50{Enter}C100{Enter}");
    ASSERT_TRUE(b.run(enterStartImpedance));
    const auto& s = b.state;
    const double x = -1 / (2 * kProgramPi * 100 * 100 * 1e-6);
    EXPECT_NEAR(x, -15.915, 5e-4);
    EXPECT_NEAR(s.design.startEntry.derivedReactance, x, 1e-9);
    EXPECT_EQ(s.design.startImpedanceMode, 2);
    EXPECT_EQ(s.design.startEntry.firstValue, 50);
    EXPECT_EQ(s.design.startEntry.secondValue, 100);
    EXPECT_EQ(s.design.startEntry.unitLetter, 'C');
    EXPECT_EQ(s.design.startEntry.menuLetter, 'I');
    expectGamma(b.startGamma(), gammaOfImpedance(cd(50, x), 50), "R with C");
    EXPECT_EQ(b.cells(22, 60, 80), "  R= +5.0000E+01     ");
    EXPECT_EQ(b.cells(23, 60, 80), "  C= +1.0000E+02     ");
    // The marker sits where the chart shows that Γ.
    const cd g = b.startGamma();
    EXPECT_NEAR(s.engine.arcPointStore[0][0], 234 + 232 * g.real(), 1e-9);
    EXPECT_NEAR(s.engine.arcPointStore[0][1], 173 - 172 * g.imag(), 1e-9);
    EXPECT_EQ(b.markerPixels(), 8);
}

TEST(StartEntry, ComponentEntriesGiveTheirCircuitsReflection) {
    const double w = 2 * kProgramPi * 100;  // rad/us at f0 = 100 MHz
    struct Case {
        const char* keys;
        int mode;
        cd gamma;
        int beeps;
    };
    const Case cases[] = {
        {"I50{Enter}X30{Enter}", 1, gammaOfImpedance(cd(50, 30), 50), 0},
        {"I25{Enter}L.1{Enter}", 3, gammaOfImpedance(cd(25, w * 0.1), 50), 0},
        {"A.02{Enter}B.01{Enter}", 1, gammaOfAdmittance(cd(0.02, 0.01), 50), 0},
        {"A.02{Enter}C10{Enter}", 4, gammaOfAdmittance(cd(0.02, w * 10e-6), 50), 0},
        {"A.01{Enter}L.1{Enter}", 5, gammaOfAdmittance(cd(0.01, -1 / (w * 0.1)), 50), 0},
        // A capacitance of 0 in series is an open circuit, an inductance of 0 in parallel a short.
        {"I50{Enter}C0{Enter}", 2, gammaOfImpedance(cd(50, -kLarge), 50), 0},
        {"A.02{Enter}L0{Enter}", 5, gammaOfAdmittance(cd(0.02, -kLarge), 50), 0},
        // The unit keys are case-sensitive; a refused one starts the entry again.
        {"I40{Enter}x50{Enter}X-20{Enter}", 1, gammaOfImpedance(cd(50, -20), 50), 1},
        {"A1{Enter}X.02{Enter}B0{Enter}", 1, gammaOfAdmittance(cd(0.02, 0), 50), 1},
    };
    for (const Case& c : cases) {
        Bench b(c.keys);
        ASSERT_TRUE(b.run(enterStartImpedance)) << c.keys;
        EXPECT_EQ(b.state.design.startImpedanceMode, c.mode) << c.keys;
        expectGamma(b.startGamma(), c.gamma, c.keys);
        EXPECT_EQ(test::beeps(b.platform), c.beeps) << c.keys;
    }
    EXPECT_NEAR(std::abs(gammaOfImpedance(cd(50, -kLarge), 50) - 1.0), 0, 1e-12);
    EXPECT_NEAR(std::abs(gammaOfAdmittance(cd(0.02, -kLarge), 50) + 1.0), 0, 1e-12);
}

TEST(StartEntry, PoleIsRefusedAndAskedAgain) {
    // z = -1 has no place on any chart.
    for (const char* keys :
         {"I-50{Enter}X0{Enter}50{Enter}X0{Enter}", "A-.02{Enter}B0{Enter}.02{Enter}B0{Enter}",
          "I-50{Enter}L0{Enter}50{Enter}L0{Enter}"}) {
        Bench b(keys);
        ASSERT_TRUE(b.run(enterStartImpedance)) << keys;
        EXPECT_EQ(test::beeps(b.platform), 1) << keys;
        expectGamma(b.startGamma(), cd(0, 0), keys);
        EXPECT_EQ(b.state.design.startEntry.firstValue, keys[0] == 'I' ? 50 : 0.02) << keys;
    }
}

TEST(StartEntry, NewStartErasesTheOldMarkerAndRecomputesTheNetwork) {
    Bench b("I50{Enter}X0{Enter}");
    auto& s = b.state;
    s.design.elementCount = 1;
    s.design.elementTable[1].kind = kKindInductor;
    s.design.elementTable[1].value = 0.1;
    s.design.elementTable[1].connection = kConnectionSeries;
    s.engine.gammaTable[0] = {0.3, 0.3, 1};  // a start set before, with its marker
    s.engine.arcPointStore[0][0] = 234 + 232 * 0.3;
    s.engine.arcPointStore[0][1] = 173 - 172 * 0.3;
    xorSprite(b.program.screen, s.pictures.startMarkerBox, s.engine.arcPointStore[0][0] - 1,
              s.engine.arcPointStore[0][1] - 1);
    ASSERT_EQ(b.markerPixels(), 8);
    ASSERT_TRUE(b.run(enterStartImpedance));
    EXPECT_EQ(b.markerPixels(), 8);
    EXPECT_EQ(b.screen.at(235, 174) & 12, 0);  // the centre of the box is clear
    EXPECT_EQ(b.screen.at(234, 173), 12);
    const cd node1(s.engine.gammaTable[1][0], s.engine.gammaTable[1][1]);
    expectGamma(node1, gammaOfImpedance(cd(50, 2 * kProgramPi * 100 * 0.1), 50), "series L after the start");
    EXPECT_EQ(s.panel.selectedRow, 9);
}

TEST(StartEntry, ComponentStartsFollowTheWorkingFrequency) {
    struct Case {
        const char* keys;
        cd at200;
    };
    const double w = 2 * kProgramPi * 200;
    const Case cases[] = {
        {"I50{Enter}C100{Enter}", gammaOfImpedance(cd(50, -1 / (w * 100e-6)), 50)},
        {"I50{Enter}L.1{Enter}", gammaOfImpedance(cd(50, w * 0.1), 50)},
        {"A.02{Enter}C10{Enter}", gammaOfAdmittance(cd(0.02, w * 10e-6), 50)},
        {"A.02{Enter}L.1{Enter}", gammaOfAdmittance(cd(0.02, -1 / (w * 0.1)), 50)},
    };
    for (const Case& c : cases) {
        Bench b(c.keys);
        ASSERT_TRUE(b.run(enterStartImpedance)) << c.keys;
        b.state.settings.workingFrequency = 200;
        ASSERT_TRUE(b.run(startFromEntryValues));
        expectGamma(b.startGamma(), c.at200, c.keys);
        EXPECT_EQ(b.markerPixels(), 8) << c.keys;
    }
    // Fixed starts do not depend on the frequency.
    for (const char* keys : {"I50{Enter}X30{Enter}", "C.5{Enter}30{Enter}"}) {
        Bench b(keys);
        ASSERT_TRUE(b.run(enterStartImpedance));
        const cd before = b.startGamma();
        b.state.settings.workingFrequency = 200;
        ASSERT_TRUE(b.run(startFromEntryValues));
        expectGamma(b.startGamma(), before, keys);
    }
}

// The file entry, in a folder of its own.
class StartFromFile : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(StartFromFile, InterpolatesAtTheWorkingFrequency) {
    // Written out of order: the rows are sorted when read.
    dir.write("1.inp", "3\r\n300,90,40\r\n100,40,-20\r\n200,60,10\r\n");
    struct Case {
        double freqMhz;
        double r, x;
    };
    const Case cases[] = {{50, 40, -20}, {150, 50, -5}, {200, 60, 10}, {400, 90, 40}};
    for (const Case& c : cases) {
        Bench b("F1{Enter}");
        b.state.settings.workingFrequency = c.freqMhz;
        ASSERT_TRUE(b.run(enterStartImpedance));
        const auto& s = b.state;
        EXPECT_EQ(s.design.startImpedanceMode, 6);
        EXPECT_EQ(s.design.startEntry.menuLetter, 'F');
        EXPECT_EQ(s.design.startEntry.tableRows, 3);
        EXPECT_EQ(s.design.startEntry.table[1].freqMhz, 100);
        EXPECT_EQ(s.design.startEntry.table[3].freqMhz, 300);
        EXPECT_DOUBLE_EQ(s.design.startEntry.derivedReactance, c.x) << c.freqMhz;
        EXPECT_DOUBLE_EQ(s.design.startEntry.firstValue, c.r) << c.freqMhz;
        expectGamma(b.startGamma(), gammaOfImpedance(cd(c.r, c.x), 50), std::to_string(c.freqMhz));
        EXPECT_EQ(b.markerPixels(), 8);
        EXPECT_EQ(test::beeps(b.platform), 0);
    }
}

TEST_F(StartFromFile, TableStartFollowsTheWorkingFrequency) {
    dir.write("1.inp", "3\n100,40,-20\n200,60,10\n300,90,40\n");
    Bench b("F1{Enter}");
    ASSERT_TRUE(b.run(enterStartImpedance));
    b.state.settings.workingFrequency = 250;
    ASSERT_TRUE(b.run(startFromTable));
    expectGamma(b.startGamma(), gammaOfImpedance(cd(75, 25), 50), "250 MHz");
    EXPECT_EQ(b.markerPixels(), 8);
}

TEST_F(StartFromFile, HundredRowFileIsUsedWhole) {
    std::string content = "100\n";
    for (int i = 100; i >= 1; --i) content += std::to_string(i) + "," + std::to_string(i) + ",0\n";
    dir.write("5.inp", content);
    Bench b("F5{Enter}");
    b.state.settings.workingFrequency = 99.5;
    ASSERT_TRUE(b.run(enterStartImpedance));
    EXPECT_EQ(b.state.design.startEntry.tableRows, 100);
    EXPECT_EQ(b.state.design.startEntry.table[100].freqMhz, 100);
    expectGamma(b.startGamma(), gammaOfImpedance(cd(99.5, 0), 50), "between rows 99 and 100");
}

TEST_F(StartFromFile, MissingFileIsShownForThreeSecondsAndAskedAgain) {
    dir.write("2.inp", "1\n100,25,0\n");
    for (const Language language : {Language::english, Language::italian}) {
        // "02" names another file than "2".
        Bench b("F02{Enter}2{Enter}", language);
        ASSERT_TRUE(b.run(enterStartImpedance));
        EXPECT_EQ(test::beeps(b.platform), 1);
        EXPECT_EQ(test::countEvents(b.platform, " wait 3.000"), 1);
        ASSERT_EQ(b.shownDuringWaits.size(), 2u);
        EXPECT_EQ(b.shownDuringWaits[1].substr(0, 19), messageTableFor(language).msgFileNotFound);
        expectGamma(b.startGamma(), gammaOfImpedance(cd(25, 0), 50), "after asking again");
    }
}

TEST_F(StartFromFile, MeasuredLoadWhenThereIsNoImpedanceTable) {
    // 100 and 300 MHz: 30 + j40 and 50 ohm; at 200 MHz the straight line between them.
    dir.write("4.s1p", "! analyser\r\n# MHz S RI R 50\r\n100 0 0.5\r\n300 0 0\r\n");
    Bench b("F4{Enter}");
    b.state.settings.workingFrequency = 200;
    ASSERT_TRUE(b.run(enterStartImpedance));
    EXPECT_EQ(b.state.design.startImpedanceMode, 6);
    EXPECT_EQ(b.state.design.startEntry.tableRows, 2);
    expectGamma(b.startGamma(), gammaOfImpedance(cd(40, 20), 50), "between the two points");
    // An impedance table of the same name comes first.
    dir.write("4.inp", "1\n100,10,0\n");
    Bench c("F4{Enter}");
    ASSERT_TRUE(c.run(enterStartImpedance));
    expectGamma(c.startGamma(), gammaOfImpedance(cd(10, 0), 50), ".inp first");
}

TEST_F(StartFromFile, RefusedMeasuredLoadIsShownForThreeSecondsAndTheStartKept) {
    dir.write("1.inp", "1\n100,25,0\n");
    dir.write("8.s1p", "# MHz S RI R 50\n100 0 0\n90 0 0\n");
    for (const Language language : {Language::english, Language::italian}) {
        Bench b("F1{Enter}F8{Enter}", language);
        ASSERT_TRUE(b.run(enterStartImpedance));
        EXPECT_FALSE(b.run(enterStartImpedance)) << "asks again";
        EXPECT_EQ(test::beeps(b.platform), 1);
        EXPECT_EQ(test::countEvents(b.platform, " wait 3.000"), 1);
        bool shown = false;
        for (const std::string& panel : b.shownDuringWaits)
            shown = shown || panel.substr(0, 19) == messageTableFor(language).msgBadFile;
        EXPECT_TRUE(shown);
        EXPECT_EQ(b.state.design.startEntry.tableRows, 1);
        EXPECT_EQ(b.state.design.startEntry.table[1].rOhm, 25);  // not the refused file's first point
        expectGamma(b.startGamma(), gammaOfImpedance(cd(25, 0), 50), "kept");
        EXPECT_EQ(b.markerPixels(), 8);
    }
}

TEST_F(StartFromFile, FilePrefixIsPutBeforeTheTypedText) {
    std::filesystem::create_directory(dir.path() / "tables");
    dir.write("tables/3.inp", "1\n100,100,0\n");
    Bench b("F3{Enter}");
    b.state.settings.filePrefix = "tables/";
    ASSERT_TRUE(b.run(enterStartImpedance));
    expectGamma(b.startGamma(), gammaOfImpedance(cd(100, 0), 50), "prefixed");
}

TEST_F(StartFromFile, ZeroCancelsAndOtherNumbersOutsideTheRangeEndTheCommand) {
    // Panel rows 22-23 as they were before "I": something written there.
    const auto panelOf = [](const Raster& r) {
        std::vector<int> pixels;
        for (int y = 294; y <= 322; ++y)
            for (int x = 472; x <= 639; ++x) pixels.push_back(r.at(x, y));
        return pixels;
    };
    for (const char* keys : {"F0{Enter}", "F{Enter}"}) {
        Bench b(keys);
        printAt(b.program, 22, 60, "|r|= +5.0000E-01");
        const auto before = panelOf(b.screen);
        ASSERT_TRUE(b.run(enterStartImpedance)) << keys;
        EXPECT_EQ(panelOf(b.screen), before) << keys;
        EXPECT_EQ(b.state.engine.gammaTable[0][2], 0) << keys;
    }
    for (const char* keys : {"F1234567{Enter}", "F-3{Enter}", "F.5{Enter}"}) {
        Bench b(keys);
        ASSERT_TRUE(b.run(enterStartImpedance)) << keys;
        EXPECT_EQ(b.cells(23, 61, 65), "File=") << keys;
        EXPECT_EQ(test::beeps(b.platform), 0) << keys;
        EXPECT_EQ(b.state.engine.gammaTable[0][2], 0) << keys;
    }
}

TEST_F(StartFromFile, FileWithoutUsableRowsIsRefusedAndTheStartKept) {
    dir.write("1.inp", "1\n100,25,0\n");
    for (const char* content : {"0\n100,50,0\n", "", "3\n100,50"}) {
        dir.write("9.inp", content);
        // A start from a file first, then the file without rows.
        Bench b("F1{Enter}F9{Enter}");
        ASSERT_TRUE(b.run(enterStartImpedance));
        EXPECT_FALSE(b.run(enterStartImpedance)) << "asks again";  // still at the prompt when the keys end
        EXPECT_EQ(test::beeps(b.platform), 1);
        EXPECT_EQ(b.state.design.startEntry.tableRows, 1);
        expectGamma(b.startGamma(), gammaOfImpedance(cd(25, 0), 50), "kept");
        EXPECT_EQ(b.markerPixels(), 8);
    }
}

TEST(StartPanel, RestoredOnlyWhileItHoldsStartValues) {
    Bench b("");
    printAt(b.program, 22, 60, "|r|= +5.0000E-01");
    savePanelBlock(b.program);
    printAt(b.program, 22, 60, "something else      ");
    b.state.saves.panelSaved = 0;
    ASSERT_TRUE(b.run(restoreStartPanel));
    EXPECT_EQ(b.cells(22, 60, 73), "something else");
    b.state.saves.panelSaved = 1;
    ASSERT_TRUE(b.run(restoreStartPanel));
    EXPECT_EQ(b.cells(22, 60, 75), "|r|= +5.0000E-01");
}

}  // namespace
}  // namespace vdx
