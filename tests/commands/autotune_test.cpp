// Autotune: the match it reaches, the Q weight and step schedule seen at the tuning steps'
// dispatch points, what it leaves alone, ESC typed ahead, and what it restores for the main loop.
#include "commands/autotune.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "commands/element_editor.h"
#include "commands/tuning.h"
#include "layout/constants.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/test_elements.h"
#include "view/engine.h"

namespace vdx {
namespace {

using test::makeElement;

using cd = std::complex<double>;
using test::HeadlessRun;
using test::HeadlessRunView;

constexpr double kZ0Ohm = 50;
constexpr double kFreqMhz = 100;

cd gammaOfNormalised(cd z) {
    return (z - 1.0) / (z + 1.0);
}

cd gammaAtPixel(int xPx, int yPx) {
    return {(xPx - 234) / 232.0, (173 - yPx) / 172.0};
}

// What the program shows and holds each time it looks at the keyboard. With the function keys
// not captured, that is only the check for ESC at the end of every cycle.
struct Look {
    double qWeight;
    int tuningStep;
    std::string panel;  // rows 22-24, columns 60-78
};

// A network after a start impedance, Z0 = 50 ohm at 100 MHz, drawn with 20 points per arc, the
// function keys installed.
struct Network {
    explicit Network(cd startOhm = {25, -30}, Language language = Language::english) {
        state.settings.configuredPointsPerArc = state.settings.pointsPerArc = state.engine.drawnPointsPerArc =
            20;
        test::Design()
            .in(language)
            .withZ0(kZ0Ohm)
            .at(kFreqMhz)
            .startAt(gammaOfNormalised(startOhm / kZ0Ohm))
            .setUp(program);
        installFunctionKeys(program);
    }
    Network& add(const Element& e) {
        state.design.elementTable[static_cast<std::size_t>(++state.design.elementCount)] = e;
        return *this;
    }
    Network& exclude(int i) {
        state.design.autotuneExcluded[static_cast<std::size_t>(i)] = 1;
        ++state.design.excludedCount;
        return *this;
    }
    Network& cursorAt(int xPx, int yPx) {
        state.panel.cursorX = xPx;
        state.panel.cursorY = yPx;
        return *this;
    }
    void draw() {
        if (state.design.elementCount == 0) return;
        test::drawNetwork(program);
    }
    // Draws the network, types the keys ahead and runs "#".
    void tune(const std::vector<std::string>& typedAhead = {}) {
        draw();
        for (const std::string& key : typedAhead) platform.keys().press(key);
        autotune(program);
    }
    // "#" with only its cycle ends seen.
    std::vector<Look> watchedTune() {
        draw();
        std::vector<Look> looks;
        platform.setObserver([&](HeadlessPlatform::Moment moment) {
            if (moment != HeadlessPlatform::Moment::pump) return;
            std::string panel;
            for (int row = 22; row <= 24; ++row) panel += cells(row, 60, 78) + "|";
            looks.push_back({state.engine.qWeight, state.settings.tuningStep, panel});
        });
        platform.keys().setCapture(false);
        autotune(program);
        platform.setObserver(nullptr);
        platform.keys().setCapture(true);
        return looks;
    }
    double value(int i) const { return state.design.elementTable[static_cast<std::size_t>(i)].value; }
    cd output() const { return {state.engine.outputGamma.re, state.engine.outputGamma.im}; }
    std::string cells(int row, int columnFrom, int columnTo) const {
        return HeadlessRunView::cells(screen, row, columnFrom, columnTo);
    }

