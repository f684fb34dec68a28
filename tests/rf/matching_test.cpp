#include "rf/matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "rf/elements.h"
#include "support/program_pi.h"

namespace vdx {
namespace {

using test::kProgramPi;
using Complex = std::complex<double>;

// The reference results below are the textbook formulas written out here, independently of the code
// under test: Pozar's L-network and single-stub formulas, the virtual-resistance design of Pi and T
// networks, the standing-wave points of a quarter-wave transformer. Reactances convert to the
// editor's units with the program's seven-digit π, and so do electrical lengths: the program's β is
// 2π/λ with that π, so a line of true phase θ is θ·v·λ / (2π_program) metres long.
constexpr double kFreqMhz = 7.1;
constexpr double kLightSpeed = 299.792;  // m*MHz
constexpr double kOmega = 2 * kProgramPi * kFreqMhz;
constexpr double kTruePi = std::numbers::pi;

// The target is the impedance the network's output shows. A complex target 20 + j35 is the conjugate
// match of a generator of 20 - j35 ohm.
const Complex kConjugateTarget{20, 35};

MatchRequest request(Complex load, Complex target, double z0 = 50, double q = 0, double lineOhm = 50,
                     double speedFactor = 1) {
    MatchRequest rq;
    rq.load = {load.real(), load.imag()};
    rq.target = {target.real(), target.imag()};
    rq.z0Ohm = z0;
    rq.freqMhz = kFreqMhz;
    rq.loadedQ = q;
    rq.lineOhm = lineOhm;
    rq.speedFactor = speedFactor;
    rq.lightSpeed = kLightSpeed;
    return rq;
}

Complex toComplex(Gamma g) {
    return {g.re, g.im};
}

// The solution through the program's own transforms, from the load's Γ.
Complex outputGamma(const MatchRequest& rq, const std::vector<Element>& elements) {
    const ElementContext ctx{rq.z0Ohm, rq.freqMhz, rq.lightSpeed};
    Gamma g = gammaFromImpedance(rq.load.r, rq.load.x, rq.z0Ohm);
    for (std::size_t i = 0; i < elements.size(); ++i)
        g = elementOutput(prepareElement(elements[i], ctx), elementInputGamma(g, i == 0), 1);
    return toComplex(g);
}

Complex targetGamma(const MatchRequest& rq) {
    return toComplex(gammaFromImpedance(rq.target.r, rq.target.x, rq.z0Ohm));
}

void expectAllLand(const MatchRequest& rq, const MatchResult& result) {
    ASSERT_EQ(result.refused, MatchReason::none);
    for (const MatchSolution& s : result.solutions) {
        SCOPED_TRACE(std::string(matchTopologyLabel(s.topology)));
        EXPECT_LT(std::abs(outputGamma(rq, s.elements) - targetGamma(rq)), 1e-9);
    }
}

std::vector<MatchSolution> solutionsOf(const MatchResult& result, MatchTopology topology) {
    std::vector<MatchSolution> found;
    for (const MatchSolution& s : result.solutions)
        if (s.topology == topology) found.push_back(s);
    return found;
}

std::optional<MatchReason> gapOf(const MatchResult& result, MatchTopology topology) {
    for (const MatchGap& g : result.gaps)
        if (g.topology == topology) return g.reason;
    return std::nullopt;
}

// A lumped step: X in ohm of a series element, B in siemens of a shunt one.
struct Step {
    bool series;
    double value;
};
using Steps = std::vector<Step>;

Steps stepsOf(const std::vector<Element>& elements) {
    Steps steps;
    for (const Element& e : elements) {
        EXPECT_TRUE(e.kind == kKindInductor || e.kind == kKindCapacitor);
        const bool series = e.connection == kConnectionSeries;
        EXPECT_TRUE(series || e.connection == kConnectionParallel);
        const bool inductor = e.kind == kKindInductor;
        if (series)
            steps.push_back({true, inductor ? kOmega * e.value : -1e6 / (kOmega * e.value)});
        else
            steps.push_back({false, inductor ? -1 / (kOmega * e.value) : kOmega * e.value * 1e-6});
    }
    return steps;
}

bool sameSteps(const Steps& a, const Steps& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Step& x, const Step& y) {
        return x.series == y.series &&
               std::fabs(x.value - y.value) <= 1e-9 * std::max(std::fabs(x.value), std::fabs(y.value));
    });
}

