// The working frequency: the "+"/"-" steps, what a change re-derives, and the sweep's marks.
#include "commands/frequency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "panel/cursor_readout.h"
#include "support/chart_pixel.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/engine.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::kProgramPi;

using cd = std::complex<double>;
using test::gammaOf;
using test::Pixel;
using test::pixelOf;

// A program on a blank chart with the sprites made, Z0 = 50 and a start point; keys come from the
// script as the prompts ask for them.
struct FrequencyFixture {
    explicit FrequencyFixture(const std::string& keys, cd startGamma = 0, double freqMhz = 123) : run(keys) {
        const test::Design design = test::Design().at(freqMhz).startAt(startGamma);
        run.runWith([&](Program& p) { design.setUp(p); });
    }
    void add(double kind, double value, double connection, double ztx = 0) {
        auto& s = run.state;
        s.design.elementTable[static_cast<std::size_t>(++s.design.elementCount)] =
            test::makeElement(kind, connection, value, ztx);
    }
    // Draws the network as the main loop leaves it, and shows the cursor pixel.
    void draw() {
        run.runWith([](Program& p) {
            test::drawNetwork(p);
            invertChartPixel(p.screen, 234, 173);
        });
    }
    // threads as frequencySweep takes them; below 0 its default.
    void sweep(int threads = -1) {
        run.ended = false;
        run.runWith([threads](Program& p) { threads < 0 ? frequencySweep(p) : frequencySweep(p, threads); });
        ASSERT_TRUE(run.ended) << "the sweep waited for keys the script did not have";
    }
    std::vector<Pixel> marked() const {
        std::vector<Pixel> out;
        for (int k = 0; k < run.state.marks.markedCount; ++k) {
            const auto& e = run.state.marks.markedPoints[static_cast<std::size_t>(k)];
            out.push_back({e[0], e[1]});
        }
        return out;
    }
    int beeps() const { return test::beeps(run.platform); }
    test::HeadlessRun run;
};

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Columns 60 onwards of a UTF-8 screen text line.
std::string panelPart(const std::string& line) {
    int column = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        if (column++ == 60) return line.substr(i);
    }
    return "";
}

std::string sweepKeys(const char* start, const char* stop, const char* increment, const char* steps) {
    return std::string(start) + "{Enter}" + stop + "{Enter}" + increment + "{Enter}" + steps + "{Enter}";
}

// Output of a series 0.1 uH after 50 ohm, the network the sweep tests use.
Pixel seriesInductorOutput(double freqMhz) {
    return pixelOf(gammaOf(cd(50, 2 * kProgramPi * freqMhz * 0.1), 50));
}

// The recorded entries of a pass: its output, then the twelve cross pixels when it is emphasised.
void appendPass(std::vector<Pixel>& list, Pixel at, bool cross) {
    list.push_back(at);
    if (!cross) return;
    for (const int d : {1, 2, 3}) list.push_back({at.x + d, at.y});
    for (const int d : {1, 2, 3}) list.push_back({at.x - d, at.y});
    for (const int d : {1, 2, 3}) list.push_back({at.x, at.y + d});
    for (const int d : {1, 2, 3}) list.push_back({at.x, at.y - d});
}

TEST(FrequencyStep, PlusRaisesByOneMegahertzAndTheNetworkFollows) {
    FrequencyFixture f("", 0, 100);
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.run.runWith(stepFrequencyUp);
    EXPECT_EQ(f.run.state.settings.workingFrequency, 101);
    EXPECT_EQ(f.run.cells(2, 60, 75), "    101.0000 MHz");
    // Left for the main loop to clear without computing: the step has recomputed already.
    EXPECT_EQ(f.run.state.engine.recomputePending, 1);
    const auto& node = f.run.state.engine.gammaTable[1];
    const cd expected = gammaOf(cd(50, 2 * kProgramPi * 101 * 0.1), 50);
    EXPECT_NEAR(node[0], expected.real(), 1e-12);
    EXPECT_NEAR(node[1], expected.imag(), 1e-12);
    // The readout record is the start point's, and no element is selected.
    EXPECT_EQ(f.run.state.panel.readout.gamma.re, 0);
    EXPECT_EQ(f.run.state.panel.selectedRow, 9);
    EXPECT_EQ(f.run.cells(21, 80, 80), "*");
}

