#include "rf/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "support/program_pi.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using test::kProgramPi;

using Complex = std::complex<double>;

// Reference formulas below are the textbook relations in complex arithmetic, written independently of
// the code under test. Pi is the seven-digit value the program holds, so phases agree.
constexpr double kZ0 = 50;
constexpr double kFreqMhz = 14.2;
constexpr double kLightSpeed = 299.792;               // m*MHz
constexpr double kOmega = 2 * kProgramPi * kFreqMhz;  // rad/us: omega*L[uH] in ohm, omega*C[pF]*1e-6 in S
const Complex kJ{0, 1};

Complex gammaOf(Complex zOhm) {
    return (zOhm - kZ0) / (zOhm + kZ0);
}
Complex impedanceOf(Complex gamma) {
    return kZ0 * (1.0 + gamma) / (1.0 - gamma);
}
Complex parallelOf(Complex a, Complex b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}
Gamma toGamma(Complex g) {
    return {g.real(), g.imag()};
}
Complex toComplex(Gamma g) {
    return {g.re, g.im};
}

const ElementContext kCtx{kZ0, kFreqMhz, kLightSpeed};

using test::line;
using test::makeElement;

Gamma outputOf(const Element& e, Complex zInOhm, double share) {
    return elementOutput(prepareElement(e, kCtx), toGamma(gammaOf(zInOhm)), share);
}

void expectGammaNear(Gamma actual, Complex expected, double relTol = 1e-9) {
    EXPECT_LE(std::abs(toComplex(actual) - expected), relTol * std::abs(expected) + 1e-15)
        << "actual " << actual.re << " " << actual.im << ", expected " << expected.real() << " "
        << expected.imag();
}

const Complex kLoadA{30, -20};  // ohm
const Complex kLoadB{120, 75};  // ohm

struct Case {
    std::string name;
    Element element;
    Complex loadOhm;
    double share;
    Complex expectedOhm;
};

void runCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectGammaNear(outputOf(c.element, c.loadOhm, c.share), gammaOf(c.expectedOhm));
    }
}

TEST(ElementOutput, LumpedElementsInSeriesAndParallel) {
    const Complex zr{25, 40};  // R + jX of a Z element
    const double lUh = 0.8, cPf = 220;
    const Complex xl = kJ * kOmega * lUh;                 // ohm
    const Complex xc = 1.0 / (kJ * kOmega * cPf * 1e-6);  // ohm
    // A share f of a series element adds f times its impedance; of a parallel one f times its admittance.
    runCases({
        {"seriesZ", makeElement(kKindImpedance, kConnectionSeries, 25, 40), kLoadA, 1, kLoadA + zr},
        {"seriesZHalf", makeElement(kKindImpedance, kConnectionSeries, 25, 40), kLoadA, 0.5,
         kLoadA + 0.5 * zr},
        {"seriesL", makeElement(kKindInductor, kConnectionSeries, lUh), kLoadA, 1, kLoadA + xl},
        {"seriesLHalf", makeElement(kKindInductor, kConnectionSeries, lUh), kLoadB, 0.5, kLoadB + 0.5 * xl},
        {"seriesC", makeElement(kKindCapacitor, kConnectionSeries, cPf), kLoadB, 1, kLoadB + xc},
        {"seriesCHalf", makeElement(kKindCapacitor, kConnectionSeries, cPf), kLoadA, 0.5, kLoadA + 0.5 * xc},
        {"parallelZ", makeElement(kKindImpedance, kConnectionParallel, 25, 40), kLoadA, 1,
         parallelOf(kLoadA, zr)},
        {"parallelZHalf", makeElement(kKindImpedance, kConnectionParallel, 25, 40), kLoadB, 0.5,
         1.0 / (1.0 / kLoadB + 0.5 / zr)},
        {"parallelZPureReactance", makeElement(kKindImpedance, kConnectionParallel, 0, -35), kLoadB, 1,
         parallelOf(kLoadB, Complex(0, -35))},
        {"parallelZPureResistance", makeElement(kKindImpedance, kConnectionParallel, 80, 0), kLoadA, 1,
         parallelOf(kLoadA, 80)},
        {"parallelL", makeElement(kKindInductor, kConnectionParallel, lUh), kLoadB, 1,
         parallelOf(kLoadB, xl)},
        {"parallelLHalf", makeElement(kKindInductor, kConnectionParallel, lUh), kLoadA, 0.5,
         1.0 / (1.0 / kLoadA + 0.5 / xl)},
        {"parallelC", makeElement(kKindCapacitor, kConnectionParallel, cPf), kLoadA, 1,
         parallelOf(kLoadA, xc)},
        {"parallelCHalf", makeElement(kKindCapacitor, kConnectionParallel, cPf), kLoadB, 0.5,
         1.0 / (1.0 / kLoadB + 0.5 / xc)},
    });
}