std::string describe(const std::vector<Steps>& sets) {
    std::string s;
    for (const Steps& steps : sets) {
        s += "[";
        for (const Step& st : steps) s += (st.series ? " S " : " P ") + std::to_string(st.value);
        s += " ] ";
    }
    return s;
}

// The same networks, in any order, none twice.
void expectSameSet(const std::vector<MatchSolution>& found, const std::vector<Steps>& expected) {
    std::vector<Steps> foundSteps;
    for (const MatchSolution& s : found) foundSteps.push_back(stepsOf(s.elements));
    EXPECT_EQ(foundSteps.size(), expected.size()) << "found " << describe(foundSteps);
    for (const Steps& e : expected) {
        const auto matches = std::count_if(foundSteps.begin(), foundSteps.end(),
                                           [&](const Steps& f) { return sameSteps(f, e); });
        EXPECT_EQ(matches, 1) << "expected " << describe({e}) << " found " << describe(foundSteps);
    }
}

std::vector<MatchSolution> lNetworksOf(const MatchResult& result) {
    std::vector<MatchSolution> l = solutionsOf(result, MatchTopology::lSeriesFirst);
    for (const MatchSolution& s : solutionsOf(result, MatchTopology::lShuntFirst)) l.push_back(s);
    return l;
}

// Pozar, "Microwave Engineering", 5.1: load RL + jXL to a real R0. Shunt B at the load then series X
// when RL² + XL² >= R0 RL; series X at the load then shunt B when RL <= R0. Signs taken together.
std::vector<Steps> pozarLNetworks(Complex load, double r0) {
    const double rl = load.real(), xl = load.imag();
    std::vector<Steps> sets;
    if (rl <= r0) {
        for (const double s : {1.0, -1.0})
            sets.push_back(
                {{true, s * std::sqrt(rl * (r0 - rl)) - xl}, {false, s * std::sqrt((r0 - rl) / rl) / r0}});
    }
    if (rl * rl + xl * xl >= r0 * rl) {
        for (const double s : {1.0, -1.0}) {
            const double b =
                (xl + s * std::sqrt(rl / r0) * std::sqrt(rl * rl + xl * xl - r0 * rl)) / (rl * rl + xl * xl);
            const double x = 1 / b + xl * r0 / rl - r0 / (b * rl);
            sets.push_back({{false, b}, {true, x}});
        }
    }
    return sets;
}

// Any target: the node between the two steps lies on the target's side of the last step. Series
// first: the node admittance is Gt + jB' with Re(1/node) = RL. Shunt first: the node impedance is
// Rt + jX' with Re(1/node) = GL.
std::vector<Steps> generalLNetworks(Complex load, Complex target) {
    const Complex yl = 1.0 / load, yt = 1.0 / target;
    std::vector<Steps> sets;
    const double bSquare = yt.real() / load.real() - yt.real() * yt.real();
    if (bSquare >= 0) {
        for (const double s : {1.0, -1.0}) {
            const Complex node(yt.real(), s * std::sqrt(bSquare));
            sets.push_back({{true, (1.0 / node).imag() - load.imag()}, {false, yt.imag() - node.imag()}});
        }
    }
    const double xSquare = target.real() / yl.real() - target.real() * target.real();
    if (xSquare >= 0) {
        for (const double s : {1.0, -1.0}) {
            const Complex node(target.real(), s * std::sqrt(xSquare));
            sets.push_back({{false, (1.0 / node).imag() - yl.imag()}, {true, target.imag() - node.imag()}});
        }
    }
    return sets;
}

