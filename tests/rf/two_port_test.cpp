/*
 * Checks the chain matrices of ladder elements, and the losses worked out from them, against two
 * independent references. One is the element transform: the input reflection a matrix gives for a
 * load must mean the same impedance as elementOutput gives. The other is circuit arithmetic on
 * complex impedances, written out here, which supplies the expected dissipated loss. Ladders are
 * listed from the load outwards and keep that order on the way to dissipatedLossDb, whereas in a
 * matrix product the element nearest the load stands on the right. Mismatch loss is tested last
 * and needs only a reflection coefficient.
 */
#include "rf/two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "rf/element_kinds.h"
#include "support/program_pi.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using test::kProgramPi;
using test::line;
using test::makeElement;
using Complex = std::complex<double>;

// The reference formulas are textbook relations written here, apart from the code under test, with
// the program's seven-digit π and its dB-to-neper factor so that the numbers agree.
constexpr double kZ0 = 50;
constexpr double kFreqMhz = 14.2;
constexpr double kLightSpeed = 299.792;               // m*MHz
// The powers of ten of MHz and µH cancel, so 1 µH is about 89.2 ohm. With pF a factor 1e-6
// remains: 100 pF is about 0.00892 S, or 112 ohm.
constexpr double kOmega = 2 * kProgramPi * kFreqMhz;  // ω L[µH] in ohm, ω C[pF] 1e-6 in S
constexpr double kDbPerNeper = 8.68589;
const ElementContext kCtx{kZ0, kFreqMhz, kLightSpeed};
const Complex kJ{0, 1};

// Inverse of gammaOf. Γ = 1, the open circuit, would divide by zero, so callers must stay away
// from it.
Complex impedanceOf(Gamma g) {
    const Complex c{g.re, g.im};
    return kZ0 * (1.0 + c) / (1.0 - c);
}
Gamma gammaOf(Complex zOhm) {
    const Complex g = (zOhm - kZ0) / (zOhm + kZ0);
    return {g.real(), g.imag()};
}
// Takes a ratio of powers, hence 10 and not 20. Power in over power out gives a positive loss,
// while a share below 1 gives a negative figure: db(0.75) is about -1.25.
double db(double powerRatio) {
    return 10 * std::log10(powerRatio);
}

constexpr double kS = kConnectionSeries, kP = kConnectionParallel;
// For a Z, value and ztx are resistance and reactance in ohm. For an L or C, value is in µH or pF
// and ztx stays 0.
Element lumped(double kind, double connection, double value, double ztx = 0) {
    return makeElement(kind, connection, value, ztx);
}

// ---- Agreement with the element transform

struct KindCase {
    std::string name;
    Element element;
};

// Every kind, every connection, with and without loss, at values well away from any pole.
std::vector<KindCase> kindCases() {
    return {
        {"Z series", lumped(kKindImpedance, kS, 25, 40)},
        {"Z series, reactance only", lumped(kKindImpedance, kS, 0, -35)},
        {"Z parallel", lumped(kKindImpedance, kP, 25, 40)},
        {"Z parallel, R = 0", lumped(kKindImpedance, kP, 0, 80)},
        {"Z without connection", lumped(kKindImpedance, kConnectionBlank, 25, 40)},
        {"L series", lumped(kKindInductor, kS, 0.8)},
        {"L parallel", lumped(kKindInductor, kP, 0.8)},
        {"C series", lumped(kKindCapacitor, kS, 220)},
        {"C parallel", lumped(kKindCapacitor, kP, 220)},
        {"T cascade", line(kLineCascade, 3.1, 75, 0.66, 0)},
        {"T cascade with loss", line(kLineCascade, 3.1, 75, 0.66, 0.4)},
        {"T series open stub", line(kLineCascade + 1, 1.7, 60, 0.8, 0.3)},
        {"T series short stub", line(kLineCascade + 2, 1.7, 60, 0.8, 0.3)},
        {"T parallel open stub", line(kLineCascade + 3, 2.3, 90, 0.7, 0.2)},
        {"T parallel short stub", line(kLineCascade + 4, 2.3, 90, 0.7, 0.2)},
        {"T lossless stubs", line(kLineCascade + 3, 1.1, 50, 1, 0)},
        {"T code 7 is a cascade", line(kLineCascade + 7, 2.9, 35, 0.9, 0.1)},
        {"T speed factor 0: no transform", line(kLineCascade, 2.9, 35, 0, 0.1)},
        {"M", lumped(kKindTransformer, kConnectionBlank, 1.7)},
        {"M below 1", lumped(kKindTransformer, kConnectionBlank, 0.45)},
    };
}

