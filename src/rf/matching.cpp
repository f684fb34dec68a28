#include "rf/matching.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>

#include "rf/numbers.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;
using Network = std::vector<Element>;

// Below this a difference is rounding: a square under a root within it (relative) of zero is a double
// root, a reactance or an electrical length below it (in Z0 units, in radians) is no element.
constexpr double kRounding = 1e-12;
// 1 - |Γ|² at or below this is the rim: |Γ| within 1e-12 of 1, as close as the engine guards the start.
constexpr double kRimGap = 2e-12;
// Element values closer than this (relative) are the same network.
constexpr double kSameValue = 1e-9;
constexpr double kParallelOpenStub = kLineCascade + 3;   // "3"
constexpr double kParallelShortStub = kLineCascade + 4;  // "4"
constexpr double kPiRad = std::numbers::pi;              // electrical angles are true radians
constexpr std::array kRoots = {1.0, -1.0};               // the + root of each square first

// What turns the normalised reactances and the electrical lengths into the editor's units.
struct Units {
    double z0Ohm = 50;
    // 2π f0 with the program's π, as the element formulas have it: ωL in ohm for L in uH, ωC·1e-6 in
    // siemens for C in pF.
    double omega = 1;
    double metresPerRadian = 1;  // a line's physical length per radian of phase: its βℓ is the angle
    double lineOhm = 50;
    double speedFactor = 1;
};

Units unitsOf(const MatchRequest& rq) {
    const double lambdaM = rq.lightSpeed / rq.freqMhz;
    return {rq.z0Ohm, kTwoPi * rq.freqMhz, rq.speedFactor * lambdaM / kTwoPi, rq.lineOhm, rq.speedFactor};
}

// A lumped element: no line values, no loss.
Element lumped(double kind, double connection, double value) {
    return {.kind = kind, .value = value, .connection = connection};
}

// A series reactance x (Z0 units): an inductor when positive, a capacitor when negative.
void addSeries(Network& net, double x, const Units& u) {
    if (std::fabs(x) <= kRounding) return;
    const double xOhm = x * u.z0Ohm;
    if (xOhm > 0)
        net.push_back(lumped(kKindInductor, kConnectionSeries, xOhm / u.omega));
    else
        net.push_back(lumped(kKindCapacitor, kConnectionSeries, -1e6 / (u.omega * xOhm)));
}

// A shunt susceptance b (Z0 units): a capacitor when positive, an inductor when negative.
void addShunt(Network& net, double b, const Units& u) {
    if (std::fabs(b) <= kRounding) return;
    const double bSiemens = b / u.z0Ohm;
    if (bSiemens > 0)
        net.push_back(lumped(kKindCapacitor, kConnectionParallel, bSiemens * 1e6 / u.omega));
    else
        net.push_back(lumped(kKindInductor, kConnectionParallel, -1 / (u.omega * bSiemens)));
}

bool isWholeTurn(double thetaRad) {
    return thetaRad <= kRounding || thetaRad >= kPiRad - kRounding;
}

// A line of electrical length θ. A cascade line or an open stub of no length (or of half a wave)
// is no element; a shorted stub of no length is a short and stays.
void addLine(Network& net, double connection, double thetaRad, double ztOhm, const Units& u) {
    if (connection != kParallelShortStub && isWholeTurn(thetaRad)) return;
    net.push_back({.kind = kKindLine,
                   .value = thetaRad * u.metresPerRadian,
                   .connection = connection,
                   .ztx = ztOhm,
                   .speedFactor = u.speedFactor});
}

// a - b, 0 where the difference is rounding, nothing where it is negative.
std::optional<double> squareOfRoot(double a, double b) {
    const double d = a - b;
    if (std::fabs(d) <= kRounding * std::max(std::fabs(a), std::fabs(b))) return 0.0;
    if (d < 0) return std::nullopt;
    return d;
}

// Two reactive steps in Z0 units, in the order met from the load.
struct Steps {
    double first = 0, second = 0;
};