struct Region {
    const char* name;
    Complex load;
    std::size_t lCount;  // to a real 50 ohm target
};
const Region kRegions[] = {
    {"insideR1", {100, 50}, 2},      {"insideR1Capacitive", {200, -300}, 2},
    {"insideG1", {30, -10}, 2},      {"insideG1Small", {10, 5}, 2},
    {"outsideBoth", {25, 60}, 4},    {"outsideBothCapacitive", {20, -45}, 4},
    {"nearShortRim", {0.05, 30}, 4}, {"nearRimCapacitive", {0.002, -80}, 4},
    {"nearOpenRim", {1e5, 2e5}, 2},  {"largeR", {20000, 1000}, 2},
};

TEST(MatchLNetworks, AreExactlyTheTextbookSetAndLand) {
    for (const Region& c : kRegions) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, 50);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        const std::vector<Steps> expected = pozarLNetworks(c.load, 50);
        EXPECT_EQ(expected.size(), c.lCount);
        expectSameSet(lNetworksOf(result), expected);
        expectSameSet(lNetworksOf(result), generalLNetworks(c.load, 50));
    }
}

TEST(MatchLNetworks, ComplexTargetAndOtherZ0) {
    const struct {
        const char* name;
        Complex load, target;
        double z0;
    } cases[] = {
        {"conjugateTarget", {30, -20}, kConjugateTarget, 50},
        {"conjugateTargetHighLoad", {300, 120}, kConjugateTarget, 50},
        {"conjugateTargetLowLoad", {4, 9}, kConjugateTarget, 50},
        {"capacitiveTarget", {75, 40}, {60, -80}, 50},
        {"z0Of75", {30, 40}, {75, 0}, 75},
        {"realTargetOffCentre", {150, -60}, {12.5, 0}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, c.target, c.z0);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        expectSameSet(lNetworksOf(result), generalLNetworks(c.load, c.target));
    }
}

TEST(MatchLNetworks, DoubleRootsOnTheUnitCirclesGiveOneElementOnce) {
    // R = Z0: series-first has the double root X = -XL and no shunt step; shunt-first has the same
    // network again (node = the load) and B = 2XL / (R² + XL²) followed by X = XL.
    for (const double xl : {30.0, -80.0}) {
        SCOPED_TRACE(xl);
        const MatchRequest rq = request({50, xl}, 50);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        expectSameSet(solutionsOf(result, MatchTopology::lSeriesFirst), {{{true, -xl}}});
        expectSameSet(solutionsOf(result, MatchTopology::lShuntFirst),
                      {{{false, 2 * xl / (2500 + xl * xl)}, {true, xl}}});
    }
    // On the g = 1 circle, Y = 0.02 + j0.015 S (32 - j24 ohm): the dual. Series-first has X = 0 then
    // B = -0.015 S, a shunt alone, which shunt-first's double root gives again; and X = 48, B = 0.015.
    const MatchRequest rq = request(1.0 / Complex(0.02, 0.015), 50);
    const MatchResult result = matchNetworks(rq);
    expectAllLand(rq, result);
    expectSameSet(solutionsOf(result, MatchTopology::lSeriesFirst), {{{true, 48}, {false, 0.015}}});
    expectSameSet(solutionsOf(result, MatchTopology::lShuntFirst), {{{false, -0.015}}});
}

