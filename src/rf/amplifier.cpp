#include "rf/amplifier.h"

#include <cmath>

namespace vdx {
namespace {

using Complex = std::complex<double>;

Complex delta(const SParameters& s) {
    return s.s11 * s.s22 - s.s12 * s.s21;
}

// The circle where |Γ at the other port| = 1 for terminations of this port: centre conj(a - Δ conj(b))
// over (|a|² - |Δ|²), radius |S12 S21| over its magnitude (a = S11, b = S22 for the source plane).
std::optional<Circle> stabilityCircle(Complex a, Complex b, Complex d, double loop) {
    const double denominator = std::norm(a) - std::norm(d);
    if (denominator == 0 || loop == 0) return std::nullopt;
    return Circle{std::conj(a - d * std::conj(b)) / denominator, loop / std::fabs(denominator)};
}

// The gain circle of normalised gain g = G / |S21|² in the plane of port `a` (S11 for the source plane,
// S22 for the load plane): centre g conj(C) / (1 + g (|a|² - |Δ|²)) with C = a - Δ conj(b), radius
// sqrt(1 - 2K |S12 S21| g + |S12 S21|² g²) / |1 + g (|a|² - |Δ|²)|.
std::optional<Circle> gainCircle(const SParameters& s, Complex a, Complex b, double gain) {
    const double s21 = std::norm(s.s21);
    if (!(s21 > 0) || !(gain > 0)) return std::nullopt;
    const Complex d = delta(s);
    const double g = gain / s21;
    const double loop = std::abs(s.s12 * s.s21);
    const double k = stabilityOf(s).k;
    const double radicand = 1 - 2 * k * loop * g + loop * loop * g * g;
    // Unconditionally stable, the radicand turns positive again above the maximum available gain, where
    // the formula draws a circle no termination of the chart reaches.
    if (k > 1 && std::abs(d) < 1 && g * loop > k) return std::nullopt;
    const double denominator = 1 + g * (std::norm(a) - std::norm(d));
    if (!(radicand >= 0) || denominator == 0) return std::nullopt;
    const Complex c = a - d * std::conj(b);
    return Circle{g * std::conj(c) / denominator, std::sqrt(radicand) / std::fabs(denominator)};
}

// One side of the simultaneous match: (B ∓ sqrt(B² - 4|C|²)) / (2C), the sign that keeps |Γ| < 1
// (minus for B > 0).
std::optional<Complex> matchRoot(double b, Complex c) {
    const double radicand = b * b - 4 * std::norm(c);
    if (!(radicand >= 0) || std::norm(c) == 0) return std::nullopt;
    const double root = std::sqrt(radicand);
    return (b > 0 ? b - root : b + root) / (2.0 * c);
}

}  // namespace

Stability stabilityOf(const SParameters& s) {
    const Complex d = delta(s);
    const double loop = std::abs(s.s12 * s.s21);
    Stability st;
    st.deltaMagnitude = std::abs(d);
    st.k = (1 - std::norm(s.s11) - std::norm(s.s22) + std::norm(d)) / (2 * loop);
    st.mu = (1 - std::norm(s.s11)) / (std::abs(s.s22 - d * std::conj(s.s11)) + loop);
    st.unconditional = st.k > 1 && st.deltaMagnitude < 1;
    st.source = stabilityCircle(s.s11, s.s22, d, loop);
    st.load = stabilityCircle(s.s22, s.s11, d, loop);
    st.sourceCentreStable = std::abs(s.s22) < 1;
    st.loadCentreStable = std::abs(s.s11) < 1;
    return st;
}

std::optional<MaximumGain> maximumGainOf(const SParameters& s) {
    if (std::abs(s.s12) == 0) return std::nullopt;
    const double msg = std::abs(s.s21) / std::abs(s.s12);
    const Stability st = stabilityOf(s);
    if (!st.unconditional) return MaximumGain{msg, false};
    return MaximumGain{msg * (st.k - std::sqrt(st.k * st.k - 1)), true};
}

std::optional<ConjugateMatch> conjugateMatchOf(const SParameters& s) {
    if (!stabilityOf(s).unconditional) return std::nullopt;
    const Complex d = delta(s);
    const double b1 = 1 + std::norm(s.s11) - std::norm(s.s22) - std::norm(d);
    const double b2 = 1 + std::norm(s.s22) - std::norm(s.s11) - std::norm(d);
    const std::optional<Complex> source = matchRoot(b1, s.s11 - d * std::conj(s.s22));
    const std::optional<Complex> load = matchRoot(b2, s.s22 - d * std::conj(s.s11));
    if (!source || !load) return std::nullopt;
    return ConjugateMatch{*source, *load};
}

std::optional<Circle> availableGainCircle(const SParameters& s, double gain) {
    return gainCircle(s, s.s11, s.s22, gain);
}

std::optional<Circle> operatingGainCircle(const SParameters& s, double gain) {
    return gainCircle(s, s.s22, s.s11, gain);
}

std::optional<Circle> noiseCircle(double fMin, Complex gammaOpt, double rn, double f) {
    if (!(rn > 0) || !(f >= fMin)) return std::nullopt;
    const double n = (f - fMin) / (4 * rn) * std::norm(1.0 + gammaOpt);
    const double radicand = n * (n + 1 - std::norm(gammaOpt));
    if (!(radicand >= 0)) return std::nullopt;
    return Circle{gammaOpt / (n + 1), std::sqrt(radicand) / (n + 1)};
}

std::optional<NoiseParameters> placedNoiseAt(const Element& e, const ElementContext& ctx) {
    if (e.kind != kKindBlock || !e.block || e.connection == kConnectionReversed) return std::nullopt;
    const std::optional<NoisePoint> n = noiseAt(*e.block, ctx.freqMhz);
    if (!n) return std::nullopt;
    return NoiseParameters{n->nfMinDb, renormalisedGamma(n->gammaOpt, e.block->referenceOhm, ctx.z0Ohm),
                           n->rnOhm / ctx.z0Ohm};
}

AmplifierCircles amplifierCircles(const SParameters& s, const std::optional<NoiseParameters>& noise,
                                  const std::optional<std::vector<double>>& gainsDb,
                                  const std::optional<std::vector<double>>& noiseFiguresDb) {
    AmplifierCircles c;
    c.stability = stabilityOf(s);
    c.maximumGain = maximumGainOf(s);
    c.match = conjugateMatchOf(s);
    std::vector<double> gains;
    if (gainsDb) {
        gains = *gainsDb;
    } else if (c.maximumGain && c.maximumGain->gain > 0) {
        for (const double step : kDefaultGainStepsDb)
            gains.push_back(powerRatioToDecibels(c.maximumGain->gain) - step);
    }
    for (const double db : gains) {
        c.available.push_back({db, availableGainCircle(s, decibelsToPowerRatio(db))});
        c.operating.push_back({db, operatingGainCircle(s, decibelsToPowerRatio(db))});
    }
    if (!noise) return c;
    c.gammaOpt = noise->gammaOpt;
    std::vector<double> figures;
    if (noiseFiguresDb) {
        figures = *noiseFiguresDb;
    } else {
        for (const double step : kDefaultNoiseStepsDb) figures.push_back(noise->nfMinDb + step);
    }
    for (const double db : figures)
        c.noise.push_back({db, noiseCircle(decibelsToPowerRatio(noise->nfMinDb), noise->gammaOpt, noise->rn,
                                           decibelsToPowerRatio(db))});
    return c;
}

double decibelsToPowerRatio(double db) {
    return std::pow(10.0, db / 10);
}

double powerRatioToDecibels(double ratio) {
    return 10 * std::log10(ratio);
}

}  // namespace vdx