// All lie inside the unit circle, the largest magnitude being about 0.86, so each load has a
// finite impedance with positive resistance.
const std::vector<Gamma> kLoads = {{0, 0}, {0.2, -0.3}, {-0.5, 0.4}, {0.7, 0.1}, {-0.1, -0.85}};

// The tolerance is relative to the expected impedance: at 1000 ohm a difference of 1e-9 ohm is
// allowed. A NaN on either side fails, because no comparison with NaN holds.
void expectSameImpedance(Gamma actual, Gamma expected) {
    const Complex za = impedanceOf(actual), ze = impedanceOf(expected);
    EXPECT_LE(std::abs(za - ze), 1e-12 * std::abs(ze))
        << "chain matrix " << za << ", element transform " << ze;
}

TEST(ChainMatrix, GivesTheInputImpedanceOfTheElementTransform) {
    std::set<double> kindsSeen;
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        kindsSeen.insert(c.element.kind);
        const ChainMatrix m = elementChainMatrix(c.element, kCtx);
        // The input impedance (A Z + B) / (C Z + D) can't reveal a factor common to all four
        // entries, since it cancels. The determinant can, and it must be 1 for a reciprocal
        // two-port.
        const Complex det = m.a * m.d - m.b * m.c;
        EXPECT_LE(std::abs(det - 1.0), 1e-12) << "reciprocal";
        const PreparedElement pe = prepareElement(c.element, kCtx);
        for (Gamma load : kLoads) expectSameImpedance(inputGamma(m, load, kZ0), elementOutput(pe, load, 1));
    }
    // Ties the case list to the table of kinds: a kind added to kElementKinds without a case above
    // makes this fail.
    for (const ElementKind& k : kElementKinds) EXPECT_TRUE(kindsSeen.count(k.code)) << k.letter;
}

TEST(ChainMatrix, ProductIsTheLadderFromTheNodeDown) {
    const Element first = lumped(kKindCapacitor, kP, 150);  // next to the load
    const Element second = line(kLineCascade, 2.2, 75, 0.66, 0.3);
    // The element farther from the load is the left factor. A shunt capacitor and a line don't
    // commute, so swapped factors would describe another ladder and miss the node-by-node result
    // below.
    const ChainMatrix m = elementChainMatrix(second, kCtx) * elementChainMatrix(first, kCtx);
    for (Gamma load : kLoads) {
        const Gamma node1 = elementOutput(prepareElement(first, kCtx), load, 1);
        expectSameImpedance(inputGamma(m, load, kZ0), elementOutput(prepareElement(second, kCtx), node1, 1));
    }
}

TEST(ChainMatrix, LossyPartIsItsReactanceInSeriesWithItsLoss) {
    // A lossy L or C gives what a Z element of the same R + jX gives, in series and in parallel.
    const double l = 0.6, c = 180, q = 45;
    // Q is |X| / R. Here xl is about 53.5 ohm, which gives 1.19 ohm of loss, and xc is about -62.3
    // ohm. The table therefore uses -xc / q, which keeps the resistance positive at 1.38 ohm.
    const double xl = kOmega * l, xc = -1 / (kOmega * c * 1e-6);
    const struct {
        std::string name;
        Element part, asZ;
    } cases[] = {
        {"L series", lumped(kKindInductor, kS, l), lumped(kKindImpedance, kS, xl / q, xl)},
        {"L parallel", lumped(kKindInductor, kP, l), lumped(kKindImpedance, kP, xl / q, xl)},
        {"C series", lumped(kKindCapacitor, kS, c), lumped(kKindImpedance, kS, -xc / q, xc)},
        {"C parallel", lumped(kKindCapacitor, kP, c), lumped(kKindImpedance, kP, -xc / q, xc)},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const ChainMatrix m = elementChainMatrix(t.part, kCtx, q);
        for (Gamma load : kLoads)
            expectSameImpedance(inputGamma(m, load, kZ0),
                                elementOutput(prepareElement(t.asZ, kCtx), load, 1));
    }
    // The Q of any other kind changes nothing.
    const Element z = lumped(kKindImpedance, kS, 25, 40);
    // In a chain matrix the b entry carries a series impedance, so a Q wrongly applied to the Z
    // would show there. The match must be exact.
    const ChainMatrix withQ = elementChainMatrix(z, kCtx, q), without = elementChainMatrix(z, kCtx);
    EXPECT_EQ(withQ.b, without.b);
}