// Pi and T through the virtual resistance Rv, every end's reactive part absorbed in the end step:
// Pi: Rv = Rp,high / (Q² + 1), Qi = √(Rp,i / Rv - 1), shunt s1 Q1 / Rp,load - B_load, series
// Rv (s1 Q1 + s2 Q2), shunt B_target + s2 Q2 / Rp,target.
// T: Rv = R_low (Q² + 1), Qi = √(Rv / Ri - 1), series s1 Q1 R_load - X_load, shunt (s1 Q1 + s2 Q2) / Rv,
// series X_target + s2 Q2 R_target.
std::vector<Steps> virtualResistanceNetworks(Complex load, Complex target, double q, bool pi) {
    const Complex yl = 1.0 / load, yt = 1.0 / target;
    std::vector<Steps> sets;
    for (const double s1 : {1.0, -1.0}) {
        for (const double s2 : {1.0, -1.0}) {
            if (pi) {
                const double rpl = 1 / yl.real(), rpt = 1 / yt.real();
                const double rv = std::max(rpl, rpt) / (q * q + 1);
                const double q1 = std::sqrt(rpl / rv - 1), q2 = std::sqrt(rpt / rv - 1);
                sets.push_back({{false, s1 * q1 / rpl - yl.imag()},
                                {true, rv * (s1 * q1 + s2 * q2)},
                                {false, yt.imag() + s2 * q2 / rpt}});
            } else {
                const double rv = std::min(load.real(), target.real()) * (q * q + 1);
                const double q1 = std::sqrt(rv / load.real() - 1), q2 = std::sqrt(rv / target.real() - 1);
                sets.push_back({{true, s1 * q1 * load.real() - load.imag()},
                                {false, (s1 * q1 + s2 * q2) / rv},
                                {true, target.imag() + s2 * q2 * target.real()}});
            }
        }
    }
    return sets;
}

TEST(MatchPiAndT, AreTheVirtualResistanceNetworksAndLand) {
    const struct {
        const char* name;
        Complex load, target;
        double q;
    } cases[] = {
        {"realEndsLowLoad", {12, 0}, {50, 0}, 3},
        {"realEndsHighLoad", {400, 0}, {50, 0}, 5},
        {"complexLoad", {25, 60}, {50, 0}, 4},
        {"capacitiveLoad", {150, -90}, {50, 0}, 2.5},
        {"conjugateTarget", {30, -20}, kConjugateTarget, 6},
        {"nearRim", {0.05, 30}, {50, 0}, 40},
        {"nearerRim", {0.002, -80}, {50, 0}, 400},
        {"highQ", {75, 25}, {50, 0}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, c.target, 50, c.q);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        expectSameSet(solutionsOf(result, MatchTopology::pi),
                      virtualResistanceNetworks(c.load, c.target, c.q, true));
        expectSameSet(solutionsOf(result, MatchTopology::tee),
                      virtualResistanceNetworks(c.load, c.target, c.q, false));
    }
}

TEST(MatchPiAndT, DefaultQIsTheLowestBothExistAt) {
    // Real ends: the Q of the L networks, √(Rhigh / Rlow - 1).
    EXPECT_NEAR(minimumLoadedQ(request({12, 0}, 50)), std::sqrt(50.0 / 12 - 1), 1e-12);
    EXPECT_NEAR(minimumLoadedQ(request({400, 0}, 50)), std::sqrt(400.0 / 50 - 1), 1e-12);
    const Complex loads[] = {{12, 0}, {400, 0}, {25, 60}, {150, -90}, {50, 30}, {0.05, 30}};
    for (const Complex load : loads) {
        SCOPED_TRACE(std::to_string(load.real()) + " " + std::to_string(load.imag()));
        const double q = minimumLoadedQ(request(load, 50));
        EXPECT_GT(q, 0);
        const MatchRequest rq = request(load, 50, 50, q);
        const MatchResult atMinimum = matchNetworks(rq);
        expectAllLand(rq, atMinimum);
        EXPECT_FALSE(solutionsOf(atMinimum, MatchTopology::pi).empty());
        EXPECT_FALSE(solutionsOf(atMinimum, MatchTopology::tee).empty());
        // At the minimum one side of the virtual resistance needs no step: no network has three elements
        // for real ends, and each of Pi and T is then one of the L networks.
        const MatchResult below = matchNetworks(request(load, 50, 50, q * 0.999));
        const bool piGone = gapOf(below, MatchTopology::pi) == MatchReason::qBelowMinimum;
        const bool teeGone = gapOf(below, MatchTopology::tee) == MatchReason::qBelowMinimum;
        EXPECT_TRUE(piGone || teeGone);
        if (load.imag() == 0) {
            EXPECT_TRUE(piGone && teeGone);
        }
    }
}

