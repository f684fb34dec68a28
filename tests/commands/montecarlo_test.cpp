// MonteCarlo (F10) and "^": the prompts, the draws of every trial, the marks the chart keeps, and
// what a run gives back when it ends.
#include "commands/montecarlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/random.h"
#include "panel/cursor_readout.h"
#include "platform/key_script.h"
#include "support/chart_pixel.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/key_steps.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/engine.h"
#include "view/marked_points.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

using test::kProgramPi;

using cd = std::complex<double>;
using test::gammaOf;
using test::Pixel;
using test::pixelOf;

constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;  // splitmix64's step per draw

std::vector<Pixel> markedPixels(const ProgramState& s) {
    std::vector<Pixel> out;
    for (int k = 0; k < s.marks.markedCount; ++k) {
        const auto& e = s.marks.markedPoints[static_cast<std::size_t>(k)];
        out.push_back({e[0], e[1]});
    }
    return out;
}

// splitmix64 from seed 1234567: the first five outputs as published, the rest from an independent
// implementation (Python).
constexpr std::array<std::uint64_t, 14> kSeedOutputs = {
    6457827717110365317ULL,  3203168211198807973ULL,  9817491932198370423ULL,  4593380528125082431ULL,
    16408922859458223821ULL, 7804594928223864054ULL,  10895525637215051397ULL, 5078158048327840177ULL,
    8075865375900838704ULL,  15101793978218222876ULL, 7843806834364520348ULL,  8163842042084604138ULL,
    11080253363891847147ULL, 4453515449737656305ULL};
double seedUniform(std::size_t k) {
    return std::ldexp(static_cast<double>(kSeedOutputs.at(k) >> 11), -53);
}

// What the program showed and held at the keyboard poll that ends a trial.
struct TrialView {
    std::string row23;
    std::vector<Element> elements;  // 1..elementCount
    int markedCount = 0;
    double pointsPerArc = 0;
};

// Looks at the program whenever it polls the keyboard: the panel rows at every poll of a prompt,
// and the trial's state at the one poll of each trial (told apart by the draws the trial took).
// Beeps note the count of marks at that moment.
class Probe {
  public:
    Probe(const Raster& screen, const ProgramState& state) : screen_(screen), state_(state) {}

    void start() { seenRandomState_ = state_.monteCarlo.randomState; }
    void observe(HeadlessPlatform::Moment moment) {
        if (moment == HeadlessPlatform::Moment::beep) beepCounts.push_back(state_.marks.markedCount);
        if (moment == HeadlessPlatform::Moment::pump) poll();
    }

    bool readTrialRow = true;
    std::vector<std::array<std::string, 3>> panels;  // rows 22-24, columns 60-78, as they changed
    std::vector<TrialView> trials;
    std::vector<int> beepCounts;

  private:
    void poll() {
        if (state_.monteCarlo.randomState == seenRandomState_) {
            std::array<std::string, 3> rows;
            for (int r = 22; r <= 24; ++r)
                rows[static_cast<std::size_t>(r - 22)] = test::HeadlessRunView::cells(screen_, r, 60, 78);
            if (panels.empty() || panels.back() != rows) panels.push_back(rows);
            return;
        }
        seenRandomState_ = state_.monteCarlo.randomState;
        TrialView view{readTrialRow ? test::HeadlessRunView::cells(screen_, 23, 60, 78) : "",
                       {},
                       state_.marks.markedCount,
                       state_.settings.pointsPerArc};
        for (int i = 1; i <= state_.design.elementCount; ++i)
            view.elements.push_back(state_.design.elementTable[static_cast<std::size_t>(i)]);
        trials.push_back(view);
    }

    const Raster& screen_;
    const ProgramState& state_;
    std::uint64_t seenRandomState_ = 0;
};

