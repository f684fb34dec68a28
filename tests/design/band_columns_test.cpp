// The band view's 400 columns of the design's output against circuit formulas worked out here with
// std::complex, for every element kind on starts that follow the frequency (R with C, G with L, an
// impedance table), with the best column and its SWR < 2 run, and bit for bit against what the
// chart's engine shows after a frequency change.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <functional>
#include <vector>

#include "commands/frequency.h"
#include "design/band_response.h"
#include "design/start_values.h"
#include "rf/element.h"
#include "rf/numbers.h"
#include "support/design.h"
#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_elements.h"
#include "view/band_plot.h"

namespace vdx {
namespace {

using test::kProgramPi;

using Complex = std::complex<double>;
constexpr double kZ0 = 50;
constexpr double kLight = 299.792;  // m MHz
constexpr Complex j{0, 1};

using test::makeElement;

// A line by its connection number 0..4.
Element line(int connection, double lengthM, double ztOhm, double speedFactor, double dbPerM) {
    return test::line(kLineCascade + connection, lengthM, ztOhm, speedFactor, dbPerM);
}

Element transformer(double turns) {
    Element e;
    e.kind = kKindTransformer;
    e.connection = kConnectionBlank;
    e.value = turns;
    return e;
}

// The impedance (ohm) after an element, from the one before it, at f MHz.
Complex afterElement(const Element& e, Complex z, double f) {
    const double w = 2 * kProgramPi * f;  // with uH gives ohm, with pF 1e-6 siemens
    const bool series = e.connection == kConnectionSeries;
    if (e.kind == kKindImpedance)
        return series ? z + Complex(e.value, e.ztx) : 1.0 / (1.0 / z + 1.0 / Complex(e.value, e.ztx));
    if (e.kind == kKindInductor)
        return series ? z + j * w * e.value : 1.0 / (1.0 / z + 1.0 / (j * w * e.value));
    if (e.kind == kKindCapacitor)
        return series ? z + 1.0 / (j * w * e.value * 1e-6) : 1.0 / (1.0 / z + j * w * e.value * 1e-6);
    if (e.kind == kKindTransformer) return z * e.value * e.value;
    // A line of electrical length l / v: Zin = Zt (ZL + Zt t) / (Zt + ZL t), t = tanh(gamma l); an
    // open stub is Zt / t, a shorted one Zt t.
    const Complex gamma(e.attenuation / 8.68589, 2 * kProgramPi * f / kLight);
    const Complex t = std::tanh(gamma * (e.value / e.speedFactor));
    const double zt = e.ztx;
    const int connection = static_cast<int>(e.connection - kLineCascade);
    if (connection == 0) return zt * (z + zt * t) / (zt + z * t);
    const Complex stub = connection == 1 || connection == 3 ? zt / t : zt * t;
    return connection <= 2 ? z + stub : 1.0 / (1.0 / z + 1.0 / stub);
}

Complex gammaOf(Complex z) {
    return (z - kZ0) / (z + kZ0);
}

struct Design {
    const char* name;
    std::function<void(ProgramState&)> start;  // sets the start entry
    std::function<Complex(double)> startOhm;   // the start impedance at f MHz
    std::vector<Element> elements;
};

ProgramState stateOf(const Design& d) {
    ProgramState s;
    test::Design design;
    design.withZ0(kZ0).elements = d.elements;
    design.applyTo(s);
    s.settings.lightSpeed = kLight;
    s.engine.gammaTable[0][2] = 1;
    d.start(s);
    return s;
}

// Rows at 60, 100 and 140 MHz; between them the straight line, outside them the nearest row.
Complex tableOhm(double f) {
    if (f <= 60) return {30, 10};
    if (f >= 140) return {70, 5};
    if (f <= 100) return Complex(30, 10) + (f - 60) / 40 * Complex(15, -30);
    return Complex(45, -20) + (f - 100) / 40 * Complex(25, 25);
}

std::vector<Design> designs() {
    const auto rWithC = [](ProgramState& s) {
        s.design.startImpedanceMode = 2;
        s.design.startEntry.firstValue = 25;
        s.design.startEntry.unitLetter = 'C';
        s.design.startEntry.secondValue = 53.05;
    };
    const auto gWithL = [](ProgramState& s) {
        s.design.startImpedanceMode = 5;
        s.design.startEntry.firstValue = 0.012;
        s.design.startEntry.unitLetter = 'L';
        s.design.startEntry.secondValue = 0.2;
    };
    const auto table = [](ProgramState& s) {
        s.design.startImpedanceMode = 6;
        s.design.startEntry.tableRows = 3;
        s.design.startEntry.table[1] = {60, 30, 10};
        s.design.startEntry.table[2] = {100, 45, -20};
        s.design.startEntry.table[3] = {140, 70, 5};
    };
    const auto rOhmC = [](double f) { return Complex(25, -1 / (2 * kProgramPi * f * 53.05e-6)); };
    const auto gSiemensL = [](double f) { return 1.0 / Complex(0.012, -1 / (2 * kProgramPi * f * 0.2)); };
    const double S = kConnectionSeries, P = kConnectionParallel;
    return {
        {"the match",
         rWithC,
         rOhmC,
         {makeElement(kKindInductor, S, 0.0875), makeElement(kKindCapacitor, P, 31.8)}},
        {"every lumped element after R with C",
         rWithC,
         rOhmC,
         {makeElement(kKindImpedance, S, 10, 15), makeElement(kKindInductor, S, 0.05),
          makeElement(kKindCapacitor, S, 40), makeElement(kKindImpedance, P, 200, -100),
          makeElement(kKindInductor, P, 0.3), makeElement(kKindCapacitor, P, 20)}},
        {"lines and a transformer after a table",
         table,
         tableOhm,
         {line(0, 0.4, 75, 0.66, 0.5), line(1, 0.3, 60, 0.8, 0), line(2, 0.2, 50, 0.66, 0.2),
          line(3, 0.25, 75, 1, 0.1), line(4, 0.15, 40, 0.7, 0), transformer(1.3)}},
        {"G with L and no element", gWithL, gSiemensL, {}},
        {"a parallel Z without reactance after G with L",
         gWithL,
         gSiemensL,
         {makeElement(kKindImpedance, P, 120, 0), transformer(0.8), line(0, 1.1, 50, 0.66, 0)}},
    };
}

// The output at the 400 columns of f1..f2, as the view asks for it.
std::array<Gamma, kBandColumns> columnsOf(const ProgramState& s, double f1, double f2) {
    std::array<Gamma, kBandColumns> out;
    bandResponse(s.design, s.settings, storedStartGamma(s.engine), bandFrequencies(f1, f2, kBandColumns),
                 out);
    return out;
}

Complex expectedGamma(const Design& d, double f) {
    Complex z = d.startOhm(f);
    for (const Element& e : d.elements) z = afterElement(e, z, f);
    return gammaOf(z);
}

TEST(BandColumns, FourHundredColumnsFollowTheCircuitFormulas) {
    for (const Design& d : designs()) {
        const ProgramState s = stateOf(d);
        for (const auto& [f1, f2] : {std::pair{50.0, 150.0}, std::pair{20.0, 400.0}}) {
            int wrong = 0;
            const std::array<Gamma, kBandColumns> columns = columnsOf(s, f1, f2);
            for (int i = 0; i < kBandColumns; ++i) {
                const double f = f1 + i * (f2 - f1) / 399;
                const Gamma got = columns[static_cast<std::size_t>(i)];
                const Complex want = expectedGamma(d, f);
                if (std::abs(Complex(got.re, got.im) - want) > 1e-9) {
                    if (++wrong <= 3)
                        ADD_FAILURE()
                            << d.name << " at " << f << " MHz: " << got.re << " " << got.im << " vs " << want;
                }
            }
            EXPECT_EQ(wrong, 0) << d.name;
            // The best column and the edges of its SWR < 2 run, straight from the formulas.
            int best = 0;
            for (int i = 1; i < kBandColumns; ++i)
                if (std::abs(expectedGamma(d, f1 + i * (f2 - f1) / 399)) <
                    std::abs(expectedGamma(d, f1 + best * (f2 - f1) / 399)))
                    best = i;
            // Copies: clang 14 cannot capture structured bindings.
            const auto below = [&d, from = f1, to = f2](int i) {
                return std::abs(expectedGamma(d, from + i * (to - from) / 399)) < 1.0 / 3;
            };
            const BandSummary summary = summariseBand(columns);
            EXPECT_EQ(summary.bestColumn, best) << d.name << " " << f1;
            EXPECT_EQ(summary.matched, below(best)) << d.name << " " << f1;
            if (below(best)) {
                int first = best, last = best;
                while (first > 0 && below(first - 1)) --first;
                while (last < kBandColumns - 1 && below(last + 1)) ++last;
                EXPECT_EQ(summary.runFirst, first) << d.name << " " << f1;
                EXPECT_EQ(summary.runLast, last) << d.name << " " << f1;
                // An edge that is not the band's own has a neighbour at SWR 2 or more.
                if (first > 0) {
                    EXPECT_FALSE(swrBelow2(columns[static_cast<std::size_t>(first - 1)]));
                }
                if (last < kBandColumns - 1) {
                    EXPECT_FALSE(swrBelow2(columns[static_cast<std::size_t>(last + 1)]));
                }
            }
        }
    }
}

TEST(BandColumns, TheMatchHasItsBestPointAtTheWorkingFrequency) {
    const ProgramState s = stateOf(designs()[0]);
    const BandSummary summary = summariseBand(columnsOf(s, 50, 150));
    // 25 ohm with 53.05 pF (25 - j30 ohm at 100 MHz), matched at 100 MHz: best at column 200
    // (100.125 MHz); the load's own reactance narrows SWR < 2 to 79.32 .. 118.92 MHz (worked out
    // with the same formulas in Python).
    EXPECT_EQ(summary.bestColumn, 200);
    EXPECT_TRUE(summary.matched);
    EXPECT_EQ(summary.runFirst, 117);
    EXPECT_EQ(summary.runLast, 275);
}

TEST(BandColumns, IsWhatTheChartShowsAfterAFrequencyChange) {
    for (const Design& d : designs()) {
        for (const double f : {37.5, 100.0, 133.25, 410.0}) {
            test::HeadlessRun b("", Language::english);
            b.screen.selectMode();
            b.state = stateOf(d);
            b.state.settings.pointsPerArc = 7;
            Gamma expected;
            bandResponse(b.state.design, b.state.settings, storedStartGamma(b.state.engine),
                         std::span<const double>(&f, 1), std::span<Gamma>(&expected, 1));
            b.state.settings.workingFrequency = f;
            ASSERT_TRUE(b.run(applyWorkingFrequency));
            const auto& node =
                b.state.engine.gammaTable[static_cast<std::size_t>(b.state.design.elementCount)];
            EXPECT_EQ(node[0], expected.re) << d.name << " " << f;
            EXPECT_EQ(node[1], expected.im) << d.name << " " << f;
        }
    }
}

TEST(BandColumns, UnguardedDivisionsStillGiveAPlotRow) {
    // A line with speed factor 0 and a series C of 0 reach divisions by zero in the procedures.
    for (const Element& e : {line(0, 0.5, 50, 0, 0), makeElement(kKindCapacitor, kConnectionSeries, 0)}) {
        ProgramState s = stateOf(designs()[0]);
        s.design.elementCount = 1;
        s.design.elementTable[1] = e;
        const double db = returnLossDb(columnsOf(s, 100, 100.5)[0]);
        EXPECT_TRUE(std::isfinite(db));
        EXPECT_GE(bandPlotRow(db), kBandPlotTop);
        EXPECT_LE(bandPlotRow(db), kBandPlotBottom);
    }
}

}  // namespace
}  // namespace vdx