TEST(ElementOutput, TransformerScalesImpedanceByTurnsRatioSquared) {
    // At share f the impedance is scaled by m = (n^2 - 1) f + 1, so n^2 at full share.
    runCases({
        {"stepUpFull", makeElement(kKindTransformer, kConnectionBlank, 1.5), kLoadA, 1, kLoadA * 2.25},
        {"stepUpHalf", makeElement(kKindTransformer, kConnectionBlank, 1.5), kLoadA, 0.5, kLoadA * 1.625},
        {"stepDownFull", makeElement(kKindTransformer, kConnectionBlank, 0.4), kLoadB, 1, kLoadB * 0.16},
        {"stepDownQuarter", makeElement(kKindTransformer, kConnectionBlank, 0.4), kLoadB, 0.25,
         kLoadB * 0.79},
        // The connection code does not turn a transformer into a series or parallel element.
        {"transformerMarkedParallel", makeElement(kKindTransformer, kConnectionParallel, 2), kLoadB, 1,
         kLoadB * 4.0},
    });
}

// Textbook line: l = length * share / v (the electrical length grows as the velocity factor falls),
// gamma = alpha + j beta with beta = 2 pi f0 / c and alpha = dB/m / 8.68589 over the same l.
Complex tanhGammaL(double lengthM, double speedFactor, double dbPerM, double share) {
    const double l = lengthM * share / speedFactor;
    const Complex gamma{dbPerM / 8.68589, 2 * kProgramPi * kFreqMhz / kLightSpeed};
    return std::tanh(gamma * l);
}
Complex cascadeInput(Complex zl, double zt, Complex t) {
    return zt * (zl + zt * t) / (zt + zl * t);
}

TEST(ElementOutput, LinesInEveryConnection) {
    const double lengthM = 2.3, zt = 75, v = 0.66;  // about 0.165 wavelength electrically
    std::vector<Case> cases;
    for (double dbPerM : {0.0, 0.4}) {
        for (double share : {1.0, 0.5}) {
            const std::string suffix =
                std::string(dbPerM == 0 ? "Lossless" : "Lossy") + (share == 1 ? "" : "Half");
            const Complex t = tanhGammaL(lengthM, v, dbPerM, share);
            const Complex open = zt / t, shorted = zt * t;
            auto el = [&](double connection) { return line(connection, lengthM, zt, v, dbPerM); };
            cases.push_back(
                {"cascade" + suffix, el(kLineCascade), kLoadA, share, cascadeInput(kLoadA, zt, t)});
            cases.push_back({"seriesOpenStub" + suffix, el(kLineCascade + 1), kLoadA, share, kLoadA + open});
            cases.push_back(
                {"seriesShortStub" + suffix, el(kLineCascade + 2), kLoadB, share, kLoadB + shorted});
            cases.push_back(
                {"parallelOpenStub" + suffix, el(kLineCascade + 3), kLoadB, share, parallelOf(kLoadB, open)});
            cases.push_back({"parallelShortStub" + suffix, el(kLineCascade + 4), kLoadA, share,
                             parallelOf(kLoadA, shorted)});
            // Codes the editor never writes, possible from a file: a line stays a cascade line.
            cases.push_back({"code7IsCascade" + suffix, el(55), kLoadB, share, cascadeInput(kLoadB, zt, t)});
            cases.push_back({"seriesCodeIsCascade" + suffix, el(kConnectionSeries), kLoadB, share,
                             cascadeInput(kLoadB, zt, t)});
        }
    }
    runCases(cases);
}