// A blank chart with the sprites made, Z0 = 50 ohm, f0 = 100 MHz, a start point and the cursor
// pixel at the centre; keys come from the script as the prompts ask for them.
struct MonteCarloFixture {
    explicit MonteCarloFixture(const std::string& keys, cd startGamma = 0,
                               Language language = Language::english)
        : platform(screen, test::keySteps(keys)), program(state, platform, screen) {
        platform.setObserver([this](HeadlessPlatform::Moment moment) { probe.observe(moment); });
        test::Design().in(language).startAt(startGamma).setUp(program);
        invertChartPixel(screen, 234, 173);
    }
    Element& add(double kind, double value, double connection, double ztx = 0) {
        Element& e = state.design.elementTable[static_cast<std::size_t>(++state.design.elementCount)];
        e = test::makeElement(kind, connection, value, ztx);
        return e;
    }
    // The network drawn, and the readout of the cursor that the panel shows beside it.
    void draw() {
        test::drawNetwork(program);
        refreshCursorReadout(program);
    }
    // Runs F10 to its end; the script must hold every key it asks for.
    void run() {
        probe.start();
        bool ended = false;
        try {
            monteCarloRun(program);
            ended = true;
        } catch (const ProgramExit&) {
        }
        ASSERT_TRUE(ended) << "the run waited for keys the script did not have";
    }
    int beeps() const { return static_cast<int>(probe.beepCounts.size()); }

    Raster screen;
    ProgramState state;
    HeadlessPlatform platform;
    Program program;
    Probe probe{screen, state};
};

// Keys for the tolerance prompts a design of the kinds (letters) asks, in the order Z, C, L, T length,
// T impedance, N, and the trial count.
std::string runKeys(const std::array<const char*, 6>& percents, const std::string& trials,
                    std::string_view kinds) {
    static constexpr std::array<char, 6> kKindOfSlot = {'Z', 'C', 'L', 'T', 'T', 'M'};
    std::string keys;
    for (std::size_t slot = 0; slot < percents.size(); ++slot)
        if (kinds.find(kKindOfSlot[slot]) != std::string_view::npos)
            keys += std::string(percents[slot]) + "{Enter}";
    return keys + trials + "{Enter}";
}
constexpr std::array<const char*, 6> kNoTolerance = {"0", "0", "0", "0", "0", "0"};

bool sameElement(const Element& a, const Element& b) {
    return a.kind == b.kind && a.value == b.value && a.connection == b.connection &&
           a.reserved == b.reserved && a.ztx == b.ztx && a.speedFactor == b.speedFactor &&
           a.attenuation == b.attenuation;
}

TEST(ToleranceFactor, SpansOneMinusToOnePlusTheToleranceOpenAtTheTop) {
    const double largestDraw = uniformFromBits(~0ULL);
    struct Case {
        double r, tolerance, expected;
    };
    for (const Case c : {Case{0, 1, 0},                                   // 100 % reaches 0
                         Case{largestDraw, 1, 2 - std::ldexp(1.0, -52)},  // ... and stays below 2
                         Case{0.5, 0.37, 1}, Case{0.25, 0.1, 0.95}, Case{0.9, 0.2, 1.16},
                         Case{0, 1.5, -0.5},  // a C tolerance over 100 % can turn a value negative
                         Case{0.3, 0, 1}}) {
        EXPECT_DOUBLE_EQ(toleranceFactor(c.r, c.tolerance), c.expected) << c.r << " " << c.tolerance;
    }
    EXPECT_LT(toleranceFactor(largestDraw, 1), 2.0);
}

