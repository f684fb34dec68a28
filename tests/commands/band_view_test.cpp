// The "R" view in the whole program: its prompts and refusals, its pixels and panel texts where
// the circuit formulas (worked out here with std::complex) put them, and the chart, the panel and
// the state exactly as they were once it closes.
#include "commands/band_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "rf/numbers.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

using test::kProgramPi;

using Complex = std::complex<double>;

// Z0 = 50, f0 = 100 MHz; the start 25 ohm with 53.05 pF in series (25 - j30 ohm at 100 MHz).
const std::string kStart = test::kToMainLoop + "II25{Enter}C53.05{Enter}";
// Matched at 100 MHz by 0.0875 uH in series and 31.8 pF in parallel.
const std::string kMatch = kStart + "{F8}L0.0875{Enter}S{F8}C31.8{Enter}P";

Complex startOhm(double f) {
    return {25, -1 / (2 * kProgramPi * f * 53.05e-6)};
}

Complex matchOhm(double f) {
    const Complex z = startOhm(f) + Complex(0, 2 * kProgramPi * f * 0.0875);
    return 1.0 / (1.0 / z + Complex(0, 2 * kProgramPi * f * 31.8e-6));
}

// What the view plots of a load across f1..f2 in its 400 columns, straight from the formulas.
struct Expected {
    std::vector<double> freq, magnitude;
    int best = 0, first = -1, last = -1;  // the best column and its SWR < 2 run; first = -1: none

    Expected(Complex (*load)(double), double f1, double f2) {
        for (int i = 0; i < 400; ++i) {
            freq.push_back(f1 + i * (f2 - f1) / 399);
            const Complex z = load(freq.back());
            magnitude.push_back(std::abs((z - 50.0) / (z + 50.0)));
            if (magnitude[static_cast<std::size_t>(i)] < magnitude[static_cast<std::size_t>(best)]) best = i;
        }
        if (magnitude[static_cast<std::size_t>(best)] < 1.0 / 3) {
            first = last = best;
            while (first > 0 && magnitude[static_cast<std::size_t>(first - 1)] < 1.0 / 3) --first;
            while (last < 399 && magnitude[static_cast<std::size_t>(last + 1)] < 1.0 / 3) ++last;
        }
    }
    double lossDb(int i) const { return -20 * std::log10(magnitude[static_cast<std::size_t>(i)]); }
    // 0 dB at chart-viewport y = 30, 40 dB and more at y = 309.
    int row(int i) const {
        return 30 + static_cast<int>(std::lround(std::clamp(lossDb(i), 0.0, 40.0) / 40 * 279));
    }
    static std::string pad(std::string s) {
        s.resize(21, ' ');
        return s;
    }
};

class BandView : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        dir.write("vdx.pic", test::designPictureFile());
    }
    test::TempDir dir;
};

// Colour of a chart-viewport pixel (screen pixel + 1).
int chartColour(const Raster& screen, int x, int y) {
    return screen.at(x + 1, y + 1);
}