TEST(FrequencyStep, StepSizesFollowTheTuningStep) {
    struct Case {
        int step;
        bool up;
        double expectedMhz;
    };
    for (const Case c :
         {Case{10, true, 100.1}, Case{1000, true, 110}, Case{1000, false, 90}, Case{100, false, 99}}) {
        FrequencyFixture f("", 0, 100);
        f.run.state.settings.tuningStep = c.step;
        f.run.runWith(c.up ? stepFrequencyUp : stepFrequencyDown);
        EXPECT_DOUBLE_EQ(f.run.state.settings.workingFrequency, c.expectedMhz) << c.step << " " << c.up;
    }
}

TEST(FrequencyStep, MinusReachingZeroAsksForTheFrequency) {
    FrequencyFixture f("0{Enter}75{Enter}", 0, 1);
    f.run.runWith(stepFrequencyDown);
    ASSERT_TRUE(f.run.ended);
    // A typed 0 is refused as well: the prompt comes back until a frequency is given.
    EXPECT_EQ(f.run.state.settings.workingFrequency, 75);
    EXPECT_EQ(f.run.cells(2, 60, 70), "f0(MHz)=75 ");
}

TEST(FrequencyStep, MinusMayGoBelowZeroWithoutAPrompt) {
    FrequencyFixture f("", 0, 0.5);
    f.run.runWith(stepFrequencyDown);
    ASSERT_TRUE(f.run.ended);
    EXPECT_DOUBLE_EQ(f.run.state.settings.workingFrequency, -0.5);
    EXPECT_EQ(f.run.cells(2, 60, 75), "     -0.5000 MHz");
}

TEST(ApplyFrequency, ComponentStartIsDerivedAgainAtTheNewFrequency) {
    // R = 50 with a series 100 pF: X = -1 / (2 pi f C 1e-6) at f0.
    FrequencyFixture f("", 0, 100);
    auto& s = f.run.state;
    s.design.startImpedanceMode = 2;
    s.design.startEntry.firstValue = 50;
    s.design.startEntry.secondValue = 100;
    s.design.startEntry.unitLetter = 'C';
    s.design.startEntry.menuLetter = 'I';
    f.run.runWith(applyWorkingFrequency);
    const double x100 = -1 / (2 * kProgramPi * 100 * 100 * 1e-6);
    EXPECT_NEAR(s.design.startEntry.derivedReactance, x100, 1e-9);
    EXPECT_NEAR(s.engine.gammaTable[0][0], gammaOf(cd(50, x100), 50).real(), 1e-12);
    EXPECT_NEAR(s.engine.gammaTable[0][1], gammaOf(cd(50, x100), 50).imag(), 1e-12);

    s.settings.workingFrequency = 200;
    f.run.runWith(applyWorkingFrequency);
    EXPECT_NEAR(s.design.startEntry.derivedReactance, x100 / 2, 1e-9);
    EXPECT_NEAR(s.engine.gammaTable[0][1], gammaOf(cd(50, x100 / 2), 50).imag(), 1e-12);
}