TEST(MatchPiAndT, QOutOfRangeIsSaidPerTopology) {
    for (const double q : {-1.0, 2e6, std::nan("")}) {
        const MatchResult result = matchNetworks(request({25, 60}, 50, 50, q));
        EXPECT_EQ(gapOf(result, MatchTopology::pi), MatchReason::qOutOfRange);
        EXPECT_EQ(gapOf(result, MatchTopology::tee), MatchReason::qOutOfRange);
        EXPECT_FALSE(lNetworksOf(result).empty());
    }
}

// Lines of a solution as (connection, true phase θ in radians, Zt).
struct LineStep {
    double connection, thetaRad, ztOhm;
};

std::vector<LineStep> lineStepsOf(const MatchSolution& s, double speedFactor) {
    const double lambdaM = kLightSpeed / kFreqMhz;
    std::vector<LineStep> steps;
    for (const Element& e : s.elements) {
        EXPECT_EQ(e.kind, kKindLine);
        EXPECT_EQ(e.speedFactor, speedFactor);
        EXPECT_EQ(e.attenuation, 0);
        steps.push_back({e.connection, e.value * 2 * kProgramPi / (speedFactor * lambdaM), e.ztx});
    }
    return steps;
}

// Pozar 5.2, shunt stub on a line of Zt matching RL + jXL to Zt: t = tan βd from the quadratic, the
// line's susceptance B there, the open stub's length -atan(B Zt) / β, the shorted one's atan(1 / (B Zt))
// / β, each taken into [0, λ/2).
struct StubReference {
    double lineRad, openRad, shortRad;
};
std::vector<StubReference> pozarStubs(Complex load, double zt) {
    const double rl = load.real(), xl = load.imag();
    std::vector<StubReference> refs;
    auto half = [](double a) { return a < 0 ? a + kTruePi : a; };
    for (const double s : {1.0, -1.0}) {
        const double t = (xl + s * std::sqrt(rl * ((zt - rl) * (zt - rl) + xl * xl) / zt)) / (rl - zt);
        const double b =
            (rl * rl * t - (zt - xl * t) * (xl + zt * t)) / (zt * (rl * rl + (xl + zt * t) * (xl + zt * t)));
        refs.push_back({half(std::atan(t)), half(-std::atan(b * zt)), half(std::atan(1 / (b * zt)))});
    }
    std::sort(refs.begin(), refs.end(), [](const auto& a, const auto& b) { return a.lineRad < b.lineRad; });
    return refs;
}

TEST(MatchStubs, AreTheTextbookStubsShorterLineFirst) {
    const struct {
        const char* name;
        Complex load;
        double z0, lineOhm, speedFactor;
    } cases[] = {
        {"inductive", {100, 80}, 50, 50, 1},
        {"capacitive", {20, -35}, 50, 50, 0.66},
        {"nearRim", {0.3, 45}, 50, 50, 1},
        {"line75ToCentre75", {30, 40}, 75, 75, 0.8},
        {"line75OnZ050Target75", {200, -30}, 50, 75, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, c.lineOhm, c.z0, 0, c.lineOhm, c.speedFactor);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        const std::vector<StubReference> refs = pozarStubs(c.load, c.lineOhm);
        for (const bool open : {true, false}) {
            const auto found = solutionsOf(result, open ? MatchTopology::stubOpen : MatchTopology::stubShort);
            ASSERT_EQ(found.size(), refs.size());
            for (std::size_t i = 0; i < refs.size(); ++i) {
                const std::vector<LineStep> steps = lineStepsOf(found[i], c.speedFactor);
                ASSERT_EQ(steps.size(), 2u);
                EXPECT_EQ(steps[0].connection, kLineCascade);
                EXPECT_NEAR(steps[0].thetaRad, refs[i].lineRad, 1e-9);
                EXPECT_EQ(steps[1].connection, open ? kLineCascade + 3 : kLineCascade + 4);
                EXPECT_NEAR(steps[1].thetaRad, open ? refs[i].openRad : refs[i].shortRad, 1e-9);
                for (const LineStep& st : steps) EXPECT_EQ(st.ztOhm, c.lineOhm);
            }
        }
    }
}