    Raster screen;
    ProgramState state;
    HeadlessPlatform platform{screen, {}};
    Program program{state, platform, screen};
};

// Series L of 0.05 uH after 25 - j30 ohm, with the cursor near the r = 0.5 circle at z = 0.5 + j0.5.
constexpr int kTargetX = 188, kTargetY = 104;
constexpr double kStartInductanceUh = 0.05;

void addSeriesInductorMatch(Network& n) {
    n.add(makeElement(kKindInductor, kConnectionSeries, kStartInductanceUh)).cursorAt(kTargetX, kTargetY);
}

TEST(AutotuneCost, SquaredChartDistancePlusPenalty) {
    struct Case {
        Gamma out, target;
        double penalty, expected;
    };
    const Case cases[] = {
        {{0.3, 0.4}, {0, 0}, 0, 0.25},
        {{0, 0}, {0.3, 0.4}, 0, 0.25},
        {{-0.2, 0.1}, {0.1, -0.3}, 0.5, 0.09 + 0.16 + 0.5},
        {{0.5, -0.5}, {0.5, -0.5}, 0.125, 0.125},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cost(c.out, c.target, c.penalty), c.expected, 1e-15) << c.out.re << " " << c.out.im;
}

TEST(Autotune, SeriesInductorBringsTheOutputOntoTheCursor) {
    Network n;
    addSeriesInductorMatch(n);
    const cd target = gammaAtPixel(kTargetX, kTargetY);
    const cd start = gammaOfNormalised(cd(25, -30) / kZ0Ohm);

    // The series L moves the output along r = 0.5; the nearest point of that circle to the target,
    // found by a fine scan of the normalised reactance.
    double bestX = 0, bestDistance = 1e9;
    for (double x = 0; x <= 3; x += 1e-5) {
        const double d = std::abs(gammaOfNormalised(cd(0.5, x)) - target);
        if (d < bestDistance) bestDistance = d, bestX = x;
    }
    const double bestInductanceUh = (bestX + 0.6) * kZ0Ohm / (2 * std::numbers::pi * kFreqMhz);

    n.tune();
    const double startDistance = std::abs(start - target);
    const double distance = std::abs(n.output() - target);
    EXPECT_LT(distance, startDistance / 200);
    EXPECT_LT(distance, bestDistance + 2e-3);
    EXPECT_NEAR(n.value(1) / bestInductanceUh, 1, 5e-3);
    EXPECT_EQ(n.state.panel.readout.gamma.re, target.real());
    EXPECT_EQ(n.state.panel.readout.gamma.im, target.imag());
}

// What the dispatch points of the tuning steps see during a run.
struct Sample {
    double qWeight, qPenalty, pointsPerArc;
    int tuningStep, forceFullCompute;
};

std::vector<Sample>& samples() {
    static std::vector<Sample> all;
    return all;
}

// Bound to F10 and pending again after every call, so that every dispatch point records.
void recordAtDispatchPoint(Program& p) {
    const auto& s = p.state;
    samples().push_back({s.engine.qWeight, s.engine.qPenalty, s.settings.pointsPerArc, s.settings.tuningStep,
                         s.engine.forceFullCompute});
    p.platform.keys().setPending(10, true);
}

// Runs "#" with the recorder armed; the samples of the run itself (points per arc 1).
std::vector<Sample> recordedRun(Network& n) {
    samples().clear();
    n.program.functionKeys.handlers[10] = recordAtDispatchPoint;
    n.draw();
    n.platform.keys().setPending(10, true);
    autotune(n.program);
    n.platform.keys().setPending(10, false);
    std::vector<Sample> during = samples();
    // The closing dispatch point comes after the restore.
    EXPECT_FALSE(during.empty());
    if (!during.empty()) {
        EXPECT_EQ(during.back().pointsPerArc, 20);
        during.pop_back();
    }
    return during;
}

// (qWeight, tuningStep) at the end of every cycle: each pass weighs Q in its cycles 1-14 (1/3000
// in pass 6, else 1/7) and not in 15-30; passes 6 and 7 step by 0.1 %.
std::vector<std::pair<double, int>> cycleSchedule(bool weighted, int chosenStep) {
    std::vector<std::pair<double, int>> cycles;
    for (int pass = 1; pass <= 7; ++pass) {
        const double weight = !weighted ? 0 : pass == 6 ? 1.0 / 3000 : 1.0 / 7;
        const int step = pass >= 6 ? 10 : chosenStep;
        for (int cycle = 1; cycle <= 30; ++cycle) cycles.emplace_back(cycle <= 14 ? weight : 0, step);
    }
    return cycles;
}

TEST(Autotune, QWeightOnlyWithMoreThanTwoTunableElements) {
    const Element l1 = makeElement(kKindInductor, kConnectionSeries, 0.05);
    const Element c2 = makeElement(kKindCapacitor, kConnectionParallel, 10);
    const Element l3 = makeElement(kKindInductor, kConnectionSeries, 0.02);
    struct Case {
        const char* name;
        std::vector<Element> elements;
        int excluded;  // 0: none
        bool expectWeight;
    };
    const Case cases[] = {
        {"one element", {l1}, 0, false},
        {"two elements", {l1, c2}, 0, false},
        {"three, one excluded", {l1, c2, l3}, 2, false},
        {"three elements", {l1, c2, l3}, 0, true},
    };
    for (const Case& c : cases) {
        const auto build = [&c](Network& n) {
            for (const Element& e : c.elements) n.add(e);
            if (c.excluded) n.exclude(c.excluded);
            n.cursorAt(kTargetX, kTargetY);
        };
        Network watched;
        build(watched);
        std::vector<std::pair<double, int>> seen;
        for (const Look& look : watched.watchedTune()) seen.emplace_back(look.qWeight, look.tuningStep);
        EXPECT_EQ(seen, cycleSchedule(c.expectWeight, 100)) << c.name;

        Network n;
        build(n);
        for (const Sample& s : recordedRun(n)) {
            EXPECT_EQ(s.pointsPerArc, 1) << c.name;
            EXPECT_EQ(s.forceFullCompute, 1) << c.name;
            // The penalty seen was computed with the weight in force.
            if (s.qWeight == 0) {
                EXPECT_EQ(s.qPenalty, 0) << c.name;
            } else {
                EXPECT_GT(s.qPenalty, 0) << c.name;
            }
        }
        if (c.excluded) {
            const Element& kept = c.elements[static_cast<std::size_t>(c.excluded - 1)];
            EXPECT_EQ(n.value(c.excluded), kept.value) << c.name;
        }
        for (int i = 1; i <= static_cast<int>(c.elements.size()); ++i) {
            if (i == c.excluded) continue;
            EXPECT_NE(n.value(i), c.elements[static_cast<std::size_t>(i - 1)].value) << c.name << " " << i;
        }
        EXPECT_EQ(n.state.engine.forceFullCompute, 0) << c.name;
    }
}

TEST(Autotune, ExcludedElementAndZeroValueStayExactlyAsTheyWere) {
    // Element 1 is excluded, element 2 is a parallel C of 0 (multiplicative steps cannot move it);
    // only element 3 can bring the output towards the target.
    Network n;
    n.add(makeElement(kKindInductor, kConnectionSeries, 0.0123456789))
        .add(makeElement(kKindCapacitor, kConnectionParallel, 0))
        .add(makeElement(kKindInductor, kConnectionSeries, 0.05))
        .exclude(1)
        .cursorAt(kTargetX, kTargetY);
    const cd target = gammaAtPixel(kTargetX, kTargetY);
    n.draw();
    const double before = std::abs(n.output() - target);
    n.tune();
    EXPECT_EQ(n.value(1), 0.0123456789);
    EXPECT_EQ(n.value(2), 0);
    EXPECT_NE(n.value(3), 0.05);
    EXPECT_LT(std::abs(n.output() - target), before / 100);
}

TEST(Autotune, EscTypedAheadEndsTheRunAtTheEndOfACycle) {
    // Every cycle reads one key; ESC ends the run there, any other key is dropped. The first cycles
    // each keep one step up (the target needs far more inductance).
    struct Case {
        std::vector<std::string> keys;
        int cycles;
    };
    const std::string esc(1, kKeyEsc);
    const Case cases[] = {{{esc}, 1}, {{"q", esc}, 2}, {{extendedKey(kScanUp), "A", esc}, 3}};
    for (const Case& c : cases) {
        Network n;
        addSeriesInductorMatch(n);
        n.tune(c.keys);
        EXPECT_NEAR(n.value(1), kStartInductanceUh * std::pow(1.01, c.cycles), 1e-15) << c.cycles;
        EXPECT_TRUE(n.platform.keys().empty()) << c.cycles;
        EXPECT_EQ(n.state.settings.pointsPerArc, 20) << c.cycles;
        EXPECT_EQ(n.cells(24, 60, 78), std::string(19, ' ')) << c.cycles;
    }
}

TEST(Autotune, ValueThatCannotBeImprovedDriftsByTheStepFactor) {
    // 25 ohm plus a series R of 25 ohm is exactly Z0, the target under the cursor at the chart's
    // centre: one step up and two steps down are both worse, so the value ends one cycle at
    // (1 + s)^2 (1 - s)^2 of where it was, in whichever step F7 chose.
    for (const int step : {100, 10, 1000}) {
        Network n(cd(25, 0));
        n.add(makeElement(kKindImpedance, kConnectionSeries, 25)).cursorAt(234, 173);
        n.state.settings.tuningStep = n.state.settings.savedTuningStep = step;
        n.tune({std::string(1, kKeyEsc)});
        const double s = step / 10000.0;
        EXPECT_NEAR(n.value(1), 25 * (1 + s) * (1 + s) * (1 - s) * (1 - s), 1e-12) << step;
        EXPECT_EQ(n.state.settings.tuningStep, step);
    }
}

TEST(Autotune, ValueThatDoesNotMatterKeepsTheTwoStepsDown) {
    // A Z element connected neither in series nor in parallel changes nothing: the step up ties
    // and is not kept, the two steps down tie and are, so each cycle leaves (1 + s)(1 - s)^2. Over
    // the whole run that is 5 x 30 cycles at the chosen 1 % and 2 x 30 at 0.1 %.
    const auto cycleFactor = [](double s) { return (1 + s) * (1 - s) * (1 - s); };
    struct Case {
        std::vector<std::string> keys;
        double expected;
    };
    const Case cases[] = {
        {{std::string(1, kKeyEsc)}, 100 * cycleFactor(0.01)},
        {{}, 100 * std::pow(cycleFactor(0.01), 150) * std::pow(cycleFactor(0.001), 60)},
    };
    for (const Case& c : cases) {
        Network n;
        n.add(makeElement(kKindImpedance, kConnectionBlank, 100)).cursorAt(kTargetX, kTargetY);
        n.tune(c.keys);
        EXPECT_NEAR(n.value(1) / c.expected, 1, 1e-12) << c.keys.size();
    }
}

TEST(Autotune, RestoresPointsPerArcAndTheStepChosenWithF7) {
    // Without F7 the run's own 0.1 % steps give way to the step chosen before; F7 pressed during
    // the run (served at the first tuning step) becomes the step kept afterwards.
    struct Case {
        bool pressF7;
        int stepAfter;
    };
    for (const Case c : {Case{false, 1000}, Case{true, 100}}) {
        Network n;
        addSeriesInductorMatch(n);
        auto& s = n.state;
        s.settings.tuningStep = s.settings.savedTuningStep = 1000;
        s.settings.configuredPointsPerArc = 20;
        if (c.pressF7) n.program.functionKeys.handlers[7] = changeTuningStep;
        n.tune(c.pressF7 ? std::vector<std::string>{functionKey(7)} : std::vector<std::string>{});
        EXPECT_EQ(s.settings.tuningStep, c.stepAfter) << c.pressF7;
        EXPECT_EQ(s.settings.savedTuningStep, c.stepAfter) << c.pressF7;
        EXPECT_EQ(s.settings.pointsPerArc, 20) << c.pressF7;
        EXPECT_EQ(s.engine.computeFrom, 1) << c.pressF7;
        // The run ends with the tuned design computed, so that the panel can show it.
        EXPECT_EQ(s.engine.recomputePending, 0) << c.pressF7;
    }
}

TEST(Autotune, WithoutElementsOnlyTheMessagesShowAndAllComesBack) {
    struct Case {
        Language language;
        const char* duringRun;
    };
    const Case cases[] = {
        {Language::english, "    Autotuning     |                   |press <ESC> to quit|"},
        {Language::italian, "  Autoregolazione  |                   | <ESC> per uscire  |"},
    };
    for (const Case& c : cases) {
        Network n({25, -30}, c.language);
        auto& s = n.state;
        printAt(n.program, 22, 60, "first prompt row");
        printAt(n.program, 23, 60, "second prompt row");
        printAt(n.program, 24, 60, "row 24");
        const Raster before = n.screen;
        // One key for each of the 7 x 30 cycle ends, and one more that stays.
        for (int k = 0; k < kAutotunePasses * kAutotuneCyclesPerPass; ++k) n.platform.keys().press("x");
        n.platform.keys().press("y");
        s.engine.computeFrom = 0;  // as after start-up

        const std::vector<Look> looks = n.watchedTune();

        ASSERT_EQ(looks.size(), 210u);
        for (const Look& look : looks) EXPECT_EQ(look.panel, c.duringRun);
        EXPECT_EQ(n.cells(22, 60, 78), "first prompt row   ");
        EXPECT_EQ(n.cells(23, 60, 78), "second prompt row  ");
        EXPECT_EQ(n.cells(24, 60, 78), std::string(19, ' '));
        ASSERT_EQ(n.platform.keys().size(), 1u);
        EXPECT_EQ(n.platform.keys().poll(), "y");
        // No step, nothing computed, nothing for the main loop to redraw.
        EXPECT_EQ(s.engine.recomputePending, 0);
        EXPECT_EQ(s.engine.gammaTable[1][2], 0);
        int differing = 0;
        for (int y = 0; y <= kFrameBottom; ++y)
            for (int x = 0; x <= kFrameRight; ++x) differing += n.screen.at(x, y) != before.at(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(s.settings.pointsPerArc, 20);
        EXPECT_EQ(s.settings.tuningStep, 100);
        EXPECT_EQ(s.engine.computeFrom, 1);
    }
}

TEST(Autotune, TuningStepsCancelASelectionSoTheTargetIsTheCursor) {
    Network n;
    addSeriesInductorMatch(n);
    n.add(makeElement(kKindCapacitor, kConnectionParallel, 5));
    auto& s = n.state;
    n.draw();
    selectNextElement(n.program);  // element 1 selected: its output is the readout
    ASSERT_EQ(s.panel.elementSelected, 1);
    n.tune({std::string(1, kKeyEsc)});
    EXPECT_EQ(s.panel.elementSelected, 0);
    EXPECT_EQ(s.panel.selectedRow, 9);
    EXPECT_EQ(s.panel.readout.gamma.re, gammaAtPixel(kTargetX, kTargetY).real());
    EXPECT_EQ(s.panel.readout.gamma.im, gammaAtPixel(kTargetX, kTargetY).imag());
}

// The whole program: start at the cursor (F9), a series L of 0.05 uH (F8), the cursor moved to the
// target and "#" on F10. The main loop's recomputation afterwards must leave the chart exactly as a
// fresh computation of the tuned network with 20 points per arc does.
const std::string kNetworkKeys =
    test::kToMainLoop + "{Left*35}{Down*79}{F9}{F8}L.05{Enter}S{Left*11}{Up*148}";

double& tunedValue() {
    static double value = 0;
    return value;
}

void setTunedValue(Program& p) {
    auto& s = p.state;
    s.design.elementTable[1].value = tunedValue();
    s.engine.computeFrom = 1;
    s.engine.computeTo = s.design.elementCount;
    s.engine.recomputePending = 1;
    serviceEvents(p);
}

TEST(AutotuneInProgram, MainLoopRedrawsTheFullArcsAfterTheRun) {
    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    HeadlessRun tuned(kNetworkKeys + "{F10}");
    tuned.program.functionKeys.handlers[10] = autotune;
    tuned.run();
    const auto& s = tuned.state;
    ASSERT_EQ(s.design.elementCount, 1);
    EXPECT_NE(s.design.elementTable[1].value, 0.05);
    EXPECT_EQ(s.engine.recomputePending, 0);
    EXPECT_EQ(s.settings.pointsPerArc, 20);
    EXPECT_EQ(s.engine.drawnPointsPerArc, 20);

    tunedValue() = s.design.elementTable[1].value;
    HeadlessRun fresh(kNetworkKeys + "{F10}");
    fresh.program.functionKeys.handlers[10] = setTunedValue;
    fresh.run();
    int differing = 0;
    for (int y = 0; y <= kFrameBottom; ++y)
        for (int x = 0; x <= kFrameRight; ++x) differing += tuned.screen.at(x, y) != fresh.screen.at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(tuned.state.engine.endPointX, fresh.state.engine.endPointX);
    EXPECT_EQ(tuned.state.engine.endPointY, fresh.state.engine.endPointY);
}

}  // namespace
}  // namespace vdx