TEST(ApplyFrequency, FixedStartKeepsItsPointAndCancelsTheSelectionMark) {
    const cd start(0.2, -0.3);
    FrequencyFixture f("", start, 100);
    f.add(kKindCapacitor, 10, kConnectionParallel);
    f.draw();
    auto& s = f.run.state;
    s.panel.selectedRow = 1;
    f.run.runWith([](Program& p) { printAt(p, 13, 80, "*"); });
    s.settings.workingFrequency = 150;
    f.run.runWith(applyWorkingFrequency);
    EXPECT_EQ(s.engine.gammaTable[0][0], start.real());
    EXPECT_EQ(s.engine.gammaTable[0][1], start.imag());
    EXPECT_EQ(s.panel.readout.gamma.re, start.real());
    EXPECT_EQ(s.panel.readout.gamma.im, start.imag());
    EXPECT_EQ(s.panel.selectedRow, 9);
    EXPECT_EQ(f.run.cells(13, 80, 80), " ");
    EXPECT_EQ(f.run.cells(21, 80, 80), "*");
    // Parallel 10 pF at 150 MHz, computed in admittance.
    const cd zStart = 50.0 * (1.0 + start) / (1.0 - start);
    const cd z = 1.0 / (1.0 / zStart + cd(0, 2 * kProgramPi * 150 * 10 * 1e-6));
    EXPECT_NEAR(s.engine.gammaTable[1][0], gammaOf(z, 50).real(), 1e-12);
    EXPECT_NEAR(s.engine.gammaTable[1][1], gammaOf(z, 50).imag(), 1e-12);
}

TEST(Sweep, UpwardsRunsEveryFrequencyOfTheBandAndRestores) {
    FrequencyFixture f(sweepKeys("100", "200", "10", "100"));
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.sweep();
    std::vector<Pixel> expected;
    for (int k = 0; k <= 10; ++k) appendPass(expected, seriesInductorOutput(100 + 10 * k), k == 0);
    EXPECT_EQ(f.marked(), expected);

    const auto& s = f.run.state;
    EXPECT_EQ(s.settings.workingFrequency, 123);
    EXPECT_EQ(s.settings.pointsPerArc, s.settings.configuredPointsPerArc);
    EXPECT_EQ(f.run.cells(2, 60, 75), "    123.0000 MHz");
    EXPECT_EQ(f.run.cells(24, 60, 78), std::string(19, ' '));
    // The network is back at f0 with full arcs.
    EXPECT_EQ(s.engine.drawnPointsPerArc, 20);
    const cd back = gammaOf(cd(50, 2 * kProgramPi * 123 * 0.1), 50);
    EXPECT_NEAR(s.engine.gammaTable[1][0], back.real(), 1e-12);
    EXPECT_NEAR(s.engine.gammaTable[1][1], back.imag(), 1e-12);
}

TEST(Sweep, IncrementAwayFromTheStopRunsNoPassAndLeavesTheScreenAsItWas) {
    FrequencyFixture f(sweepKeys("200", "100", "10", "1"));
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.run.runWith([](Program& p) {
        printAt(p, 2, 60, "    123.0000 MHz");
        printAt(p, 22, 60, "|r|= +5.0000E-01");
        printAt(p, 21, 80, "*");
        refreshCursorReadout(p);
    });
    f.run.state.marks.markedCount = 17;  // an earlier run's list is given up all the same
    const Raster before = f.run.screen;
    f.sweep();
    EXPECT_EQ(f.run.state.marks.markedCount, 0);
    EXPECT_TRUE(test::sameScreen(before, f.run.screen));
}