TEST(MatchStubs, LandOnEveryKindOfTarget) {
    const struct {
        const char* name;
        Complex load, target;
        double lineOhm;
    } cases[] = {
        {"resistanceIsZ0", {50, 70}, {50, 0}, 50}, {"conjugateTarget", {30, -20}, kConjugateTarget, 50},
        {"line75ToZ050", {20, 10}, {50, 0}, 75},   {"line35ToComplex", {120, 60}, {40, -25}, 35},
        {"nearOpenRim", {1e5, 2e5}, {50, 0}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, c.target, 50, 0, c.lineOhm, 0.7);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        EXPECT_EQ(solutionsOf(result, MatchTopology::stubOpen).size(), 2u);
        EXPECT_EQ(solutionsOf(result, MatchTopology::stubShort).size(), 2u);
    }
    // On a 75 ohm line a load of 75 ohm stays 75 ohm everywhere: no stub turns that into 50 ohm.
    const MatchResult unreachable = matchNetworks(request({75, 0}, 50, 50, 0, 75, 1));
    EXPECT_EQ(gapOf(unreachable, MatchTopology::stubOpen), MatchReason::noSolution);
    EXPECT_EQ(gapOf(unreachable, MatchTopology::stubShort), MatchReason::noSolution);
}

TEST(MatchQuarterWave, BothRealPointsOfTheLineShorterFirst) {
    const struct {
        const char* name;
        Complex load, target;
        double lineOhm, speedFactor;
    } cases[] = {
        {"inductive", {30, 40}, {50, 0}, 50, 1}, {"capacitive", {120, -70}, {50, 0}, 50, 0.66},
        {"line75", {20, 10}, {50, 0}, 75, 0.8},  {"realTargetOffCentre", {80, 25}, {30, 0}, 50, 1},
        {"nearRim", {0.2, -60}, {50, 0}, 50, 1},
    };
    const double quarter = kTruePi / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchRequest rq = request(c.load, c.target, 50, 0, c.lineOhm, c.speedFactor);
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        // The line's Γ = ρ e^(jψ) is real at 2βd = ψ (the maximum R) and ψ + π (the minimum).
        const Complex g = (c.load - c.lineOhm) / (c.load + c.lineOhm);
        const double rho = std::abs(g);
        double dMax = std::arg(g) / 2;
        if (dMax < 0) dMax += kTruePi;
        const double dMin = dMax < quarter ? dMax + quarter : dMax - quarter;
        std::vector<std::pair<double, double>> refs = {{dMax, c.lineOhm * (1 + rho) / (1 - rho)},
                                                       {dMin, c.lineOhm * (1 - rho) / (1 + rho)}};
        std::sort(refs.begin(), refs.end());
        const auto found = solutionsOf(result, MatchTopology::quarterWave);
        ASSERT_EQ(found.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::vector<LineStep> steps = lineStepsOf(found[i], c.speedFactor);
            ASSERT_EQ(steps.size(), 2u);
            EXPECT_EQ(steps[0].connection, kLineCascade);
            EXPECT_NEAR(steps[0].thetaRad, refs[i].first, 1e-9);
            EXPECT_EQ(steps[0].ztOhm, c.lineOhm);
            EXPECT_EQ(steps[1].connection, kLineCascade);
            EXPECT_NEAR(steps[1].thetaRad, quarter, 1e-12);
            const double zq = std::sqrt(refs[i].second * c.target.real());
            EXPECT_NEAR(steps[1].ztOhm, zq, 1e-9 * zq);
        }
    }
}