TEST(MonteCarlo, EveryTrialScattersTheNominalValuesInElementOrder) {
    // Z 10 %, C 20 %, L 5 %, T length 2 %, T impedance 30 %, N 1 %; two trials.
    MonteCarloFixture f(runKeys({"10", "20", "5", "2", "30", "1"}, "2", "ZTCLM"));
    f.add(kKindImpedance, 30, kConnectionSeries, 20);
    Element& line = f.add(kKindLine, 0.5, kLineCascade, 75);
    line.speedFactor = 0.66;
    line.attenuation = 0.1;
    f.add(kKindCapacitor, 10, kConnectionParallel, 5);  // a ztx a C does not use stays as it is
    f.add(kKindInductor, 0.2, kConnectionSeries);
    f.add(kKindTransformer, 1.5, kConnectionBlank);
    f.draw();
    const auto nominal = f.state.design.elementTable;
    f.state.monteCarlo.randomState = 1234567;
    f.run();

    ASSERT_EQ(f.probe.trials.size(), 2u);
    auto factor = [](std::size_t draw, double t) { return 1 + 2 * (seedUniform(draw) - 0.5) * t; };
    for (std::size_t trial = 0; trial < 2; ++trial) {
        const auto& e = f.probe.trials[trial].elements;
        ASSERT_EQ(e.size(), 5u);
        const std::size_t d = 7 * trial;  // seven draws a trial, each trial from the nominal values
        EXPECT_DOUBLE_EQ(e[0].value, 30 * factor(d, 0.1));
        EXPECT_DOUBLE_EQ(e[0].ztx, 20 * factor(d + 1, 0.1));
        EXPECT_DOUBLE_EQ(e[1].value, 0.5 * factor(d + 2, 0.02));
        EXPECT_DOUBLE_EQ(e[1].ztx, 75 * factor(d + 3, 0.3));
        EXPECT_DOUBLE_EQ(e[2].value, 10 * factor(d + 4, 0.2));
        EXPECT_DOUBLE_EQ(e[3].value, 0.2 * factor(d + 5, 0.05));
        EXPECT_DOUBLE_EQ(e[4].value, 1.5 * factor(d + 6, 0.01));
        EXPECT_EQ(e[2].ztx, 5);
        EXPECT_EQ(e[1].speedFactor, 0.66);
        EXPECT_EQ(e[1].attenuation, 0.1);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(e[i].kind, nominal[i + 1].kind) << i;
        EXPECT_EQ(f.probe.trials[trial].pointsPerArc, 1);
    }
    // The nominal network is back, bit for bit, with full arcs.
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(sameElement(f.state.design.elementTable[i], nominal[i])) << i;
    EXPECT_EQ(f.state.settings.pointsPerArc, 20);
    EXPECT_EQ(f.state.engine.drawnPointsPerArc, 20);
    EXPECT_EQ(f.state.monteCarlo.randomState, 1234567 + 14 * kGoldenGamma);
}