// ---- The dissipated loss

std::optional<double> lossOf(const std::vector<Element>& ladder, Gamma load, double q = 0) {
    // Each element gets the same q. Only an L or C responds to it, and the default 0 leaves them
    // lossless.
    std::vector<ChainMatrix> ms;
    for (const Element& e : ladder) ms.push_back(elementChainMatrix(e, kCtx, q));
    return dissipatedLossDb(ms, load, kZ0);
}

// Line loss by waves: with Γ of the load against Zt (real), the power at distance ℓ over the power at
// the load is (e^(2αℓ) - |Γ|² e^(-2αℓ)) / (1 - |Γ|²).
double lineLossDb(Complex loadOhm, double ztOhm, double lengthM, double speedFactor, double dbPerM) {
    // Attenuation acts over the length divided by the speed factor: 4.4 m at 0.8 counts as 5.5 m,
    // so 0.25 dB/m gives 1.375 dB into a matched load. The load must absorb power, or 1 - g2 is
    // not positive.
    const double twoAlphaL = 2 * (dbPerM / kDbPerNeper) * (lengthM / speedFactor);
    const double g2 = std::norm((loadOhm - ztOhm) / (loadOhm + ztOhm));
    return db((std::exp(twoAlphaL) - g2 * std::exp(-twoAlphaL)) / (1 - g2));
}