TEST(ElementOutput, LineLengthsOfHalfAndQuarterWave) {
    const double lambdaM = kLightSpeed / kFreqMhz, v = 0.8;
    const Gamma in = toGamma(gammaOf(kLoadA));
    // Half a wavelength returns the load, whatever the line impedance.
    const Gamma half =
        elementOutput(prepareElement(line(kLineCascade, lambdaM * v / 2, 75, v, 0), kCtx), in, 1);
    EXPECT_NEAR(half.re, in.re, 1e-6);
    EXPECT_NEAR(half.im, in.im, 1e-6);
    // A quarter wave of Zt = Z0 inverts the normalised impedance: Gamma -> -Gamma. With pi held to seven
    // digits tan(beta l) is large but finite, so the result is finite and close.
    const Gamma quarter =
        elementOutput(prepareElement(line(kLineCascade, lambdaM * v / 4, kZ0, v, 0), kCtx), in, 1);
    ASSERT_TRUE(std::isfinite(quarter.re) && std::isfinite(quarter.im));
    EXPECT_NEAR(quarter.re, -in.re, 1e-6);
    EXPECT_NEAR(quarter.im, -in.im, 1e-6);
}

TEST(ElementOutput, StartAtOpenCircuitGivesLargeFiniteImpedance) {
    const Gamma in = guardedInputGamma({1, 0});
    const Gamma out =
        elementOutput(prepareElement(makeElement(kKindInductor, kConnectionSeries, 0.8), kCtx), in, 1);
    ASSERT_TRUE(std::isfinite(out.re) && std::isfinite(out.im));
    EXPECT_LT(std::abs(toComplex(out)), 1.0);
    // Gamma = 1 - 1e-12 is z = (2 - 1e-12) / 1e-12; the inductor adds j omega L on top.
    const Complex z = impedanceOf(toComplex(out));
    EXPECT_NEAR(z.real(), kZ0 * 2e12, kZ0 * 2e12 * 1e-3);
    EXPECT_GT(std::abs(toComplex(out) - toComplex(in)), 0.0);
}