TEST_F(BandView, PlotPixelsLieWhereTheFormulasPutThem) {
    test::HeadlessRun run(kMatch + "R{Enter}");
    run.run();
    ASSERT_FALSE(run.ended);
    const Expected e(matchOhm, 50, 150);
    const Raster& screen = run.screen;

    // The curve: each column's point and the run towards the previous one, up to the row beside it.
    std::vector<std::set<int>> curve(400);
    for (int i = 0; i < 400; ++i) {
        const int y = e.row(i), previous = i > 0 ? e.row(i - 1) : y;
        curve[static_cast<std::size_t>(i)].insert(y);
        for (int r = std::min(y, previous) + 1; r < std::max(y, previous); ++r)
            curve[static_cast<std::size_t>(i)].insert(r);
        if (previous > y + 1) curve[static_cast<std::size_t>(i)].erase(previous);
    }
    // f0 = 100 MHz lies (100 - 50) / 100 * 399 = 199.5 columns in: column 200.
    const int f0x = 40 + 200;
    const std::set<int> grid = {100, 170, 239, 309};  // 10, 20, 30 and 40 dB
    const int swr2 = 30 + static_cast<int>(std::lround(20 * std::log10(3.0) / 40 * 279));
    ASSERT_EQ(swr2, 97);
    int wrong = 0;
    for (int y = 29; y <= 310; ++y)
        for (int x = 39; x <= 440; ++x) {
            int want = 0;
            if (x == 39 || x == 440 || y == 29 || y == 310)
                want = 14;
            else if (curve[static_cast<std::size_t>(x - 40)].contains(y))
                want = 15;
            else if (x == f0x)
                want = 10;
            else if (y == swr2)
                want = (x - 40) % 8 < 4 ? 12 : 0;
            else if (grid.contains(y))
                want = 8;
            const int got = chartColour(screen, x, y);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << got << " not " << want;
        }
    EXPECT_EQ(wrong, 0);

    // Three columns on their own: the band's start, the best match and the lower SWR = 2 edge.
    ASSERT_EQ(e.best, 200);
    for (const int i : {0, e.best, e.first}) {
        std::set<int> lit;
        for (int y = 30; y <= 309; ++y)
            if (chartColour(screen, 40 + i, y) == 15) lit.insert(y);
        EXPECT_EQ(lit, curve[static_cast<std::size_t>(i)]) << "column " << i;
        EXPECT_TRUE(lit.contains(e.row(i))) << "column " << i;
    }
    // The curve is continuous: every column's pixels reach within one row of its neighbour's.
    for (int i = 1; i < 400; ++i) {
        const auto& a = curve[static_cast<std::size_t>(i - 1)];
        const auto& b = curve[static_cast<std::size_t>(i)];
        EXPECT_LE(std::max(*b.begin() - *a.rbegin(), *a.begin() - *b.rbegin()), 1) << i;
    }

    // Labels: the decibels left of the frame, round frequencies under it, f0 as typed above its line;
    // nothing else of the chart.
    EXPECT_EQ(run.cells(2, 4, 5), "dB");
    EXPECT_EQ(run.cells(8, 4, 5), "10");
    EXPECT_EQ(run.cells(13, 4, 5), "20");
    EXPECT_EQ(run.cells(18, 4, 5), "30");
    EXPECT_EQ(run.cells(23, 4, 5), "40");
    std::string row24 = run.cells(24, 2, 58);  // column 1 holds the chart's frame
    row24.erase(std::unique(row24.begin(), row24.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                row24.end());
    EXPECT_EQ(row24.substr(0, row24.find_last_not_of(' ') + 1), " 50 60 70 80 90 100 110 120 130 140 150");
    // "f0=100" centred on the line at chart x = 240, screen pixel 241: text column
    // round((241 - 6 * 4) / 8) + 1 = 28, in the line's colour.
    const int f0Column = 28, f0Length = 6;
    EXPECT_EQ(run.cells(2, f0Column - 1, f0Column + f0Length), " f0=100 ");
    int f0Lit = 0;
    for (int y = 14; y < 28; ++y)
        for (int x = (f0Column - 1) * 8; x < (f0Column - 1 + f0Length) * 8; ++x) {
            const int colour = screen.at(x, y);
            EXPECT_TRUE(colour == 0 || colour == 10) << x << " " << y << ": " << colour;
            f0Lit += colour == 10;
        }
    EXPECT_GT(f0Lit, 0);
    int strays = 0;
    for (int y = 1; y <= 348; ++y)
        for (int x = 1; x <= 470; ++x) {
            const bool plot = x >= 40 && x <= 441 && y >= 30 && y <= 311;
            const int row = y / 14 + 1, column = x / 8 + 1;
            const bool label = (column >= 4 && column <= 5 &&
                                (row == 2 || row == 8 || row == 13 || row == 18 || row == 23)) ||
                               row == 24 || (row == 2 && column >= f0Column && column < f0Column + f0Length);
            if (!plot && !label) strays += screen.at(x, y) != 0;
        }
    EXPECT_EQ(strays, 0);
}

TEST_F(BandView, PanelShowsTheBestMatchAndItsSwrRun) {
    // The best return loss and the SWR = 2 edges of the circuit on the continuous band, not at the
    // columns: with w = 2 pi' f, Zs = 25 + j (w 0.0875 - 1e6 / (w 53.05)) (no L for the start alone) and
    // Y = 1 / Zs + j w 31.8e-6, 9 |Y - 1/50|^2 = |Y + 1/50|^2 and the zero of the derivative of |Γ|^2,
    // each a polynomial in f once multiplied out, solved with numpy's Polynomial.roots.
    struct Case {
        const char* name;
        std::string design, band;
        const char *row22, *row23;
    };
    const Case cases[] = {
        // Best at 100.0327 MHz, |Γ| = 3.3697e-4; SWR < 2 from 79.12005 to 118.92564 MHz.
        {"the match, default band", kMatch, "{Enter}", "RLmax=+69.45 dB", "SWR<2:79.120-118.926"},
        {"the match, 0 for the default band", kMatch, "0{Enter}", "RLmax=+69.45 dB", "SWR<2:79.120-118.926"},
        {"the match, a narrower band", kMatch, "75{Enter}125{Enter}", "RLmax=+69.45 dB",
         "SWR<2:79.120-118.926"},
        {"the match, a band cutting its run", kMatch, "95{Enter}130.5{Enter}", "RLmax=+69.45 dB",
         "SWR<2:<95-118.926"},
        // |Γ| = 0.98769 at 300 MHz, rising beyond.
        {"the match, a band without it", kMatch, "300{Enter}400{Enter}", "RLmax= +0.11 dB", "SWR<2: none"},
        // |Γ| = 0.41247 at 150 MHz, the best of the band.
        {"no element: the start's own return loss", kStart, "{Enter}", "RLmax= +7.69 dB", "SWR<2: none"},
    };
    for (const Case& c : cases) {
        test::HeadlessRun run(c.design + "R" + c.band);
        run.run();
        EXPECT_EQ(run.cells(22, 60, 80), Expected::pad(c.row22)) << c.name;
        EXPECT_EQ(run.cells(23, 60, 80), Expected::pad(c.row23)) << c.name;
    }
}

// 40 ohm, 0.1 uH and 25 pF in series: X = w 0.1 - 1e6 / (w 25) with w = 2 pi' f. SWR < 2 where
// |X| < X2, X2^2 = ((40 + 50)^2 - 9 (40 - 50)^2) / 8 = 900, so between the roots of
// 0.1 w^2 -+ 30 w - 1e6 / 25 = 0; the best point is the resonance, |Γ| = 10 / 90.
TEST_F(BandView, EdgesAndBestMatchDoNotDependOnTheBand) {
    const std::string design = test::kToMainLoop + "II40{Enter}X0{Enter}{F8}L0.1{Enter}S{F8}C25{Enter}S";
    const auto edge = [](int side) {
        const double w = (side * 30 + std::sqrt(900 + 4 * 0.1 * 1e6 / 25)) / (2 * 0.1);
        return w / (2 * kProgramPi);
    };
    char range[32], cutRange[32], best[32];
    std::snprintf(range, sizeof range, "SWR<2:%.3f-%.3f", edge(-1), edge(1));
    std::snprintf(cutRange, sizeof cutRange, "SWR<2:<90-%.3f", edge(1));
    std::snprintf(best, sizeof best, "RLmax=%+.2f dB", -20 * std::log10(10.0 / 90));
    ASSERT_EQ(std::string(range), "SWR<2:79.577-127.324");
    struct Case {
        std::string band;
        const char* row23;
    };
    const Case cases[] = {{"{Enter}", range},
                          {"70{Enter}140{Enter}", range},
                          {"75.3{Enter}131.9{Enter}", range},
                          {"90{Enter}140{Enter}", cutRange}};
    for (const Case& c : cases) {
        test::HeadlessRun run(design + "R" + c.band);
        run.run();
        EXPECT_EQ(run.cells(22, 60, 80), Expected::pad(best)) << c.band;
        EXPECT_EQ(run.cells(23, 60, 80), Expected::pad(c.row23)) << c.band;
    }
}

TEST_F(BandView, PromptsAndRefusedBands) {
    // Columns 60-69 of rows 22 and 23 while the view waits for the band (the field's blinking block
    // may stand after the typed text).
    const auto field = [](const test::HeadlessRun& run, int row, const std::string& text) {
        const std::string cells = run.cells(row, 60, 80);
        const std::string shown = cells.substr(0, text.size());
        const std::size_t rest = cells.find_first_not_of(std::string(" \xFE", 2), text.size());
        return shown == text && rest == std::string::npos;
    };
    struct Case {
        const char* keys;
        std::string row22, row23;
        int beeps;
    };
    const Case cases[] = {
        {"R", "f1(MHz)=", "", 0},
        {"R60{Enter}", "f1(MHz)=60", "f2(MHz)=", 0},
        // f2 not above f1, or a band below 0 MHz: a beep and both asked again.
        {"R150{Enter}100{Enter}", "f1(MHz)=", "", 1},
        {"R60{Enter}60{Enter}", "f1(MHz)=", "", 1},
        {"R60{Enter}{Enter}", "f1(MHz)=", "", 1},
        {"R-10{Enter}50{Enter}", "f1(MHz)=", "", 1},
        {"R150{Enter}100{Enter}70{Enter}", "f1(MHz)=70", "f2(MHz)=", 1},
    };
    test::HeadlessRun plain(kMatch);
    plain.run();
    for (const Case& c : cases) {
        test::HeadlessRun run(kMatch + c.keys);
        run.run();
        EXPECT_TRUE(field(run, 22, c.row22)) << c.keys << ": " << run.cells(22, 60, 80);
        EXPECT_TRUE(field(run, 23, c.row23)) << c.keys << ": " << run.cells(23, 60, 80);
        EXPECT_EQ(test::beeps(run.platform) - test::beeps(plain.platform), c.beeps) << c.keys;
    }
    // The Italian program asks with the same symbols.
    dir.write("vdx.cfg", "299.792\n20\n\nI\n");
    test::HeadlessRun italian(kMatch + "R60{Enter}");
    italian.run();
    EXPECT_TRUE(field(italian, 22, "f1(MHz)=60"));
    EXPECT_TRUE(field(italian, 23, "f2(MHz)="));
}

TEST_F(BandView, ChartPanelAndStateComeBackExactly) {
    test::HeadlessRun before(kMatch);
    before.run();
    // The panel rows hold the start's values, which the view covers.
    ASSERT_NE(before.cells(22, 60, 80), std::string(21, ' '));
    const char* cases[] = {"R{Enter}x",      "R0{Enter}{Down}", "R80{Enter}120{Enter}w",
                           "R{Enter}Wxq",    "R{Enter}I",       "R150{Enter}100{Enter}{Enter}{Esc}",
                           "R{Enter}{Enter}"};
    for (const char* keys : cases) {
        test::HeadlessRun after(kMatch + keys);
        after.run();
        EXPECT_TRUE(test::sameScreen(before.screen, after.screen)) << keys;
        const ProgramState &a = before.state, &b = after.state;
        EXPECT_EQ(a.settings.workingFrequency, b.settings.workingFrequency) << keys;
        EXPECT_EQ(a.engine.gammaTable, b.engine.gammaTable) << keys;
        EXPECT_EQ(a.engine.arcPointStore, b.engine.arcPointStore) << keys;
        EXPECT_EQ(a.engine.outputGamma.re, b.engine.outputGamma.re) << keys;
        EXPECT_EQ(a.engine.outputGamma.im, b.engine.outputGamma.im) << keys;
        EXPECT_EQ(a.marks.markX, b.marks.markX) << keys;
        EXPECT_EQ(a.marks.markY, b.marks.markY) << keys;
        EXPECT_EQ(a.design.startEntry.firstValue, b.design.startEntry.firstValue) << keys;
        EXPECT_EQ(a.design.startEntry.derivedReactance, b.design.startEntry.derivedReactance) << keys;
        EXPECT_EQ(a.design.startImpedanceMode, b.design.startImpedanceMode) << keys;
        EXPECT_EQ(a.panel.selectedRow, b.panel.selectedRow) << keys;
        EXPECT_EQ(a.panel.readout.gamma.re, b.panel.readout.gamma.re) << keys;
        EXPECT_EQ(a.saves.panelBlock.pixels, b.saves.panelBlock.pixels) << keys;
        EXPECT_EQ(a.saves.panelSaved, b.saves.panelSaved) << keys;
        EXPECT_EQ(a.engine.recomputePending, b.engine.recomputePending) << keys;
    }
}

// At a huge f0 the band's frequency labels are too long for the chart: the panel's row 24 beside
// them stays as it was.
TEST_F(BandView, AtAHugeFrequencyTheScreenComesBackExactly) {
    const std::string atHugeF0 = test::kToMainLoop + "{F5}7e67{Enter}{F9}";
    test::HeadlessRun before(atHugeF0);
    before.run();
    for (const char* keys : {"R{Enter}{Esc}", "R6e67{Enter}8e67{Enter}x"}) {
        test::HeadlessRun after(atHugeF0 + keys);
        after.run();
        EXPECT_EQ(before.line(24), after.line(24)) << keys;
        EXPECT_TRUE(test::sameScreen(before.screen, after.screen)) << keys;
    }
}

TEST_F(BandView, WithoutAStartItBeepsAndDoesNothing) {
    test::HeadlessRun plain(test::kToMainLoop);
    plain.run();
    test::HeadlessRun refused(test::kToMainLoop + "R");
    refused.run();
    EXPECT_TRUE(test::sameScreen(plain.screen, refused.screen));
    EXPECT_EQ(test::beeps(refused.platform), test::beeps(plain.platform) + 1);
}

TEST_F(BandView, FunctionKeysPressedInTheViewRunAfterIt) {
    const auto after = [](const std::string& keys) {
        test::HeadlessRun run(kMatch + keys);
        run.run();
        return run.screen;
    };
    // F1 hides the impedance grid: not while the view shows, but as soon as it closes.
    EXPECT_TRUE(test::sameScreen(after("R{Enter}"), after("R{Enter}{F1}")));
    EXPECT_TRUE(test::sameScreen(after("{F1}"), after("R{Enter}{F1}w")));
    EXPECT_FALSE(test::sameScreen(after(""), after("{F1}")));
}

TEST_F(BandView, CapitalWPrintsTheViewAndKeepsItOpen) {
    test::HeadlessRun open(kMatch + "R{Enter}");
    open.run();
    test::HeadlessRun printed(kMatch + "R{Enter}WE");
    printed.run();
    ASSERT_TRUE(std::filesystem::exists("vdx-print-001.prn"));
    EXPECT_TRUE(test::sameScreen(open.screen, printed.screen));
    const auto viewPrint = std::filesystem::file_size("vdx-print-001.prn");
    EXPECT_GT(viewPrint, 640u * 44);
    // The view's print is not the chart's.
    test::HeadlessRun chart(kMatch + "WE");
    chart.run();
    ASSERT_TRUE(std::filesystem::exists("vdx-print-002.prn"));
    std::ifstream a("vdx-print-001.prn", std::ios::binary), b("vdx-print-002.prn", std::ios::binary);
    const std::string viewBytes((std::istreambuf_iterator<char>(a)), {}),
        chartBytes((std::istreambuf_iterator<char>(b)), {});
    EXPECT_NE(viewBytes, chartBytes);
    test::HeadlessRun closed(kMatch + "R{Enter}WEx");
    closed.run();
    EXPECT_TRUE(test::sameScreen(closed.screen, chart.screen));
}

}  // namespace
}  // namespace vdx