TEST(Sweep, PassesRunTheBandAndEveryNthDrawsTheCross) {
    // A series L: pass k ends at the output for start + k * step; a cross at every pass k that the steps
    // per marker divide (every pass when that is below one), 13 pixels a cross and 1 a plain pass.
    struct Case {
        const char* start;
        const char* stop;
        const char* step;
        const char* perMarker;
        double firstMhz;
        double stepMhz;
        int passes;
        int crossEvery;
        int markedCount;
    };
    const Case cases[] = {
        {"100", "200", "10", "100", 100, 10, 11, 100, 11 + 12},
        {"200", "100", "-10", "100", 200, -10, 11, 100, 11 + 12},
        {"100", "160", "10", "3", 100, 10, 7, 3, 7 + 3 * 12},
        {"100", "120", "10", "0", 100, 10, 3, 1, 3 * 13},
        {"100", "120", "10", "-4", 100, 10, 3, 1, 3 * 13},
        {"100", "120", "10", ".2", 100, 10, 3, 1, 3 * 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.stop + " by " + c.step + ", marker every " +
                     c.perMarker);
        FrequencyFixture f(sweepKeys(c.start, c.stop, c.step, c.perMarker));
        f.add(kKindInductor, 0.1, kConnectionSeries);
        f.draw();
        f.sweep();
        std::vector<Pixel> expected;
        for (int k = 0; k < c.passes; ++k)
            appendPass(expected, seriesInductorOutput(c.firstMhz + c.stepMhz * k), k % c.crossEvery == 0);
        EXPECT_EQ(f.marked(), expected);
        EXPECT_EQ(f.run.state.marks.markedCount, c.markedCount);
        EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
    }
}

// Passes computed ahead, on this thread or on workers, show at every pump what a pass computed in turn
// shows: the screen, f0, the marks and the readout, for the whole band and to its end. The reference
// ladder (every kind, two stubs, lossy lines) over a wide band puts nodes off the chart and on each
// other's pixels; the marks are taken at crosses too.
TEST(Sweep, PassesComputedAheadShowWhatPassesComputedInTurnShow) {
    struct Seen {
        std::vector<std::uint64_t> pumps;  // a hash of the screen at every pump
        std::vector<double> freqs;         // f0 at every pump
        std::vector<double> readouts;      // readout and engine values at every pump
    };
    const auto sweptBy = [](int threads, const std::string& keys, cd start, Seen& seen) {
        auto fixture = std::make_unique<FrequencyFixture>(keys, start, 145);
        FrequencyFixture& f = *fixture;
        for (const Element& e : test::referenceLadder())
            f.run.state.design.elementTable[static_cast<std::size_t>(++f.run.state.design.elementCount)] = e;
        f.draw();
        const ProgramState& s = f.run.state;
        f.run.platform.setObserver([&](HeadlessPlatform::Moment) {
            std::uint64_t h = 1469598103934665603ULL;
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) h = (h ^ f.run.screen.at(x, y)) * 1099511628211ULL;
            seen.pumps.push_back(h);
            seen.freqs.push_back(s.settings.workingFrequency);
            for (const double v : {s.panel.readout.absGamma, s.panel.readout.ls, s.panel.readout.cp,
                                   s.engine.qPenalty, s.engine.outputGamma.re, s.engine.endPointY})
                seen.readouts.push_back(v);
        });
        f.sweep(threads);
        f.run.platform.setObserver(nullptr);
        return fixture;
    };
    struct Case {
        std::string keys;
        cd start;
    };
    for (const Case& c : {Case{sweepKeys("20", "400", "0.37", "9"), cd(0.2, -0.4)},
                          Case{sweepKeys("300", "10", "-1.3", "4"), cd(-0.6, 0.1)},
                          Case{sweepKeys("145", "145", "1", "1"), cd(0, 0)}}) {
        SCOPED_TRACE(c.keys);
        Seen inTurn, onThis, onWorkers;
        const auto a = sweptBy(0, c.keys, c.start, inTurn);
        const auto b = sweptBy(1, c.keys, c.start, onThis);
        const auto d = sweptBy(4, c.keys, c.start, onWorkers);
        ASSERT_GT(inTurn.pumps.size(), 1u);
        for (const Seen* other : {&onThis, &onWorkers}) {
            EXPECT_EQ(other->pumps, inTurn.pumps);
            EXPECT_EQ(other->freqs, inTurn.freqs);
            EXPECT_EQ(other->readouts, inTurn.readouts);
        }
        for (const FrequencyFixture* other : {b.get(), d.get()}) {
            EXPECT_EQ(other->marked(), a->marked());
            EXPECT_TRUE(test::sameScreen(other->run.screen, a->run.screen));
            EXPECT_EQ(other->run.state.engine.gammaTable, a->run.state.engine.gammaTable);
            EXPECT_EQ(other->run.platform.events(), a->run.platform.events());
        }
    }
}