// A series reactance moves `from` along its circle of constant r to the point whose conductance is
// the target's; a shunt susceptance then adds the rest of the target's susceptance. root ±1 picks the
// crossing above or below the real axis. With admittances for impedances it is the shunt step first.
std::optional<Steps> seriesThenShunt(Complex from, Complex to, double root) {
    const double r = from.real();
    const Complex yTo = 1.0 / to;
    const std::optional<double> square = squareOfRoot(r / yTo.real(), r * r);
    if (!square) return std::nullopt;
    const double xNode = root * std::sqrt(*square);
    const Complex yNode = 1.0 / Complex(r, xNode);
    return Steps{xNode - from.imag(), yTo.imag() - yNode.imag()};
}

std::optional<Steps> shuntThenSeries(Complex from, Complex to, double root) {
    return seriesThenShunt(1.0 / from, 1.0 / to, root);
}

struct Candidates {
    MatchReason reason = MatchReason::noSolution;  // when no network is left
    std::vector<Network> networks;
};

// Both orders and both roots, each network filed by the element it starts with: on the r = 1 or g = 1
// circle a double root's step vanishes and leaves a network of the other order.
std::array<Candidates, 2> lNetworks(Complex zLoad, Complex zTarget, const Units& u) {
    std::array<Candidates, 2> byFirst;  // series first, shunt first
    for (const bool seriesFirst : {true, false}) {
        for (const double root : kRoots) {
            const std::optional<Steps> s =
                seriesFirst ? seriesThenShunt(zLoad, zTarget, root) : shuntThenSeries(zLoad, zTarget, root);
            if (!s) continue;
            Network net;
            if (seriesFirst) {
                addSeries(net, s->first, u);
                addShunt(net, s->second, u);
            } else {
                addShunt(net, s->first, u);
                addSeries(net, s->second, u);
            }
            if (net.empty()) continue;
            byFirst[net.front().connection == kConnectionSeries ? 0 : 1].networks.push_back(std::move(net));
        }
    }
    return byFirst;
}

bool qInRange(double q) {
    return q >= 0 && q <= kMaxLoadedQ;
}

// Parallel-equivalent resistance (Z0 units): the Pi's shunt ends see it.
double parallelResistance(Complex z) {
    return 1 / (1.0 / z).real();
}

// A Pi is two L networks back to back through a virtual resistance Rv below both ends' parallel
// resistances, Q = √(Rp,high / Rv - 1): shunt-first from the load to Rv, series-first from Rv to the
// target, the two series steps one element. A T is the dual: Rv above both ends' series
// resistances, Q = √(Rv / Rlow - 1), the two shunt steps one element.
Candidates virtualResistanceNetworks(Complex zLoad, Complex zTarget, double q, bool pi, const Units& u) {
    Candidates c;
    if (!qInRange(q)) {
        c.reason = MatchReason::qOutOfRange;
        return c;
    }
    c.reason = MatchReason::qBelowMinimum;
    const Complex rv = pi ? std::max(parallelResistance(zLoad), parallelResistance(zTarget)) / (q * q + 1)
                          : std::min(zLoad.real(), zTarget.real()) * (q * q + 1);
    for (const double rootA : kRoots) {
        for (const double rootB : kRoots) {
            const std::optional<Steps> a =
                pi ? shuntThenSeries(zLoad, rv, rootA) : seriesThenShunt(zLoad, rv, rootA);
            const std::optional<Steps> b =
                pi ? seriesThenShunt(rv, zTarget, rootB) : shuntThenSeries(rv, zTarget, rootB);
            if (!a || !b) continue;
            Network net;
            if (pi) {
                addShunt(net, a->first, u);
                addSeries(net, a->second + b->first, u);
                addShunt(net, b->second, u);
            } else {
                addSeries(net, a->first, u);
                addShunt(net, a->second + b->first, u);
                addSeries(net, b->second, u);
            }
            c.networks.push_back(std::move(net));
        }
    }
    return c;
}

// The load as the line sees it: Γ = ρ e^(jψ) normalised to the line's Zt, and 1 - ρ² without the
// cancellation near the rim.
struct OnLine {
    double rho = 0, psi = 0, oneMinusRho2 = 1;
};