TEST(DissipatedLoss, HandCases) {
    const Complex load{30, -20};
    const Complex yLoad = 1.0 / load;
    const double lQ = 40, cQ = 200;
    // Resistance is reactance over Q: about 1.12 + j44.6 ohm for the inductor and 0.56 - j112 ohm
    // for the capacitor.
    const Complex zL = kOmega * 0.5 * (1 / lQ + kJ);           // 0.5 µH
    const Complex zC = (1 / cQ - kJ) / (kOmega * 100 * 1e-6);  // 100 pF
    const struct {
        std::string name;
        std::vector<Element> ladder;
        Gamma load;
        double q;
        // Series parts share one current, so the power ratio is that of the resistances: 55/50 for
        // 5 ohm before 50. Shunt parts share one voltage, so it is that of the conductances:
        // 0.021/0.020 for 1 kohm across 50.
        double expectedDb;
    } cases[] = {
        {"5 ohm in series with 50 ohm", {lumped(kKindImpedance, kS, 5)}, {0, 0}, 0, db(55.0 / 50)},
        {"5 ohm in series with 30 - j20",
         {lumped(kKindImpedance, kS, 5, 12)},
         gammaOf(load),
         0,
         db(35.0 / 30)},
        {"1 kohm across 50 ohm", {lumped(kKindImpedance, kP, 1000)}, {0, 0}, 0, db((0.02 + 0.001) / 0.02)},
        {"1 kohm across 30 - j20",
         {lumped(kKindImpedance, kP, 1000)},
         gammaOf(load),
         0,
         db((yLoad.real() + 0.001) / yLoad.real())},
        {"L of Q 40 in series",
         {lumped(kKindInductor, kS, 0.5)},
         gammaOf(load),
         lQ,
         db((30 + zL.real()) / 30)},
        {"C of Q 200 across",
         {lumped(kKindCapacitor, kP, 100)},
         gammaOf(load),
         cQ,
         db((yLoad.real() + (1.0 / zC).real()) / yLoad.real())},
        {"matched line: its attenuation",
         {line(kLineCascade, 3, 50, 0.66, 0.1)},
         {0, 0},
         0,
         20 * std::log10(std::exp(1.0)) * (0.1 / kDbPerNeper) * (3 / 0.66)},
        {"mismatched line",
         {line(kLineCascade, 4.4, 75, 0.8, 0.25)},
         gammaOf(load),
         0,
         lineLossDb(load, 75, 4.4, 0.8, 0.25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> loss = lossOf(c.ladder, c.load, c.q);
        ASSERT_TRUE(loss.has_value());
        EXPECT_NEAR(*loss, c.expectedDb, 1e-12 * c.expectedDb + 1e-15);
    }
    // Checks against a plain number, since an error in db() itself would also shift the expected
    // values in the table.
    EXPECT_NEAR(*lossOf({lumped(kKindImpedance, kS, 5)}, {0, 0}), 0.414, 0.0005);
}

TEST(DissipatedLoss, LadderAgainstPowerSharedAlongIt) {
    // Load, series L (Q 60), parallel C (Q 60), transformer, lossless line, lossy parallel short stub,
    // series 2 ohm. Along the ladder: a series part passes on Re(Z before)/Re(Z after) of the power, a
    // shunt part Re(Y before)/Re(Y after); the transformer and the lossless line pass all of it.
    const double q = 60;
    const Complex load{20, 15};
    const double lUh = 0.35, cPf = 330, n = 1.6, stubM = 1.3, stubZt = 60, stubV = 0.7, stubDb = 0.5;
    const std::vector<Element> ladder = {
        lumped(kKindInductor, kS, lUh),
        lumped(kKindCapacitor, kP, cPf),
        lumped(kKindTransformer, kConnectionBlank, n),
        line(kLineCascade, 2.6, 75, 0.66, 0),
        line(kLineCascade + 4, stubM, stubZt, stubV, stubDb),
        lumped(kKindImpedance, kS, 2, -7),
    };
    const Complex zL = kOmega * lUh * (1 / q + kJ);
    const Complex zC = (1 / q - kJ) / (kOmega * cPf * 1e-6);
    const double beta = 2 * kProgramPi * kFreqMhz / kLightSpeed;
    auto lossless = [&](Complex zIn, double lengthM, double zt, double v) {  // Zin of a lossless line
        const Complex t = kJ * std::tan(beta * lengthM / v);
        return zt * (zIn + zt * t) / (zt + zIn * t);
    };
    const Complex gl = Complex{stubDb / kDbPerNeper, beta} * (stubM / stubV);
    const Complex e = std::exp(-2.0 * gl);
    // With e = exp(-2γℓ), (1 - e) / (1 + e) equals tanh γℓ, the input of a line shorted at its far
    // end.
    const Complex zStub = stubZt * (1.0 - e) / (1.0 + e);  // Zt tanh γℓ

    // Holds the part of the input power that gets past the elements so far. Each lossy step
    // multiplies it by its own ratio, so 1 / share at the end is power in over power to the load.
    double share = 1;
    Complex z = load;
    Complex next = z + zL;
    share *= z.real() / next.real();
    z = next;
    next = 1.0 / (1.0 / z + 1.0 / zC);
    share *= (1.0 / z).real() / (1.0 / next).real();
    // Transformer and lossless line are passed in one step, the first multiplying the impedance by
    // n² = 2.56. Neither dissipates, so share is left alone.
    z = lossless(next * (n * n), 2.6, 75, 0.66);
    next = 1.0 / (1.0 / z + 1.0 / zStub);
    share *= (1.0 / z).real() / (1.0 / next).real();
    z = next;
    next = z + Complex{2, -7};
    share *= z.real() / next.real();

    const std::optional<double> loss = lossOf(ladder, gammaOf(load), q);
    ASSERT_TRUE(loss.has_value());
    EXPECT_NEAR(*loss, db(1 / share), 1e-11 * db(1 / share));
}

TEST(DissipatedLoss, NothingLostWithoutLoss) {
    // Every kind without loss; the load anywhere, even on the rim, where no power reaches it.
    const std::vector<Element> ladder = {
        lumped(kKindInductor, kS, 0.8),
        lumped(kKindCapacitor, kP, 220),
        lumped(kKindImpedance, kS, 0, 35),
        line(kLineCascade, 3.1, 75, 0.66, 0),
        line(kLineCascade + 1, 0.9, 60, 0.8, 0),
        line(kLineCascade + 2, 1.7, 60, 0.8, 0),
        line(kLineCascade + 3, 2.3, 90, 0.7, 0),
        line(kLineCascade + 4, 0.6, 90, 0.7, 0),
        lumped(kKindTransformer, kConnectionBlank, 3.7),
        lumped(kKindInductor, kP, 1.2),
        lumped(kKindCapacitor, kS, 47),
    };
    for (Gamma load :
         {Gamma{0, 0}, Gamma{0.2, -0.3}, Gamma{-0.95, 0.1}, Gamma{1, 0}, Gamma{-1, 0}, Gamma{0, 1}})
        EXPECT_EQ(lossOf(ladder, load), 0.0) << load.re << " " << load.im;
    // An empty ladder also loses exactly 0 dB, rather than giving no value.
    EXPECT_EQ(dissipatedLossDb({}, {0.3, 0.3}, kZ0), 0.0);
    // A parallel Z of pure reactance carries the stand-in conductance 1e-35 S: a loss far below a digit.
    const std::optional<double> standIn = lossOf({lumped(kKindImpedance, kP, 0, 40)}, {0.2, 0.1});
    ASSERT_TRUE(standIn.has_value());
    // The load's conductance is about 0.013 S, so 1e-35 S beside it adds some 1e-33 dB. The test
    // asks for a bound instead of an exact zero.
    EXPECT_LE(std::fabs(*standIn), 1e-12);
}

TEST(DissipatedLoss, NoValueWhenNoPowerReachesTheLoad) {
    const std::vector<Element> lossy = {lumped(kKindImpedance, kS, 5), lumped(kKindInductor, kP, 0.5)};
    // These loads have |Γ| of 1 or more and absorb no power, so a ladder with loss has no finite
    // ratio to report. The lossless ladder above still gives 0 for loads on the rim.
    for (Gamma load : {Gamma{1, 0}, Gamma{-1, 0}, Gamma{0, 1}, Gamma{0.6, 0.8}, Gamma{1.5, 0}})
        EXPECT_EQ(lossOf(lossy, load, 30), std::nullopt) << load.re << " " << load.im;
    // Singular elements among lossy ones: a finite value or none, never a NaN or an infinity.
    const std::vector<std::vector<Element>> singular = {
        {lumped(kKindCapacitor, kS, 0), lumped(kKindImpedance, kP, 100)},
        {lumped(kKindImpedance, kS, 5), lumped(kKindCapacitor, kS, 0)},
        {lumped(kKindInductor, kP, 0), lumped(kKindImpedance, kS, 5)},
        {lumped(kKindImpedance, kP, 0, 0), lumped(kKindImpedance, kS, 5)},
        {line(kLineCascade, 1e5, 50, 1, 100)},
    };
    for (std::size_t i = 0; i < singular.size(); ++i) {
        // The load itself absorbs power, so any trouble comes from the elements. The last line has
        // 1e7 dB of attenuation, over a million nepers, and its exponential overflows a double.
        const std::optional<double> loss = lossOf(singular[i], {0.1, 0.2}, 50);
        EXPECT_TRUE(!loss || std::isfinite(*loss)) << i;
    }
}

TEST(MismatchLoss, ShareOfTheAvailablePower) {
    EXPECT_EQ(mismatchLossDb({0, 0}), 0.0);
    EXPECT_NEAR(*mismatchLossDb({0.5, 0}), db(0.75), 1e-14);
    EXPECT_NEAR(*mismatchLossDb({-0.3, 0.4}), db(0.75), 1e-14);
    EXPECT_NEAR(*mismatchLossDb({0.99, 0}), db(1 - 0.99 * 0.99), 1e-12);
    // Far below the rounding of 1 - |Γ|²: -10 |Γ|² / ln 10.
    EXPECT_NEAR(*mismatchLossDb({1e-9, 0}), -10 * 1e-18 / std::log(10.0), 1e-30);
    // Total reflection, |Γ| above 1, NaN and infinity leave no positive share to take a logarithm
    // of, so the result is empty.
    for (Gamma g :
         {Gamma{1, 0}, Gamma{0, -1}, Gamma{0.8, 0.7}, Gamma{std::numeric_limits<double>::quiet_NaN(), 0},
          Gamma{std::numeric_limits<double>::infinity(), 0}})
        EXPECT_EQ(mismatchLossDb(g), std::nullopt) << g.re << " " << g.im;
}

}  // namespace
}  // namespace vdx