TEST(Sweep, APixelReachedTwiceIsMarkedOnce) {
    // A Z element does not depend on frequency: every pass ends on the same pixel.
    auto sweptScreen = [](const char* stop, int& count) {
        FrequencyFixture f(sweepKeys("100", stop, "10", "100"));
        f.add(kKindImpedance, 30, kConnectionSeries, 20);
        f.draw();
        f.sweep();
        count = f.run.state.marks.markedCount;
        return f.run.screen;
    };
    int once = 0, thrice = 0;
    const Raster one = sweptScreen("100", once);
    const Raster three = sweptScreen("120", thrice);
    EXPECT_EQ(once, 13);
    EXPECT_EQ(thrice, 13);
    EXPECT_TRUE(test::sameScreen(one, three));
}

TEST(Sweep, OutputOffTheChartFillsTheListAndStopsWithBufferFull) {
    // Γ = 3 lies far right of the chart: every pixel of every pass reads as off the chart and is
    // recorded, 13 a pass with a cross on each. Pass 385 ends at 5005, pass 386 records 5006 and stops.
    FrequencyFixture f(sweepKeys("1", "1000", "1", "1"), cd(3, 0));
    f.add(kKindImpedance, 0, kConnectionBlank);
    f.draw();
    f.sweep();
    EXPECT_EQ(f.run.state.marks.markedCount, 5006);
    // 4000, 4500 and 4999 entries, then the notice.
    EXPECT_EQ(f.beeps(), 4);
    const auto& events = f.run.platform.events();
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const std::string& e) { return e.ends_with("wait 2.000"); }));
    EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
    EXPECT_EQ(f.run.state.marks.markedPoints[5005][0], 930);
}

TEST(Sweep, CrossesAtTheChartEdgeStopRecordingAtTheLastPlace) {
    // The output sits on the last chart column: its pixel is marked once, after which it no longer
    // passes the test that would stop the sweep, while the three cross pixels right of it lie off
    // the chart and are recorded on every pass.
    FrequencyFixture f(sweepKeys("1", "3000", "1", "1"), cd(235.0 / 232, 0));
    f.add(kKindImpedance, 0, kConnectionBlank);
    f.draw();
    f.sweep();
    EXPECT_EQ(f.run.state.marks.markedCount, kMarkedPointPlaces);
    EXPECT_EQ(f.beeps(), 3);
    // 5051 = 13 + 3 x 1679 + 1: the last place takes the first cross pixel of a pass.
    EXPECT_EQ(f.marked().back(), (Pixel{470, 173}));
}

TEST(Sweep, EscEndsTheRunAfterThePassThatReadsIt) {
    // Keys typed ahead are taken one a pass: two are dropped, the ESC ends pass 3.
    FrequencyFixture f("100{Enter}200{Enter}10{Enter}{burst}100{Enter}xy{Esc}{/burst}");
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.sweep();
    std::vector<Pixel> expected;
    for (int k = 0; k <= 2; ++k) appendPass(expected, seriesInductorOutput(100 + 10 * k), k == 0);
    EXPECT_EQ(f.marked(), expected);
    EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
}