std::optional<OnLine> onLine(Complex zLoad, double zc) {
    const Complex zl = zLoad / zc;
    const Complex g = (zl - 1.0) / (zl + 1.0);
    const OnLine o{std::abs(g), std::arg(g), 4 * zl.real() / std::norm(zl + 1.0)};
    if (!std::isfinite(o.rho + o.psi + o.oneMinusRho2)) return std::nullopt;
    return o;
}

// The electrical length θ in [0, π) at which a line turns the load's Γ (ρ e^(jψ)) into ρ e^(jβ).
double lengthTo(const OnLine& o, double beta) {
    double theta = std::fmod((o.psi - beta) / 2, kPiRad);
    if (theta < 0) theta += kPiRad;
    return theta;
}

// A point on the line: its electrical length from the load and the admittance there (line units).
struct LinePoint {
    double thetaRad = 0;
    Complex y;
};

// The points within half a wave where the admittance has conductance g, the shorter first. On the
// line's circle Re y = (1 - ρ²) / (1 + ρ² + 2ρ cos β) for Γ = ρ e^(jβ), so cos β = K below.
std::vector<LinePoint> conductancePoints(const OnLine& o, double g) {
    if (o.rho == 0) {
        if (std::fabs(g - 1) > kRounding * std::max(1.0, g)) return {};
        return {{0, 1}};
    }
    const double k = (o.oneMinusRho2 - g * (2 - o.oneMinusRho2)) / (2 * g * o.rho);
    if (!(std::fabs(k) <= 1 + kRounding)) return {};
    const double alpha = std::acos(std::clamp(k, -1.0, 1.0));
    std::vector<LinePoint> points;
    for (const double root : kRoots) {
        if (root < 0 && (alpha <= kRounding || alpha >= kPiRad - kRounding)) break;  // one tangent point
        const Complex gamma = std::polar(o.rho, root * alpha);
        points.push_back({lengthTo(o, root * alpha), (1.0 - gamma) / (1.0 + gamma)});
    }
    std::sort(points.begin(), points.end(),
              [](const LinePoint& a, const LinePoint& b) { return a.thetaRad < b.thetaRad; });
    return points;
}

// A cascade line to where the conductance is the target's, then a parallel stub of the same line for
// the rest of the susceptance: an open stub of βℓ = atan b, or a shorted one of βℓ = π/2 + atan b.
Candidates stubNetworks(Complex zLoad, Complex zTarget, bool open, const Units& u) {
    const double zc = u.lineOhm / u.z0Ohm;
    const std::optional<OnLine> o = onLine(zLoad, zc);
    const Complex yTarget = zc / zTarget;
    Candidates c;
    if (!o) return c;
    for (const LinePoint& p : conductancePoints(*o, yTarget.real())) {
        const double b = yTarget.imag() - p.y.imag();
        double stubRad = open ? std::atan(b) : kPiRad / 2 + std::atan(b);
        if (stubRad < 0) stubRad += kPiRad;
        Network net;
        addLine(net, kLineCascade, p.thetaRad, u.lineOhm, u);
        addLine(net, open ? kParallelOpenStub : kParallelShortStub, stubRad, u.lineOhm, u);
        c.networks.push_back(std::move(net));
    }
    return c;
}

// A cascade line to one of the two real points of the line's circle (Γ = ±ρ), then a λ/4 section of
// Zq = √(R Rt), which turns R into Zq² / R = Rt.
Candidates quarterWaveNetworks(Complex zLoad, Complex zTarget, const Units& u) {
    Candidates c;
    if (std::fabs(zTarget.imag()) > kRounding * std::abs(zTarget)) {
        c.reason = MatchReason::targetNotReal;
        return c;
    }
    const double zc = u.lineOhm / u.z0Ohm;
    const std::optional<OnLine> o = onLine(zLoad, zc);
    if (!o) return c;
    const double onePlusRho2 = (1 + o->rho) * (1 + o->rho);
    struct RealPoint {
        double thetaRad, r;
    };
    std::array<RealPoint, 2> points = {{
        {lengthTo(*o, 0), zc * onePlusRho2 / o->oneMinusRho2},       // the maximum, Γ = +ρ
        {lengthTo(*o, kPiRad), zc * o->oneMinusRho2 / onePlusRho2},  // the minimum, Γ = -ρ
    }};
    if (points[1].thetaRad < points[0].thetaRad) std::swap(points[0], points[1]);
    const std::size_t count = o->rho == 0 ? 1 : 2;  // a load of Zt is a real point everywhere
    for (std::size_t i = 0; i < count; ++i) {
        Network net;
        addLine(net, kLineCascade, points[i].thetaRad, u.lineOhm, u);
        const double zqOhm = std::sqrt(points[i].r * zTarget.real()) * u.z0Ohm;
        addLine(net, kLineCascade, kPiRad / 2, zqOhm, u);
        c.networks.push_back(std::move(net));
    }
    return c;
}

