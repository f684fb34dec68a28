#include "rf/elements.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "rf/element_kinds.h"
#include "rf/lossy.h"
#include "rf/numbers.h"

namespace vdx {
namespace {

// Stand-in for the missing conductance or susceptance of a parallel Z with R = 0 or X = 0.
constexpr double kMissingPart = 1e-35;
constexpr double kNepersToDecibels = 8.68589;
constexpr double kLineCodeLast = kLineCascade + 4;  // "4", the parallel short stub
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// Each procedure runs in plain arithmetic first: the formulas as written, at today's cost. A singular
// element (or an open or short at its input) makes that result NaN, never a finite wrong value: 0/0 at
// the open Γ = +1 or at z = 0, inf/inf where a term is infinite or a square overflows. Only then is it
// run again with Limits, whose conversions take the limits instead: the open is an infinite z, zero and
// infinity are each other's reciprocal, and an infinite or overflowing z or y goes to the rim through
// the checked conversion of the chart. For every other input both give the same bits.
enum class Arithmetic { plain, limits };
using enum Arithmetic;

// The four conversions, written out once. Their terms are evaluated in the order the formulas give,
// so results round the same way at every call site.
template <Arithmetic A>
Normalised impedanceFromGammaNormalised(Gamma g) {
    const double d = g.im * g.im + (1 - g.re) * (1 - g.re);
    if constexpr (A == limits)
        if (d == 0) return {kInfinity, 0};
    return {(1 - g.re * g.re - g.im * g.im) / d, 2 * g.im / d};
}

Normalised reciprocalOfExtreme(Normalised z) {
    const double s = std::max(std::fabs(z.re), std::fabs(z.im));
    if (s == 0) return {kInfinity, 0};
    if (std::isinf(s)) return {0, 0};
    // The squares overflow or underflow: the same quotient with both parts divided by s first.
    const double a = z.re / s, b = z.im / s;
    const double n = (a * a + b * b) * s;
    return {a / n, -b / n};
}

// z -> y; the same formula turns y back into z.
template <Arithmetic A>
Normalised reciprocal(Normalised z) {
    const double m = z.im * z.im + z.re * z.re;
    if constexpr (A == limits)
        if (!(m > 0 && m <= kLargest)) return reciprocalOfExtreme(z);
    return {z.re / m, -z.im / m};
}

template <Arithmetic A>
Gamma gammaFromImpedanceNormalised(Normalised z) {
    const double e = (1 + z.re) * (1 + z.re) + z.im * z.im;
    if constexpr (A == limits)
        if (!(e > 0 && e <= kLargest)) return gammaFromImpedance(z.re, z.im, 1);
    return {(z.im * z.im + z.re * z.re - 1) / e, 2 * z.im / e};
}

template <Arithmetic A>
Gamma gammaFromAdmittanceNormalised(Normalised y) {
    const double e = (1 + y.re) * (1 + y.re) + y.im * y.im;
    if constexpr (A == limits)
        if (!(e > 0 && e <= kLargest)) return gammaFromAdmittance(y.re, y.im, 1);
    return {-(y.im * y.im + y.re * y.re - 1) / e, -2 * y.im / e};
}

ElementProcedure procedureOf(const Element& e) {
    const ElementKind* kind = elementKindOfCode(e.kind);
    ElementProcedure p = ElementProcedure::none;
    if (e.connection == kConnectionSeries) p = ElementProcedure::series;
    if (e.connection == kConnectionParallel) p = ElementProcedure::parallel;
    if (kind != nullptr && kind->formula == KindFormula::line) p = ElementProcedure::line;
    if (kind != nullptr && kind->formula == KindFormula::transformer) p = ElementProcedure::transformer;
    if (e.kind == kKindBlock) p = ElementProcedure::block;
    return p;
}

// What a series or parallel element of the kind adds; a kind code no row has adds nothing.
LumpedKind lumpedKindOf(double code) {
    const ElementKind* kind = elementKindOfCode(code);
    if (kind == nullptr) return LumpedKind::nothing;
    switch (kind->formula) {
        case KindFormula::impedance:
            return LumpedKind::impedance;
        case KindFormula::inductor:
            return LumpedKind::inductor;
        case KindFormula::capacitor:
            return LumpedKind::capacitor;
        case KindFormula::line:
        case KindFormula::transformer:
            break;
    }
    return LumpedKind::nothing;
}

LineConnection lineConnectionOf(double connection) {
    // Codes "0".."4" in the order of the enumeration; anything else (NaN too) is a cascade.
    if (!(connection >= kLineCascade && connection <= kLineCodeLast) || connection != std::floor(connection))
        return LineConnection::cascade;
    return static_cast<LineConnection>(static_cast<int>(connection - kLineCascade));
}

template <Arithmetic A>
Gamma seriesOutput(const PreparedElement& pe, Gamma in, double f) {
    const Normalised z = impedanceFromGammaNormalised<A>(in);
    double dr = 0, dx = 0;
    switch (pe.lumpedKind) {
        case LumpedKind::impedance:
            dr = pe.value * f / pe.z0Ohm;
            dx = pe.ztx * f / pe.z0Ohm;
            break;
        case LumpedKind::capacitor:
            dx = -f / (kPi * 2 * pe.freqMhz * pe.value * 1e-6 * pe.z0Ohm);
            break;
        case LumpedKind::inductor:
            dx = kPi * 2 * pe.freqMhz * f * pe.value / pe.z0Ohm;
            break;
        case LumpedKind::nothing:
            break;
    }
    // A lossy L or C: R = |X| / Q grows with the reactance along the arc.
    if (pe.quality > 0) dr = std::fabs(dx) / pe.quality;
    return gammaFromImpedanceNormalised<A>({z.re + dr, z.im + dx});
}

template <Arithmetic A>
Gamma parallelOutput(const PreparedElement& pe, Gamma in, double f) {
    const Normalised y = reciprocal<A>(impedanceFromGammaNormalised<A>(in));
    double dg = 0, db = 0;
    switch (pe.lumpedKind) {
        case LumpedKind::impedance:
            dg = pe.z0Ohm * f * pe.parallelG;
            db = pe.z0Ohm * f * pe.parallelB;
            break;
        case LumpedKind::capacitor:
            db = 2 * f * kPi * pe.freqMhz * pe.value * 1e-6 * pe.z0Ohm;
            break;
        case LumpedKind::inductor:
            db = -f * pe.z0Ohm / (kPi * 2 * pe.freqMhz * pe.value);
            break;
        case LumpedKind::nothing:
            break;
    }
    if (pe.quality > 0) {
        const PartAdmittance part = lossyPartAdmittance(db, pe.quality);
        dg = part.g;
        db = part.b;
    }
    return gammaFromAdmittanceNormalised<A>({y.re + dg, y.im + db});
}

// tanh(γℓ) = (sinh 2αℓ + j sin 2βℓ) / (cosh 2αℓ + cos 2βℓ), kept as the quotient (tr + j ti) / td so
// that its pole (a lossless line of an odd number of quarter waves, td = 0) needs no division. A
// denominator of 1 or more is divided out, which keeps every term bounded; a loss whose exponential
// overflows has tanh = ±1 (the line is its own impedance).
struct LineTanh {
    double tr = 0, ti = 0, td = 1;
};

LineTerms closedLineTerms(const PreparedElement& pe, double f) {
    const double lengthM = pe.value * f / pe.speedFactor;
    const double loss = 2 * pe.alphaNpPerM * lengthM;
    const double phase = 2 * pe.betaRadPerM * lengthM;
    return {std::exp(loss), std::exp(-loss), std::cos(phase), std::sin(phase), loss};
}

LineTanh lineTanh(const LineTerms& t) {
    const double h = (t.decay + t.grow) / 2 + t.cosPhase;
    if (!std::isfinite(h)) return {std::copysign(1.0, t.loss), 0, 1};
    if (h >= 1) return {(t.grow - t.decay) / (2 * h), t.sinPhase / h, 1};
    return {(t.grow - t.decay) / 2, t.sinPhase, h};
}

LineTanh lineTanh(const PreparedElement& pe, double f) {
    return lineTanh(closedLineTerms(pe, f));
}

// Γ of the impedance N / D (N = nr + j ni, D = dr + j di): (N - D) / (N + D).
Gamma gammaOfQuotient(double nr, double ni, double dr, double di) {
    double ar = nr - dr, ai = ni - di, br = nr + dr, bi = ni + di;
    double q = br * br + bi * bi;
    if (!(q > 0 && q <= kLargest)) {
        const double s = std::max({std::fabs(ar), std::fabs(ai), std::fabs(br), std::fabs(bi)});
        if (!(s > 0 && s <= kLargest)) return {1, 0};
        ar /= s, ai /= s, br /= s, bi /= s;
        q = br * br + bi * bi;
        if (q == 0) return {kHuge, 0};  // the pole z = -1, as the chart conversion has it
    }
    return {(ar * br + ai * bi) / q, (ai * br - ar * bi) / q};
}

// A cascade line on the load Γ, in homogeneous form: with zL = u / w (u = 1 + Γ, w = 1 - Γ, finite
// also at the open and the short) and t = T / td,
// Zin = zc (zL + zc t) / (zc + zL t) = N / D, N = zc (u td + zc w T), D = zc w td + u T.
Gamma cascadeOutput(const PreparedElement& pe, Gamma in, const LineTanh& t) {
    const double ur = 1 + in.re, ui = in.im, wr = 1 - in.re, wi = -in.im;
    const double wtr = wr * t.tr - wi * t.ti, wti = wr * t.ti + wi * t.tr;
    const double utr = ur * t.tr - ui * t.ti, uti = ur * t.ti + ui * t.tr;
    const double nr = pe.zc * (ur * t.td + pe.zc * wtr), ni = pe.zc * (ui * t.td + pe.zc * wti);
    const double dr = pe.zc * wr * t.td + utr, di = pe.zc * wi * t.td + uti;
    return gammaOfQuotient(nr, ni, dr, di);
}

// A stub's impedance in Z0 units: zc coth γℓ with an open far end, zc tanh γℓ with a shorted one.
// At a pole the stub is an infinite impedance.
template <Arithmetic A>
Normalised stubImpedance(const PreparedElement& pe, const LineTanh& t) {
    if (pe.stubOpen) {
        const Normalised c = reciprocal<A>({t.tr, t.ti});
        return {pe.zc * t.td * c.re, pe.zc * t.td * c.im};
    }
    if constexpr (A == limits)
        if (t.td == 0) return {kInfinity, 0};
    return {pe.zc * t.tr / t.td, pe.zc * t.ti / t.td};
}

template <Arithmetic A>
Gamma lineOutput(const PreparedElement& pe, Gamma in, const LineTanh& t) {
    if (pe.lineConnection == LineConnection::cascade) return cascadeOutput(pe, in, t);
    const Normalised stub = stubImpedance<A>(pe, t);
    const Normalised z = impedanceFromGammaNormalised<A>(in);
    if (pe.lineConnection == LineConnection::seriesOpenStub ||
        pe.lineConnection == LineConnection::seriesShortStub)
        return gammaFromImpedanceNormalised<A>({z.re + stub.re, z.im + stub.im});
    const Normalised y = reciprocal<A>(z);
    const Normalised ys = reciprocal<A>(stub);
    return gammaFromImpedanceNormalised<A>(reciprocal<A>({y.re + ys.re, y.im + ys.im}));
}

template <Arithmetic A>
Gamma transformerOutput(const PreparedElement& pe, Gamma in, double f) {
    const Normalised z = impedanceFromGammaNormalised<A>(in);
    const double m = (pe.value * pe.value - 1) * f + 1;
    return gammaFromImpedanceNormalised<A>({m * z.re, m * z.im});
}

// Γ at port 1 with port 2 ending in the load Γ: S11 + S12 S21 Γ / (1 - S22 Γ).
Gamma blockOutput(const PreparedElement& pe, Gamma in, double share) {
    if (!pe.blockS) return {std::nan(""), std::nan("")};
    const SParameters& s = *pe.blockS;
    const std::complex<double> load{in.re, in.im};
    const std::complex<double> out = s.s11 + s.s12 * s.s21 * load / (1.0 - s.s22 * load);
    if (share == 1) return {out.real(), out.imag()};
    return {in.re + share * (out.real() - in.re), in.im + share * (out.imag() - in.im)};
}

template <Arithmetic A>
Gamma procedureOutput(const PreparedElement& pe, Gamma in, double share) {
    switch (pe.procedure) {
        case ElementProcedure::series:
            return seriesOutput<A>(pe, in, share);
        case ElementProcedure::parallel:
            return parallelOutput<A>(pe, in, share);
        case ElementProcedure::line:
            return lineOutput<A>(pe, in, lineTanh(pe, share));
        case ElementProcedure::transformer:
            return transformerOutput<A>(pe, in, share);
        case ElementProcedure::block:
            return blockOutput(pe, in, share);
        case ElementProcedure::none:
            break;
    }
    return in;
}

// Out of line, so that the plain path of every point keeps its lean call.
[[gnu::noinline]] Gamma outputAtLimits(const PreparedElement& pe, Gamma in, double share) {
    // A node that is no number (after a block outside its data) stays none through what follows.
    if (std::isnan(in.re) || std::isnan(in.im)) return {std::nan(""), std::nan("")};
    return procedureOutput<limits>(pe, in, share);
}

}  // namespace

PreparedElement prepareElementKind(const Element& e, const ElementContext& ctx) {
    PreparedElement pe;
    pe.procedure = procedureOf(e);
    pe.lumpedKind = lumpedKindOf(e.kind);
    pe.z0Ohm = ctx.z0Ohm;
    pe.freqMhz = ctx.freqMhz;
    if (pe.lumpedKind == LumpedKind::inductor || pe.lumpedKind == LumpedKind::capacitor)
        pe.quality = usableQuality(e.quality);
    if (pe.procedure == ElementProcedure::block) pe.blockS = placedBlockAt(e, ctx);
    if (pe.procedure == ElementProcedure::line) {
        pe.lineConnection = lineConnectionOf(e.connection);
        pe.lambdaM = ctx.lightSpeed / ctx.freqMhz;
        pe.betaRadPerM = kPi * 2 / pe.lambdaM;
        pe.alphaNpPerM = e.attenuation / kNepersToDecibels;
        pe.speedFactor = e.speedFactor;
        pe.stubOpen = pe.lineConnection == LineConnection::seriesOpenStub ||
                      pe.lineConnection == LineConnection::parallelOpenStub;
        // The editor refuses this; from a file such a line has no transform, like a Z, L or C
        // without a connection.
        if (!(e.speedFactor > 0)) pe.procedure = ElementProcedure::none;
    }
    return pe;
}

void setPreparedValues(PreparedElement& pe, double value, double ztx) {
    pe.value = value;
    pe.ztx = ztx;

    if (pe.procedure == ElementProcedure::parallel && pe.lumpedKind == LumpedKind::impedance) {
        const double r = value, x = ztx;
        const double s = r * r + x * x;
        pe.parallelG = r != 0 ? r / s : kMissingPart;
        pe.parallelB = x != 0 ? -x / s : kMissingPart;
        // A Z of 0 + j0 in parallel is a short circuit, not a tiny admittance.
        if (r == 0 && x == 0) {
            pe.parallelG = kInfinity;
            pe.parallelB = 0;
        }
    }

    if (pe.procedure == ElementProcedure::line) {
        pe.zc = ztx / pe.z0Ohm;
        // As a speed factor of 0 or less: no line, no transform.
        if (ztx == 0) pe.procedure = ElementProcedure::none;
    }
}

PreparedElement prepareElement(const Element& e, const ElementContext& ctx) {
    PreparedElement pe = prepareElementKind(e, ctx);
    setPreparedValues(pe, e.value, e.ztx);
    return pe;
}

std::optional<SParameters> placedBlockAt(const Element& e, const ElementContext& ctx) {
    if (e.kind != kKindBlock || !e.block) return std::nullopt;
    const std::optional<SParameters> s = blockAt(*e.block, ctx.freqMhz);
    if (!s) return std::nullopt;
    const SParameters toZ0 = renormalised(*s, e.block->referenceOhm, ctx.z0Ohm);
    return e.connection == kConnectionReversed ? flipped(toZ0) : toZ0;
}

namespace {
bool isFinite(Gamma g) {
    return std::isfinite(g.re + g.im);
}
}  // namespace

Gamma elementOutput(const PreparedElement& pe, Gamma in, double share) {
    // Each case returns its plain result directly, which keeps Γ in registers on the way out.
    switch (pe.procedure) {
        case ElementProcedure::series:
            if (const Gamma g = seriesOutput<plain>(pe, in, share); isFinite(g)) [[likely]]
                return g;
            break;
        case ElementProcedure::parallel:
            if (const Gamma g = parallelOutput<plain>(pe, in, share); isFinite(g)) [[likely]]
                return g;
            break;
        case ElementProcedure::line:
            if (const Gamma g = lineOutput<plain>(pe, in, lineTanh(pe, share)); isFinite(g)) [[likely]]
                return g;
            break;
        case ElementProcedure::transformer:
            if (const Gamma g = transformerOutput<plain>(pe, in, share); isFinite(g)) [[likely]]
                return g;
            break;
        case ElementProcedure::block:
            return blockOutput(pe, in, share);
        case ElementProcedure::none:
            return in;
    }
    return outputAtLimits(pe, in, share);
}

Gamma ArcSteps::output(const PreparedElement& pe, Gamma in, int k, int points) {
    const double share = static_cast<double>(k) / points;
    if (pe.procedure != ElementProcedure::line) return elementOutput(pe, in, share);
    // Anchored on the closed form at the first share, every kAnchorEvery shares and the last one,
    // so the rounding carried along stays within a few units in the last place and the element's
    // output node is exactly the closed form's.
    if (k == points || k % kAnchorEvery == 1 || k != k_ + 1) {
        at_ = closedLineTerms(pe, share);
        if (k == 1) step_ = at_;
        if (k != 1 && k_ == 0) step_ = closedLineTerms(pe, 1.0 / points);
    } else {
        at_ = {at_.grow * step_.grow, at_.decay * step_.decay,
               at_.cosPhase * step_.cosPhase - at_.sinPhase * step_.sinPhase,
               at_.sinPhase * step_.cosPhase + at_.cosPhase * step_.sinPhase, at_.loss};
    }
    k_ = k;
    if (const Gamma g = lineOutput<plain>(pe, in, lineTanh(at_)); isFinite(g)) [[likely]]
        return g;
    return outputAtLimits(pe, in, share);
}

}  // namespace vdx