TEST(SweepIncrement, OneThatCannotMoveF0OrTakesTooManyStepsIsRefused) {
    using enum SweepIncrement;
    struct Case {
        double startMhz, stopMhz, incrementMhz;
        SweepIncrement expected;
    };
    const Case cases[] = {
        {100, 200, 10, accepted},
        {200, 100, -10, accepted},
        // Pointing away from the stop: no pass, nothing to refuse.
        {200, 100, 10, accepted},
        {100, 200, -10, accepted},
        {100, 200, 0, doesNotMove},
        {200, 100, 0, doesNotMove},
        {100, 100, 0, doesNotMove},
        // 1 + 1e-300 is 1 again; doubles near 1e20 lie 16384 apart, so 1e20 + 1000 is 1e20.
        {1, 1e308, 1e-300, doesNotMove},
        {1e20, 2e20, 1000, doesNotMove},
        {-1e20, -2e20, -1000, doesNotMove},
        // 10^6 steps is the most; one more is refused.
        {0, 1e6, 1, accepted},
        {0, 1e6 + 1, 1, tooManySteps},
        {1e6, 0, -1, accepted},
        {1e6 + 1, 0, -1, tooManySteps},
        {100, 200, 1e-5, tooManySteps},
        {200, 100, -1e-5, tooManySteps},
        // The band's width overflows to infinity.
        {-1.7e308, 1.7e308, 1e300, tooManySteps},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkSweepIncrement(c.startMhz, c.stopMhz, c.incrementMhz), c.expected)
            << c.startMhz << " to " << c.stopMhz << " by " << c.incrementMhz;
    }
}

TEST(Sweep, ARefusedIncrementBeepsAndIsAskedAgain) {
    // After the refused increment one pointing away from the stop is typed: no pass runs, so only
    // the refusal can beep.
    struct Case {
        const char* start;
        const char* stop;
        const char* refused;
        const char* away;
    };
    const Case cases[] = {
        {"100", "200", "0", "-1"},    {"200", "100", "0", "1"},     {"1", "1e308", "1e-300", "-1"},
        {"100", "200", "1e-5", "-1"}, {"200", "100", "-1e-5", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.stop + " by " + c.refused);
        test::TempDir dir;
        FrequencyFixture f(std::string(c.start) + "{Enter}" + c.stop + "{Enter}" + c.refused +
                           "{Enter}{text again.txt}" + c.away + "{Enter}1{Enter}");
        f.add(kKindInductor, 0.1, kConnectionSeries);
        f.draw();
        f.sweep();
        EXPECT_EQ(f.beeps(), 1);
        const std::vector<std::string> again = readLines(dir.path() / "again.txt");
        ASSERT_EQ(again.size(), 25u);
        EXPECT_EQ(panelPart(again[21]).substr(0, 17), "freq. step  (MHz)");
        // The field is empty again, with its blinking block.
        EXPECT_EQ(panelPart(again[22]), "f=\u25a0" + std::string(18, ' '));
        EXPECT_EQ(f.run.state.marks.markedCount, 0);
        EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
    }

    // Refused twice, then a sound increment: the band is swept as if it had been typed first.
    FrequencyFixture f("100{Enter}200{Enter}0{Enter}1e-5{Enter}10{Enter}100{Enter}");
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.sweep();
    EXPECT_EQ(f.beeps(), 2);
    std::vector<Pixel> expected;
    for (int k = 0; k <= 10; ++k) appendPass(expected, seriesInductorOutput(100 + 10 * k), k == 0);
    EXPECT_EQ(f.marked(), expected);
}

TEST(Sweep, EndsWhereDoublesTooCoarseForTheIncrementStopF0) {
    // 2^53 - 2 + 1 + 1 is 2^53, and 2^53 + 1 rounds back to 2^53: f0 would stand still at the third
    // pass, short of the stop, with the increment accepted at the start.
    const double start = 9007199254740990.0;
    ASSERT_NE(start + 1, start);
    ASSERT_EQ(9007199254740992.0 + 1, 9007199254740992.0);
    FrequencyFixture f(sweepKeys("9007199254740990", "9007199254741000", "1", "1"));
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.sweep();
    EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
}