bool valueInRange(double v) {
    return std::isfinite(v) && std::fabs(v) >= std::numeric_limits<double>::min();
}

bool valuesInRange(const Network& net) {
    return std::all_of(net.begin(), net.end(), [](const Element& e) {
        return valueInRange(e.value) && (e.kind != kKindLine || valueInRange(e.ztx));
    });
}

bool near(double a, double b) {
    return std::fabs(a - b) <= kSameValue * std::max(std::fabs(a), std::fabs(b));
}

bool sameNetwork(const Network& a, const Network& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Element& x, const Element& y) {
        return x.kind == y.kind && x.connection == y.connection && near(x.value, y.value) &&
               near(x.ztx, y.ztx);
    });
}

// The networks of one topology in their order, without the empty ones and those an earlier solution
// from `groupStart` on already gives; a gap with the reason when none is left.
void addTopology(MatchResult& result, MatchTopology topology, Candidates c, std::size_t groupStart) {
    bool added = false, outOfRange = false;
    for (Network& net : c.networks) {
        if (net.empty()) continue;
        if (!valuesInRange(net)) {
            outOfRange = true;
            continue;
        }
        const auto first = result.solutions.begin() + static_cast<std::ptrdiff_t>(groupStart);
        if (std::any_of(first, result.solutions.end(),
                        [&](const MatchSolution& s) { return sameNetwork(s.elements, net); }))
            continue;
        result.solutions.push_back({topology, std::move(net)});
        added = true;
    }
    if (!added) result.gaps.push_back({topology, outOfRange ? MatchReason::valueOutOfRange : c.reason});
}

bool allFinite(const MatchRequest& rq) {
    return std::isfinite(rq.load.r + rq.load.x + rq.target.r + rq.target.x + rq.z0Ohm + rq.freqMhz +
                         rq.lightSpeed);
}

// An end the network can start or finish on: inside the chart, off the rim.
MatchReason endReason(Complex z, MatchReason reactive, MatchReason negative) {
    const double gap = 4 * z.real() / std::norm(1.0 + z);  // 1 - |Γ|²
    if (gap < -kRimGap) return negative;
    if (!(gap > kRimGap)) return reactive;
    return MatchReason::none;
}

MatchReason refusal(const MatchRequest& rq) {
    if (!allFinite(rq) || !(rq.z0Ohm > 0 && rq.freqMhz > 0 && rq.lightSpeed > 0))
        return MatchReason::invalidInput;
    const Complex zLoad = Complex(rq.load.r, rq.load.x) / rq.z0Ohm;
    const Complex zTarget = Complex(rq.target.r, rq.target.x) / rq.z0Ohm;
    if (const MatchReason r = endReason(zLoad, MatchReason::loadReactive, MatchReason::loadNegative);
        r != MatchReason::none)
        return r;
    if (const MatchReason r = endReason(zTarget, MatchReason::targetReactive, MatchReason::targetNegative);
        r != MatchReason::none)
        return r;
    const Complex gLoad = (zLoad - 1.0) / (zLoad + 1.0), gTarget = (zTarget - 1.0) / (zTarget + 1.0);
    if (std::abs(gLoad - gTarget) <= kRounding) return MatchReason::alreadyMatched;
    return MatchReason::none;
}