TEST(MatchQuarterWave, RealLoadNeedsNoLineAtItsNearPoint) {
    // 100 ohm on a 50 ohm line is already the maximum: a λ/4 of √(100·50), or λ/4 of line first to
    // 25 ohm and then √(25·50).
    const MatchRequest rq = request({100, 0}, 50);
    const MatchResult result = matchNetworks(rq);
    expectAllLand(rq, result);
    const auto found = solutionsOf(result, MatchTopology::quarterWave);
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found[0].elements.size(), 1u);
    EXPECT_NEAR(found[0].elements[0].ztx, std::sqrt(5000.0), 1e-9);
    ASSERT_EQ(found[1].elements.size(), 2u);
    EXPECT_NEAR(found[1].elements[1].ztx, std::sqrt(1250.0), 1e-9);
}

TEST(MatchNetworks, EveryTopologyIsListedOrSaidOnce) {
    const MatchRequest requests[] = {
        request({100, 50}, 50, 50, 3), request({25, 60}, kConjugateTarget, 50, 1),
        request({75, 0}, 50, 50, 0.1, 75), request({30, 40}, 50, 50, 2, 0, 1),  // a line of 0 ohm
    };
    for (const MatchRequest& rq : requests) {
        const MatchResult result = matchNetworks(rq);
        expectAllLand(rq, result);
        std::size_t last = 0;
        for (const MatchSolution& s : result.solutions) {
            const auto at = static_cast<std::size_t>(
                std::find(kMatchTopologies.begin(), kMatchTopologies.end(), s.topology) -
                kMatchTopologies.begin());
            EXPECT_GE(at, last) << "listed out of order";
            last = at;
            for (const Element& e : s.elements) {
                EXPECT_GT(e.value, 0);
                EXPECT_EQ(e.attenuation, 0);
                EXPECT_TRUE(std::isfinite(e.value) && std::isfinite(e.ztx));
            }
        }
        for (const MatchTopology t : kMatchTopologies) {
            const bool listed = !solutionsOf(result, t).empty();
            EXPECT_NE(listed, gapOf(result, t).has_value()) << matchTopologyLabel(t);
        }
        for (const MatchGap& g : result.gaps)
            EXPECT_EQ(matchReasonText(g.reason).rfind("No solution", 0), 0u);
    }
    EXPECT_EQ(gapOf(matchNetworks(requests[1]), MatchTopology::quarterWave), MatchReason::targetNotReal);
    const MatchResult noLine = matchNetworks(requests[3]);
    for (const MatchTopology t :
         {MatchTopology::stubOpen, MatchTopology::stubShort, MatchTopology::quarterWave})
        EXPECT_EQ(gapOf(noLine, t), MatchReason::lineInvalid);
}

TEST(MatchNetworks, RefusesWhatNothingLosslessMatches) {
    const struct {
        const char* name;
        MatchRequest rq;
        MatchReason reason;
    } cases[] = {
        {"reactiveLoad", request({0, 30}, 50), MatchReason::loadReactive},
        {"loadOnTheRim", request({1e-12, -20}, 50), MatchReason::loadReactive},
        {"openLoad", request({1e23, 0}, 50), MatchReason::loadReactive},
        {"negativeLoad", request({-5, 10}, 50), MatchReason::loadNegative},
        {"reactiveTarget", request({30, 10}, {0, -40}), MatchReason::targetReactive},
        {"negativeTarget", request({30, 10}, {-20, 0}), MatchReason::targetNegative},
        {"alreadyMatched", request({50, 0}, 50), MatchReason::alreadyMatched},
        {"alreadyOnTarget", request(kConjugateTarget, kConjugateTarget), MatchReason::alreadyMatched},
        {"z0Zero", request({30, 10}, 50, 0), MatchReason::invalidInput},
        {"loadNotANumber", request({std::nan(""), 10}, 50), MatchReason::invalidInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchResult result = matchNetworks(c.rq);
        EXPECT_EQ(result.refused, c.reason);
        EXPECT_TRUE(result.solutions.empty());
        EXPECT_FALSE(matchReasonText(c.reason).empty());
        EXPECT_EQ(minimumLoadedQ(c.rq), 0);
    }
}

}  // namespace
}  // namespace vdx