TEST(Sweep, ZeroFrequencyAsksAndTheSweepGoesOnFromTheTypedOne) {
    // Screen texts are taken while the program waits: at the first prompt, and at the f0 prompt
    // that the pass at 0 MHz brings up. The frequency typed there carries the sweep on: 20, 70.
    struct Case {
        Language language;
        char letter;
        const char* firstLabel;
        const char* escHint;
    };
    for (const Case c : {Case{Language::english, 'E', "start freq. (MHz)", "press <ESC> to quit"},
                         Case{Language::italian, 'I', "f iniziale in MHz", " <ESC> per uscire  "}}) {
        test::TempDir dir;
        FrequencyFixture f("{text first.txt}0{Enter}100{Enter}50{Enter}1{Enter}{text pass.txt}20{Enter}");
        f.run.state.messages = messageTableFor(c.language);
        f.run.state.settings.language = c.letter;
        f.add(kKindInductor, 0.1, kConnectionSeries);
        f.draw();
        f.sweep();
        const std::vector<std::string> first = readLines(dir.path() / "first.txt");
        const std::vector<std::string> pass = readLines(dir.path() / "pass.txt");
        ASSERT_EQ(first.size(), 25u);
        ASSERT_EQ(pass.size(), 25u);
        EXPECT_EQ(panelPart(first[21]).substr(0, 17), c.firstLabel);
        EXPECT_EQ(panelPart(first[22]).substr(0, 2), "f=");
        EXPECT_EQ(panelPart(pass[21]).substr(0, 19), "      Sweep        ");
        EXPECT_EQ(panelPart(pass[22]).substr(0, 19), "     K=            ");
        EXPECT_EQ(panelPart(pass[23]).substr(0, 19), c.escHint);
        EXPECT_EQ(panelPart(pass[1]).substr(0, 8), "f0(MHz)=");

        std::vector<Pixel> expected;
        appendPass(expected, seriesInductorOutput(20), true);
        appendPass(expected, seriesInductorOutput(70), true);
        EXPECT_EQ(f.marked(), expected) << c.letter;
        EXPECT_EQ(f.run.state.settings.workingFrequency, 123);
    }
}

TEST(BufferFull, NoticeInColourTwelveForTwoSeconds) {
    for (const auto& [language, text] : {std::pair{Language::english, "    Buffer full    "},
                                         std::pair{Language::italian, "   Buffer pieno    "}}) {
        FrequencyFixture f("");
        f.run.state.messages = messageTableFor(language);
        f.run.runWith(showBufferFull);
        EXPECT_EQ(f.run.cells(23, 60, 78), text);
        int colour12 = 0, other = 0;
        for (int y = 22 * 14; y < 23 * 14; ++y)
            for (int x = 63 * 8; x < 70 * 8; ++x) {
                const int c = f.run.screen.at(x, y);
                colour12 += c == 12;
                other += c != 12 && c != 0;
            }
        EXPECT_GT(colour12, 20);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(f.run.platform.events().size(), 2u);
        EXPECT_TRUE(f.run.platform.events()[0].ends_with(" beep"));
        EXPECT_TRUE(f.run.platform.events()[1].ends_with("wait 2.000"));
        EXPECT_EQ(f.run.program.colour, 15);
    }
}

TEST(SweepInTheProgram, MarksTheLocusAndGivesTheChartBackToTheMainLoop) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    // Start 50 ohm at the cursor, a series 0.1 uH, then the sweep (bound to F10 here).
    test::HeadlessRun run(test::kToMainLoop +
                          "{F9}{F8}L0.1{Enter}S{F10}100{Enter}200{Enter}10{Enter}100{Enter}");
    run.program.functionKeys.handlers[10] = frequencySweep;
    run.run();
    const auto& s = run.state;
    ASSERT_EQ(s.design.elementCount, 1);
    ASSERT_EQ(s.marks.markedCount, 23);
    for (int k = 0; k <= 10; ++k) {
        const auto& entry = s.marks.markedPoints[static_cast<std::size_t>(k == 0 ? 0 : 12 + k)];
        EXPECT_EQ((Pixel{entry[0], entry[1]}), seriesInductorOutput(100 + 10 * k)) << k;
    }
    EXPECT_EQ(s.settings.workingFrequency, 100);
    EXPECT_EQ(s.settings.pointsPerArc, 20);
    EXPECT_EQ(run.cells(2, 60, 75), "    100.0000 MHz");
    // The start values F9 showed are back on rows 22 and 23.
    EXPECT_EQ(run.cells(22, 60, 64), "|r|= ");
    EXPECT_EQ(run.cells(23, 60, 64), "phi= ");
}