double qOfRatio(double a, double b) {
    return std::sqrt(std::max(0.0, std::max(a, b) / std::min(a, b) - 1));
}

}  // namespace

std::string_view matchTopologyLabel(MatchTopology topology) {
    switch (topology) {
        case MatchTopology::lSeriesFirst:
            return "L series-first";
        case MatchTopology::lShuntFirst:
            return "L shunt-first";
        case MatchTopology::pi:
            return "Pi";
        case MatchTopology::tee:
            return "T";
        case MatchTopology::stubOpen:
            return "stub open";
        case MatchTopology::stubShort:
            return "stub short";
        case MatchTopology::quarterWave:
            return "quarter-wave";
    }
    return "";
}

std::string_view matchReasonText(MatchReason reason) {
    switch (reason) {
        case MatchReason::none:
            return "";
        case MatchReason::noSolution:
            return "No solution";
        case MatchReason::alreadyMatched:
            return "No solution: already matched";
        case MatchReason::invalidInput:
            return "No solution: Z0, f0 and c must be above 0";
        case MatchReason::loadReactive:
            return "No solution: the load is purely reactive";
        case MatchReason::loadNegative:
            return "No solution: the load's resistance is negative";
        case MatchReason::targetReactive:
            return "No solution: the target is purely reactive";
        case MatchReason::targetNegative:
            return "No solution: the target's resistance is negative";
        case MatchReason::qOutOfRange:
            return "No solution: Q must be from 0 to 1E+06";
        case MatchReason::qBelowMinimum:
            return "No solution: Q below the minimum";
        case MatchReason::lineInvalid:
            return "No solution: line impedance and velocity factor must be above 0";
        case MatchReason::targetNotReal:
            return "No solution: the target is not real";
        case MatchReason::valueOutOfRange:
            return "No solution: values out of range";
    }
    return "";
}

MatchResult matchNetworks(const MatchRequest& rq) {
    MatchResult result;
    result.refused = refusal(rq);
    if (result.refused != MatchReason::none) return result;
    const Units u = unitsOf(rq);
    const Complex zLoad = Complex(rq.load.r, rq.load.x) / rq.z0Ohm;
    const Complex zTarget = Complex(rq.target.r, rq.target.x) / rq.z0Ohm;

    std::array<Candidates, 2> l = lNetworks(zLoad, zTarget, u);
    addTopology(result, MatchTopology::lSeriesFirst, std::move(l[0]), 0);
    addTopology(result, MatchTopology::lShuntFirst, std::move(l[1]), 0);
    std::size_t start = result.solutions.size();
    addTopology(result, MatchTopology::pi, virtualResistanceNetworks(zLoad, zTarget, rq.loadedQ, true, u),
                start);
    start = result.solutions.size();
    addTopology(result, MatchTopology::tee, virtualResistanceNetworks(zLoad, zTarget, rq.loadedQ, false, u),
                start);

    const bool lineValid = std::isfinite(rq.lineOhm + rq.speedFactor) && rq.lineOhm > 0 && rq.speedFactor > 0;
    Candidates invalid;
    invalid.reason = MatchReason::lineInvalid;
    start = result.solutions.size();
    addTopology(result, MatchTopology::stubOpen, lineValid ? stubNetworks(zLoad, zTarget, true, u) : invalid,
                start);
    start = result.solutions.size();
    addTopology(result, MatchTopology::stubShort,
                lineValid ? stubNetworks(zLoad, zTarget, false, u) : invalid, start);
    start = result.solutions.size();
    addTopology(result, MatchTopology::quarterWave,
                lineValid ? quarterWaveNetworks(zLoad, zTarget, u) : invalid, start);
    return result;
}

double minimumLoadedQ(const MatchRequest& rq) {
    if (refusal(rq) != MatchReason::none) return 0;
    const Complex zLoad(rq.load.r, rq.load.x), zTarget(rq.target.r, rq.target.x);
    return std::max(qOfRatio(parallelResistance(zLoad), parallelResistance(zTarget)),
                    qOfRatio(zLoad.real(), zTarget.real()));
}

}  // namespace vdx