TEST(GuardedInputGamma, MovesOnlyARealPartOfExactlyPlusOrMinusOne) {
    struct {
        const char* name;
        Gamma in;
        Gamma expected;
    } const cases[] = {
        {"open", {1, 0}, {1 - 1e-12, 0}},
        {"short", {-1, 0}, {-1 + 1e-12, 0}},
        {"realOneWithImaginary", {1, 0.3}, {1 - 1e-12, 0.3}},
        {"nearOpenUntouched", {0.999999, 0}, {0.999999, 0}},
        {"inside", {0.2, -0.4}, {0.2, -0.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gamma g = guardedInputGamma(c.in);
        EXPECT_EQ(g.re, c.expected.re);
        EXPECT_EQ(g.im, c.expected.im);
    }
}

// Singular elements against their circuit limits, at Z0 50 and 100 MHz. The quarter-wave length is one
// whose phase 2 beta l makes cos exactly -1 in double precision, so tanh(gamma l) has its pole there.
constexpr double kLimitFreqMhz = 100;
const ElementContext kLimitCtx{kZ0, kLimitFreqMhz, kLightSpeed};
constexpr double kQuarterWaveM = 0.74947999;
constexpr double kLimitOmega = 2 * kProgramPi * kLimitFreqMhz;  // rad/us

Complex textbookTanh(double lengthM, double dbPerM) {
    const Complex gamma{dbPerM / 8.68589, 2 * kProgramPi * kLimitFreqMhz / kLightSpeed};
    return std::tanh(gamma * lengthM);
}

TEST(SingularElements, TakeTheirPhysicalLimits) {
    const Complex open = 1, shorted = -1;
    const double zt = 70.7107;
    const Complex lossyZt = 75;
    // tanh of a lossy line far beyond exp's range is 1: the line shows its own impedance.
    const double overflowDbPerM = 4000;
    struct LimitCase {
        const char* name;
        Element element;
        Complex in;  // Γ at the input
        double share;
        Complex expected;  // Γ
    };
    const Complex a = gammaOf(kLoadA), b = gammaOf(kLoadB);
    const LimitCase cases[] = {
        {"seriesCOfZero", makeElement(kKindCapacitor, kConnectionSeries, 0), a, 1, open},
        {"seriesCOfZeroHalf", makeElement(kKindCapacitor, kConnectionSeries, 0), b, 0.5, open},
        {"parallelLOfZero", makeElement(kKindInductor, kConnectionParallel, 0), a, 1, shorted},
        {"parallelLOfZeroHalf", makeElement(kKindInductor, kConnectionParallel, 0), b, 0.5, shorted},
        {"parallelZOfZero", makeElement(kKindImpedance, kConnectionParallel, 0, 0), b, 1, shorted},
        {"parallelZOfZeroHalf", makeElement(kKindImpedance, kConnectionParallel, 0, 0), a, 0.5, shorted},
        // From the open or the short a later element computes as a circuit would.
        {"parallelCAfterOpen", makeElement(kKindCapacitor, kConnectionParallel, 20), open, 1,
         gammaOf(1.0 / Complex(0, kLimitOmega * 20e-6))},
        {"seriesLAfterShort", makeElement(kKindInductor, kConnectionSeries, 0.1), shorted, 1,
         gammaOf(Complex(0, kLimitOmega * 0.1))},
        {"seriesLAfterOpen", makeElement(kKindInductor, kConnectionSeries, 0.1), open, 1, open},
        {"parallelCAfterShort", makeElement(kKindCapacitor, kConnectionParallel, 20), shorted, 1, shorted},
        {"transformerAfterOpen", makeElement(kKindTransformer, kConnectionBlank, 2), open, 1, open},
        {"transformerAfterShort", makeElement(kKindTransformer, kConnectionBlank, 2), shorted, 1, shorted},
        // Quarter wave: Zin = Zt^2 / ZL, also from the open (a short) and the short (an open).
        {"quarterWave", line(kLineCascade, kQuarterWaveM, zt, 1, 0), gammaOf(100), 1, gammaOf(zt * zt / 100)},
        {"quarterWaveLoadA", line(kLineCascade, kQuarterWaveM, zt, 1, 0), a, 1, gammaOf(zt * zt / kLoadA)},
        {"quarterWaveAfterOpen", line(kLineCascade, kQuarterWaveM, zt, 1, 0), open, 1, shorted},
        {"quarterWaveAfterShort", line(kLineCascade, kQuarterWaveM, zt, 1, 0), shorted, 1, open},
        // The stubs of it: an open quarter-wave stub is a short, a shorted one an open.
        {"quarterWaveSeriesOpenStub", line(kLineCascade + 1, kQuarterWaveM, zt, 1, 0), a, 1, a},
        {"quarterWaveSeriesShortStub", line(kLineCascade + 2, kQuarterWaveM, zt, 1, 0), a, 1, open},
        {"quarterWaveParallelOpenStub", line(kLineCascade + 3, kQuarterWaveM, zt, 1, 0), b, 1, shorted},
        {"quarterWaveParallelShortStub", line(kLineCascade + 4, kQuarterWaveM, zt, 1, 0), b, 1, b},
        // A loss that overflows: Zin = Zt, whatever the load; its stubs are Zt too.
        {"overflowingLoss", line(kLineCascade, 1, 50, 1, overflowDbPerM), gammaOf(100), 1, 0},
        {"overflowingLoss75", line(kLineCascade, 1, 75, 1, overflowDbPerM), a, 1, gammaOf(lossyZt)},
        {"overflowingLossAfterOpen", line(kLineCascade, 1, 75, 1, overflowDbPerM), open, 1, gammaOf(lossyZt)},
        {"overflowingLossSeriesOpenStub", line(kLineCascade + 1, 1, 75, 1, overflowDbPerM), a, 1,
         gammaOf(kLoadA + lossyZt)},
        {"overflowingLossSeriesShortStub", line(kLineCascade + 2, 1, 75, 1, overflowDbPerM), b, 1,
         gammaOf(kLoadB + lossyZt)},
        {"overflowingLossParallelOpenStub", line(kLineCascade + 3, 1, 75, 1, overflowDbPerM), a, 1,
         gammaOf(parallelOf(kLoadA, lossyZt))},
        {"overflowingLossParallelShortStub", line(kLineCascade + 4, 1, 75, 1, overflowDbPerM), b, 1,
         gammaOf(parallelOf(kLoadB, lossyZt))},
        // A zero-length stub: open adds an open, shorted a short.
        {"zeroLengthSeriesOpenStub", line(kLineCascade + 1, 0, 50, 1, 0), a, 1, open},
        {"zeroLengthParallelShortStub", line(kLineCascade + 4, 0, 50, 1, 0), a, 1, shorted},
        {"zeroLengthParallelOpenStub", line(kLineCascade + 3, 0, 50, 1, 0), a, 1, a},
        // Lines without a transform pass their input through.
        {"speedFactorZero", line(kLineCascade, 1, 50, 0, 0), a, 1, a},
        {"speedFactorNegative", line(kLineCascade + 3, 1, 50, -0.66, 0.1), b, 1, b},
        {"lineImpedanceZero", line(kLineCascade, 1, 0, 0.66, 0), a, 1, a},
        {"stubImpedanceZero", line(kLineCascade + 2, 1, 0, 0.66, 0), b, 0.5, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gamma out = elementOutput(prepareElement(c.element, kLimitCtx), toGamma(c.in), c.share);
        ASSERT_TRUE(std::isfinite(out.re) && std::isfinite(out.im));
        expectGammaNear(out, c.expected, 1e-7);
    }
}

TEST(SingularElements, QuarterWaveAgreesWithTheTextbookLineAndItsArcStaysFinite) {
    // At the pole std::tanh is huge but finite: the phase is pi to within 4.5e-9 rad, so the textbook
    // cascade agrees with Zt^2 / ZL to about that much in Γ.
    const double zt = 70.7107;
    const Complex t = textbookTanh(kQuarterWaveM, 0);
    const PreparedElement pe = prepareElement(line(kLineCascade, kQuarterWaveM, zt, 1, 0), kLimitCtx);
    for (Complex load : {Complex(100), kLoadA, kLoadB}) {
        const Gamma atPole = elementOutput(pe, toGamma(gammaOf(load)), 1);
        EXPECT_LE(std::abs(toComplex(atPole) - gammaOf(cascadeInput(load, zt, t))), 1e-8) << load;
        // The shares before the pole follow the line as it grows.
        for (double share : {0.1, 0.5, 0.9, 0.999}) {
            const Complex ts = textbookTanh(kQuarterWaveM * share, 0);
            expectGammaNear(elementOutput(pe, toGamma(gammaOf(load)), share),
                            gammaOf(cascadeInput(load, zt, ts)), 1e-9);
        }
    }
    // The lossy line grows towards Zt along its arc as long as exp stays in range.
    const PreparedElement lossy = prepareElement(line(kLineCascade, 1, 75, 1, 4000), kLimitCtx);
    for (double share : {0.001, 0.01, 0.1, 1.0}) {
        const Complex ts = textbookTanh(share, 4000);
        expectGammaNear(elementOutput(lossy, toGamma(gammaOf(kLoadA)), share),
                        gammaOf(cascadeInput(kLoadA, 75, ts)), 1e-9);
    }
}

TEST(ElementInputGamma, OnlyTheStartIsGuardedAtTheOpenAndTheShort) {
    struct {
        const char* name;
        Gamma node;
        bool fromStart;
        Gamma expected;
    } const cases[] = {
        {"startOpen", {1, 0}, true, {1 - 1e-12, 0}},
        {"startShort", {-1, 0}, true, {-1 + 1e-12, 0}},
        {"elementOpen", {1, 0}, false, {1, 0}},
        {"elementShort", {-1, 0}, false, {-1, 0}},
        // A real part of exactly 1 off the real axis is a rounded large impedance, guarded as before.
        {"elementRealOneWithImaginary", {1, 2e-10}, false, {1 - 1e-12, 2e-10}},
        {"inside", {0.2, -0.4}, false, {0.2, -0.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gamma g = elementInputGamma(c.node, c.fromStart);
        EXPECT_EQ(g.re, c.expected.re);
        EXPECT_EQ(g.im, c.expected.im);
    }
}

TEST(ElementOutput, ElementWithoutTransformPassesItsInputThrough) {
    // A Z, L or C whose connection is neither series nor parallel (only possible from a file).
    const Gamma in = toGamma(gammaOf(kLoadA));
    for (double kind : {kKindImpedance, kKindInductor, kKindCapacitor}) {
        const PreparedElement pe = prepareElement(makeElement(kind, kConnectionBlank, 10, 5), kCtx);
        EXPECT_EQ(pe.procedure, ElementProcedure::none);
        const Gamma out = elementOutput(pe, in, 1);
        EXPECT_EQ(out.re, in.re);
        EXPECT_EQ(out.im, in.im);
    }
}

TEST(ElementOutput, UnguardedDivisionsCompleteAndNeverLookDrawableOffTheChart) {
    // Each divides by zero somewhere; IEEE results are fine as long as a finite one is a passive point.
    const ElementContext zeroFreq{kZ0, 0, kLightSpeed};
    struct {
        const char* name;
        Element element;
        ElementContext ctx;
    } const cases[] = {
        {"seriesCOfZero", makeElement(kKindCapacitor, kConnectionSeries, 0), kCtx},
        {"parallelLOfZero", makeElement(kKindInductor, kConnectionParallel, 0), kCtx},
        {"seriesCAtZeroFrequency", makeElement(kKindCapacitor, kConnectionSeries, 100), zeroFreq},
        {"parallelLAtZeroFrequency", makeElement(kKindInductor, kConnectionParallel, 1), zeroFreq},
        {"lineAtZeroFrequency", line(kLineCascade, 2, 75, 0.66, 0.1), zeroFreq},
        {"lineSpeedFactorZero", line(kLineCascade, 2, 75, 0, 0), kCtx},
        {"lossyLineSpeedFactorZero", line(kLineCascade + 3, 2, 75, 0, 0.2), kCtx},
        {"lineImpedanceZero", line(kLineCascade, 2, 0, 0.66, 0), kCtx},
        {"stubImpedanceZero", line(kLineCascade + 1, 2, 0, 0.66, 0), kCtx},
    };
    const Gamma in = toGamma(gammaOf(kLoadA));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedElement pe = prepareElement(c.element, c.ctx);
        for (double share : {0.5, 1.0}) {
            const Gamma out = elementOutput(pe, in, share);
            if (std::isfinite(out.re) && std::isfinite(out.im)) {
                EXPECT_LE(std::hypot(out.re, out.im), 1 + 1e-9);
            }
        }
    }
}

// Physics invariants over a spread of start points and shares.
const Complex kStarts[] = {{30, -20}, {120, 75}, {5, 200}, {400, -3}, {50, 0}};
const double kShares[] = {0.05, 0.5, 1};

TEST(ElementInvariants, SeriesReactanceKeepsResistance) {
    const Element elements[] = {makeElement(kKindInductor, kConnectionSeries, 1.2),
                                makeElement(kKindCapacitor, kConnectionSeries, 47),
                                makeElement(kKindImpedance, kConnectionSeries, 0, -60)};
    for (const auto& e : elements)
        for (Complex z : kStarts)
            for (double f : kShares) {
                const double r = impedanceOf(toComplex(outputOf(e, z, f))).real();
                EXPECT_NEAR(r, z.real(), 1e-9 * std::abs(z)) << e.kind << " from " << z << " share " << f;
            }
}

TEST(ElementInvariants, ParallelSusceptanceKeepsConductance) {
    const Element elements[] = {makeElement(kKindInductor, kConnectionParallel, 1.2),
                                makeElement(kKindCapacitor, kConnectionParallel, 47),
                                makeElement(kKindImpedance, kConnectionParallel, 0, 60)};
    for (const auto& e : elements)
        for (Complex z : kStarts)
            for (double f : kShares) {
                const Complex y = 1.0 / impedanceOf(toComplex(outputOf(e, z, f)));
                EXPECT_NEAR(y.real(), (1.0 / z).real(), 1e-9 * std::abs(1.0 / z))
                    << e.kind << " from " << z << " share " << f;
            }
}

TEST(ElementInvariants, MatchedLosslessLineOnlyRotatesGamma) {
    // With Zt = Z0 the line rotates Gamma by -2 beta l and keeps |Gamma|.
    const double beta = 2 * kProgramPi * kFreqMhz / kLightSpeed;
    for (double lengthM : {0.7, 3.1, 11.9})
        for (double v : {1.0, 0.66})
            for (Complex z : kStarts)
                for (double f : kShares) {
                    const Complex in = gammaOf(z);
                    const Gamma out = outputOf(line(kLineCascade, lengthM, kZ0, v, 0), z, f);
                    EXPECT_NEAR(std::abs(toComplex(out)), std::abs(in), 1e-9);
                    expectGammaNear(out, in * std::exp(-2.0 * kJ * beta * (lengthM * f / v)));
                }
}

}  // namespace
}  // namespace vdx