// After every change of f0 the readout rows show what they showed, at the new f0: the selected
// element's output node, or the cursor's point. A 25 - j30 ohm start, a series 0.05 uH and a
// parallel 20 pF; the expected values are the ladder's closed form.
TEST(ReadoutAfterFrequencyChange, ShowsWhatItShowedAtTheNewFrequency) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    const std::string design = test::kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P";
    const auto nodeImpedance = [](int node, double freqMhz) {
        const double w = 2 * kProgramPi * freqMhz;
        const cd z1 = cd(25, -30) + cd(0, w * 0.05);
        return node == 1 ? z1 : 1.0 / (1.0 / z1 + cd(0, w * 20e-6));
    };
    // The cursor 20 pixels above the centre: gamma = i 20/172.
    const cd cursorZ = 50.0 * (1.0 + cd(0, 20.0 / 172)) / (1.0 - cd(0, 20.0 / 172));
    struct Case {
        const char* name;
        std::string keys;
        double freqMhz;  // where the values are computed
        int node;        // 0: the cursor's point
        int markRow;     // the row with the selection "*" at column 80
    };
    const std::vector<Case> cases = {
        {"F5 with node 2 shown", "{F6}{F6}{F5}90{Enter}", 90, 2, 14},
        {"plus with node 2 shown", "{F6}{F6}+", 101, 2, 14},
        {"minus twice with node 1 shown", "{F6}--", 98, 1, 13},
        {"sweep with node 1 shown", "{F6}!{burst}90{Enter}110{Enter}5{Enter}2{Enter}{/burst}", 100, 1, 13},
        {"MonteCarlo with node 2 shown",
         "{F6}{F6}{F10}10{Enter}10{Enter}10{Enter}10{Enter}10{Enter}10{Enter}5{Enter}", 100, 2, 14},
        // Ls of the cursor's point depends on f0.
        {"F5 with the cursor shown", "{Up*20}OO{F5}90{Enter}", 90, 0, 21},
        {"plus with the cursor shown", "{Up*20}OO+", 101, 0, 21},
    };
    for (const Case& c : cases) {
        test::HeadlessRun run(design + c.keys);
        run.run();
        const auto shown = [&run](int row) { return std::strtod(run.cells(row, 65, 75).c_str(), nullptr); };
        const cd z = c.node == 0 ? cursorZ : nodeImpedance(c.node, c.freqMhz);
        const double absGamma = std::abs((z - 50.0) / (z + 50.0));
        EXPECT_NEAR(shown(3), z.real(), std::abs(z.real()) * 1e-4) << c.name << ": R";
        if (c.node == 0) {
            EXPECT_EQ(run.cells(4, 60, 64), " Ls= ") << c.name;
            const double ls = z.imag() / (2 * kProgramPi * c.freqMhz);
            EXPECT_NEAR(shown(4), ls, ls * 1e-4) << c.name << ": Ls";
        } else {
            EXPECT_NEAR(shown(4), z.imag(), std::abs(z.imag()) * 1e-4) << c.name << ": X";
        }
        const double swr = (1 + absGamma) / (1 - absGamma);
        EXPECT_NEAR(shown(11), swr, swr * 1e-4) << c.name << ": SWR";
        for (int row = 13; row <= 21; ++row)
            EXPECT_EQ(run.cells(row, 80, 80), row == c.markRow ? "*" : " ") << c.name << " row " << row;
    }
}

}  // namespace
}  // namespace vdx