TEST(MonteCarlo, ZeroTolerancesMarkTheNominalEndOnce) {
    MonteCarloFixture f(runKeys(kNoTolerance, "3", "L"));
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    const Raster before = f.screen;
    f.run();

    // Trial number after "N=", and K + 1 after "K=", as each trial begins.
    std::vector<std::string> rows;
    for (const auto& t : f.probe.trials) rows.push_back(t.row23);
    EXPECT_EQ(rows, (std::vector<std::string>{"N= 1     K= 1      ", "N= 2     K= 2      ",
                                              "N= 3     K= 2      "}));
    EXPECT_EQ(markedPixels(f.state),
              std::vector<Pixel>{pixelOf(gammaOf(cd(50, 2 * kProgramPi * 100 * 0.1), 50))});
    EXPECT_EQ(f.beeps(), 0);
    // Taking the one mark off leaves the chart and panel exactly as before the run.
    EXPECT_FALSE(test::sameScreen(before, f.screen));
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(MonteCarlo, AnEndPointInvertedTwiceIsStillMarkedOnce) {
    // A 1:1 transformer leaves the point where the impedance put it: the trajectory toggles that
    // pixel twice, yet the end point is marked, and only once.
    MonteCarloFixture f(runKeys(kNoTolerance, "4", "ZM"));
    f.add(kKindImpedance, 25, kConnectionSeries, 25);
    f.add(kKindTransformer, 1, kConnectionBlank);
    f.draw();
    const Raster before = f.screen;
    f.run();
    const Pixel end = pixelOf(gammaOf(cd(75, 25), 50));
    EXPECT_EQ(markedPixels(f.state), std::vector<Pixel>{end});
    EXPECT_EQ(f.screen.at(end.x + 1, end.y + 1), before.at(end.x + 1, end.y + 1) ^ 10);
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(MonteCarlo, NoTrialCountRunsNothingAndGivesEverythingBack) {
    struct Case {
        const char* trials;
        int beeps;
    };
    for (const Case c : {Case{"0", 0}, Case{"", 0}, Case{"-3", 1}}) {
        MonteCarloFixture f(runKeys({"10", "10", "10", "10", "10", "10"}, c.trials, "CT"));
        f.add(kKindCapacitor, 20, kConnectionParallel);
        f.add(kKindLine, 0.3, kLineCascade, 60);
        f.draw();
        f.program.colour = 15;
        printAt(f.program, 22, 60, "|r|= +5.0000E-01");
        printAt(f.program, 23, 60, "phi= +1.2000E+01");
        f.state.marks.markedCount = 17;  // the list of an earlier run is given up all the same
        const Raster before = f.screen;
        const auto nominal = f.state.design.elementTable;
        const std::uint64_t seed = f.state.monteCarlo.randomState;
        f.run();
        EXPECT_TRUE(f.probe.trials.empty()) << c.trials;
        EXPECT_EQ(f.beeps(), c.beeps) << c.trials;
        EXPECT_EQ(f.state.marks.markedCount, 0) << c.trials;
        EXPECT_EQ(f.state.monteCarlo.randomState, seed) << c.trials;
        EXPECT_TRUE(test::sameScreen(before, f.screen)) << c.trials;
        for (std::size_t i = 1; i <= 2; ++i)
            EXPECT_TRUE(sameElement(f.state.design.elementTable[i], nominal[i]));
        EXPECT_EQ(f.state.settings.pointsPerArc, 20);
    }
}

TEST(MonteCarlo, ANetworkWithoutElementsRunsNoTrial) {
    MonteCarloFixture f(runKeys({"50", "50", "50", "50", "50", "50"}, "25", ""), cd(0.3, 0.2));
    f.draw();
    const Raster before = f.screen;
    const std::uint64_t seed = f.state.monteCarlo.randomState;
    f.run();
    EXPECT_TRUE(f.probe.trials.empty());
    EXPECT_EQ(f.state.monteCarlo.randomState, seed);
    EXPECT_EQ(f.state.marks.markedCount, 0);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(MonteCarlo, TrialCountAboveTheLimitBeepsAndStillRuns) {
    // Cut to the limit rather than refused: the trials go on until the ESC typed ahead.
    MonteCarloFixture f(runKeys(kNoTolerance, "{burst}123456", "L") + "ab{Esc}{/burst}");
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.run();
    EXPECT_EQ(f.probe.trials.size(), 3u);
    EXPECT_EQ(f.probe.beepCounts, std::vector<int>{0});  // the beep of the cut, before any mark
    EXPECT_EQ(f.state.marks.markedCount, 1);
}

TEST(MonteCarlo, PromptsShowTheirLabelsAndFieldsInBothLanguages) {
    struct Case {
        Language language;
        std::array<const char*, 6> labels;
        const char* escHint;
    };
    const Case cases[] = {
        {Language::english,
         {"  Tolerance of Z   ", "  Tolerance of C   ", "  Tolerance of L   ", "  Tol. lenght of T ",
          "Tol. impedance of T", "  Tolerance of N   "},
         "press <ESC> to quit"},
        {Language::italian,
         {"  Tolleranza su Z  ", "  Tolleranza su C  ", "  Tolleranza su L  ", "  Toll.lunghezza T ",
          "  Toll.impedenza T ", "  Tolleranza su N  "},
         " <ESC> per uscire  "},
    };
    for (const Case& c : cases) {
        // Each prompt gets its own digit so that the field it lands in can be seen.
        // One element of every kind, so that every question is asked.
        MonteCarloFixture f(runKeys({"1", "2", "3", "4", "5", "6"}, "7", "ZCLTM"), 0, c.language);
        f.add(kKindImpedance, 30, kConnectionSeries, 20);
        f.add(kKindCapacitor, 10, kConnectionParallel);
        f.add(kKindInductor, 0.1, kConnectionSeries);
        f.add(kKindLine, 0.5, kLineCascade, 75).speedFactor = 1;
        f.add(kKindTransformer, 1.5, kConnectionBlank);
        f.draw();
        f.run();
        const auto& panels = f.probe.panels;
        auto seen = [&](const std::string& row22, const std::string& row23Start) {
            return std::any_of(panels.begin(), panels.end(), [&](const auto& rows) {
                return rows[0] == row22 && rows[1].starts_with(row23Start);
            });
        };
        const std::string plusMinus = "\xF1%=";
        for (std::size_t k = 0; k < 6; ++k) {
            const std::string digit(1, static_cast<char>('1' + k));
            // Blanks after the prefix until the field is typed into: "+-%=" at 63, "%=" at 62.
            const std::string prefix = k == 1 ? "%=" : plusMinus;
            EXPECT_TRUE(seen(c.labels[k], prefix + digit)) << c.labels[k];
            EXPECT_TRUE(seen(c.labels[k], prefix + " ") || seen(c.labels[k], prefix + "\xFE")) << c.labels[k];
        }
        EXPECT_TRUE(std::any_of(panels.begin(), panels.end(), [&](const auto& rows) {
            return rows[0] == "    MonteCarlo     " && rows[1].starts_with("N=7") && rows[2] == c.escHint;
        }));
        // The hint is gone and the panel rows are back once the run is over.
        EXPECT_EQ(test::HeadlessRunView::cells(f.screen, 24, 60, 78), std::string(19, ' '));
        EXPECT_EQ(f.beeps(), 0);
    }
}

TEST(MonteCarlo, OutOfRangeTolerancesAreAskedAgainExceptForC) {
    // Z: 150 and -1 are refused with a beep, 100 is taken; C: 150 is taken as it is.
    MonteCarloFixture f("150{Enter}-1{Enter}100{Enter}150{Enter}2{Enter}");
    f.add(kKindImpedance, 40, kConnectionSeries, 30);
    f.add(kKindCapacitor, 10, kConnectionParallel);
    f.draw();
    f.state.monteCarlo.randomState = 1234567;
    f.run();
    EXPECT_EQ(f.probe.beepCounts, (std::vector<int>{0, 0}));
    ASSERT_EQ(f.probe.trials.size(), 2u);
    for (std::size_t trial = 0; trial < 2; ++trial) {
        const auto& e = f.probe.trials[trial].elements;
        const std::size_t d = 3 * trial;
        EXPECT_DOUBLE_EQ(e[0].value, 40 * 2 * seedUniform(d));
        EXPECT_DOUBLE_EQ(e[0].ztx, 30 * 2 * seedUniform(d + 1));
        EXPECT_DOUBLE_EQ(e[1].value, 10 * (1 + 3 * (seedUniform(d + 2) - 0.5)));
    }
}

TEST(MonteCarlo, SpreadEndPointsFillTheListToFiveThousandAndStop) {
    // R and X each scattered over 0..2 times their value: the end points cover a wide patch of
    // the chart, and every pixel is recorded once.
    MonteCarloFixture f(runKeys({"100", "0", "0", "100", "100", "0"}, "99999", "ZT"));
    f.add(kKindImpedance, 25, kConnectionSeries, 25);
    f.add(kKindLine, 0.5, kLineCascade, 75).speedFactor = 1;
    f.draw();
    const Raster before = f.screen;
    f.probe.readTrialRow = false;
    f.run();
    EXPECT_EQ(f.state.marks.markedCount, 5000);
    // Three warnings, then the notice, held for two seconds.
    EXPECT_EQ(f.probe.beepCounts, (std::vector<int>{4000, 4500, 4999, 5000}));
    const auto& events = f.platform.events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.ends_with("wait 2.000"); }),
              1);
    // The run ended on the trial that filled the list, well before the count.
    ASSERT_FALSE(f.probe.trials.empty());
    EXPECT_LT(f.probe.trials.size(), 99999u) << f.probe.trials.size();
    EXPECT_EQ(f.probe.trials.back().markedCount, 4999);

    const std::vector<Pixel> marks = markedPixels(f.state);
    EXPECT_EQ(std::set<Pixel>(marks.begin(), marks.end()).size(), marks.size());
    for (const Pixel& m : marks) {
        ASSERT_TRUE(insideChartViewport(m.x, m.y)) << m.x << " " << m.y;
        // A mark is XOR 10: taken together with what the nominal drawing changed, the pixel differs.
        EXPECT_NE(f.screen.at(m.x + 1, m.y + 1), before.at(m.x + 1, m.y + 1));
    }
    EXPECT_FALSE(test::sameScreen(before, f.screen));
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(MonteCarlo, EndPointsOffTheChartAreRecordedButNeverDrawn) {
    // Gamma = 3 lies right of the chart (x = 930): every trial passes the pixel test.
    MonteCarloFixture f(runKeys({"50", "0", "0", "0", "0", "0"}, "99999", "Z"), cd(3, 0));
    f.add(kKindImpedance, 0, kConnectionSeries, 0);
    f.draw();
    const Raster before = f.screen;
    const std::uint64_t seed = f.state.monteCarlo.randomState;
    f.probe.readTrialRow = false;
    f.run();
    EXPECT_EQ(f.state.marks.markedCount, 5000);
    EXPECT_EQ(f.state.monteCarlo.randomState,
              seed + 2 * 5000 * kGoldenGamma);  // two draws a trial, 5000 trials
    EXPECT_EQ(f.state.marks.markedPoints[4999][0], 930);
    EXPECT_EQ(f.state.marks.markedPoints[4999][1], 173);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(ToggleMarks, TogglesTheListedPixelsInsideTheChartOnly) {
    MonteCarloFixture f("");
    // Fill the frame and the panel next to the chart so that a stray toggle would show.
    f.program.screen.setFullViewport();
    f.screen.fillBox(0, 0, 639, 349, 5);
    setChartViewport(f.program);
    f.screen.fillBox(0, 0, 469, 347, 0);
    const std::vector<std::array<std::int16_t, 2>> entries = {
        {0, 0}, {469, 347}, {200, 100}, {470, 10}, {10, 348}, {-1, 5}, {5, -1}, {30000, -30000}};
    for (std::size_t k = 0; k < entries.size(); ++k) f.state.marks.markedPoints[k] = entries[k];
    f.state.marks.markedCount = static_cast<int>(entries.size());
    const Raster before = f.screen;

    toggleMarks(f.program);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool listed = (x == 1 && y == 1) || (x == 470 && y == 348) || (x == 201 && y == 101);
            ASSERT_EQ(f.screen.at(x, y), before.at(x, y) ^ (listed ? 10 : 0)) << x << " " << y;
        }
    EXPECT_EQ(f.state.marks.markedCount, 8);
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

TEST(ToggleMarks, AnEmptyListChangesNothing) {
    MonteCarloFixture f("");
    f.add(kKindInductor, 0.1, kConnectionSeries);
    f.draw();
    f.state.marks.markedPoints[0] = {100, 100};  // a place beyond the count is not a mark
    const Raster before = f.screen;
    toggleMarks(f.program);
    EXPECT_TRUE(test::sameScreen(before, f.screen));
}

// The whole program: start 50 ohm at the cursor, a series 0.1 uH, then what follows.
const std::string kProgramStart = test::kToMainLoop + "{F9}{F8}L0.1{Enter}S";
// A design of one inductor is asked only the L tolerance.
const std::string kScatterL = "20{Enter}";

// What each F10 left behind, kept by the handler below.
struct KeptRun {
    std::vector<Pixel> marks;
    Raster screen;
};
std::vector<KeptRun> keptRuns;
void monteCarloAndKeep(Program& p) {
    monteCarloRun(p);
    keptRuns.push_back({markedPixels(p.state), p.screen});
}

struct ProgramRun {
    explicit ProgramRun(const std::string& script) : run(script) {
        dir.write("vdx.cfg", test::kEnglishConfig);
        run.program.functionKeys.handlers[10] = monteCarloAndKeep;
        run.run();
    }
    test::TempDir dir;
    test::HeadlessRun run;
};

TEST(MonteCarloInTheProgram, EscTypedAheadEndsTheRunAfterTheThirdTrial) {
    keptRuns.clear();
    const ProgramRun plain(kProgramStart);
    ProgramRun scattered(kProgramStart + "{F10}" + kScatterL + "{burst}10{Enter}xy{Esc}{/burst}");
    const auto& s = scattered.run.state;
    ASSERT_EQ(s.design.elementCount, 1);
    ASSERT_EQ(keptRuns.size(), 1u);
    // One draw a trial: the other two keys were taken and dropped by trials 1 and 2.
    EXPECT_EQ(s.monteCarlo.randomState, plain.run.state.monteCarlo.randomState + 3 * kGoldenGamma);
    EXPECT_GE(s.marks.markedCount, 1);
    EXPECT_LE(s.marks.markedCount, 3);
    EXPECT_EQ(s.design.elementTable[1].value, 0.1);

    // Without its marks the screen is the same network's before the run: "^" takes them off,
    // a second "^" puts them back.
    test::HeadlessRun& run = scattered.run;
    const Raster afterRun = run.screen;
    EXPECT_FALSE(test::sameScreen(plain.run.screen, afterRun));
    run.runWith(toggleMarks);
    EXPECT_TRUE(test::sameScreen(plain.run.screen, run.screen));
    run.runWith(toggleMarks);
    EXPECT_TRUE(test::sameScreen(afterRun, run.screen));
}

TEST(MonteCarloInTheProgram, ALaterRunStartsANewList) {
    keptRuns.clear();
    ProgramRun twice(kProgramStart + "{F10}" + kScatterL + "6{Enter}{F10}" + kScatterL + "6{Enter}");
    ASSERT_EQ(keptRuns.size(), 2u);
    EXPECT_NE(keptRuns[0].marks, keptRuns[1].marks);
    EXPECT_EQ(markedPixels(twice.run.state), keptRuns[1].marks);
    // "^" now reaches the second run's marks only: the first run's stay.
    twice.run.runWith(toggleMarks);
    EXPECT_TRUE(test::sameScreen(keptRuns[0].screen, twice.run.screen));
}

TEST(MonteCarloInTheProgram, TheSameRunsRepeatAfterAFreshStart) {
    const std::string script = kProgramStart + "{F10}" + kScatterL + "8{Enter}{F10}" + kScatterL + "8{Enter}";
    keptRuns.clear();
    const ProgramRun first(script);
    const std::vector<KeptRun> firstRuns = keptRuns;
    keptRuns.clear();
    const ProgramRun second(script);
    ASSERT_EQ(firstRuns.size(), 2u);
    ASSERT_EQ(keptRuns.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(firstRuns[k].marks, keptRuns[k].marks) << k;
        EXPECT_TRUE(test::sameScreen(firstRuns[k].screen, keptRuns[k].screen)) << k;
    }
    // Within one program the generator goes on: the second run is not the first again.
    EXPECT_NE(firstRuns[0].marks, firstRuns[1].marks);
}

}  // namespace
}  // namespace vdx
