#include "rf/two_port.h"

#include <cmath>

#include "rf/lossy.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

// Voltage and current at a port.
struct Port {
    Complex v, i;
};

// The load end of a ladder: V / I = Z0 (1 + Γ) / (1 - Γ), finite also for the open and the short.
Port loadPort(Gamma load, double z0Ohm) {
    const Complex g{load.re, load.im};
    return {z0Ohm * (1.0 + g), 1.0 - g};
}

Port drive(const ChainMatrix& m, const Port& p) {
    return {m.a * p.v + m.b * p.i, m.c * p.v + m.d * p.i};
}

// The real power into a port, up to a constant factor: only ratios are taken.
double power(const Port& p) {
    return (p.v * std::conj(p.i)).real();
}

// A, D real and B, C imaginary: with AD - BC = 1 the power out equals the power in, exactly.
bool burnsNothing(const ChainMatrix& m) {
    return m.a.imag() == 0 && m.d.imag() == 0 && m.b.real() == 0 && m.c.real() == 0;
}

Complex impedanceOf(const PreparedElement& pe, double unloadedQ) {
    switch (pe.lumpedKind) {
        case LumpedKind::impedance:
            return {pe.value, pe.ztx};
        case LumpedKind::inductor: {
            const Impedance z = lossyInductorImpedance(pe.value, pe.freqMhz, unloadedQ);
            return {z.r, z.x};
        }
        case LumpedKind::capacitor: {
            const Impedance z = lossyCapacitorImpedance(pe.value, pe.freqMhz, unloadedQ);
            return {z.r, z.x};
        }
        case LumpedKind::nothing:
            break;
    }
    return 0;
}

// 1 / (R + jX) of an L or C, whose R / X is ±1/Q: (t - j) / (X (1 + t²)) with t = R / X. An open part
// (C = 0, X infinite) adds nothing, as rf/elements has it; L = 0 (X = 0, a short) has no finite one.
Complex partAdmittance(Complex z) {
    if (std::isinf(z.imag())) return 0;
    const double t = z.real() / z.imag();
    const double s = 1 / (z.imag() * (1 + t * t));
    return {t * s, -s};
}

Complex admittanceOf(const PreparedElement& pe, double unloadedQ) {
    // The parallel Z keeps the stand-ins of rf/elements for a missing conductance or susceptance.
    if (pe.lumpedKind == LumpedKind::impedance) return {pe.parallelG, pe.parallelB};
    if (pe.lumpedKind == LumpedKind::nothing) return 0;
    return partAdmittance(impedanceOf(pe, unloadedQ));
}

// A stub is a series impedance or a parallel admittance: Zt coth γℓ with its far end open, Zt tanh γℓ
// shorted.
ChainMatrix lineElementMatrix(const PreparedElement& pe) {
    const double lengthM = pe.value / pe.speedFactor;
    const Complex gammaLength{pe.alphaNpPerM * lengthM, pe.betaRadPerM * lengthM};
    const Complex t = std::tanh(gammaLength);
    switch (pe.lineConnection) {
        case LineConnection::cascade:
            break;
        case LineConnection::seriesOpenStub:
            return seriesImpedanceMatrix(pe.ztx / t);
        case LineConnection::seriesShortStub:
            return seriesImpedanceMatrix(pe.ztx * t);
        case LineConnection::parallelOpenStub:
            return shuntAdmittanceMatrix(t / pe.ztx);
        case LineConnection::parallelShortStub:
            return shuntAdmittanceMatrix(1.0 / (pe.ztx * t));
    }
    return lineMatrix(gammaLength, pe.ztx);
}

}  // namespace

ChainMatrix operator*(const ChainMatrix& x, const ChainMatrix& y) {
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}

ChainMatrix seriesImpedanceMatrix(std::complex<double> zOhm) {
    return {1, zOhm, 0, 1};
}

ChainMatrix shuntAdmittanceMatrix(std::complex<double> ySiemens) {
    return {1, 0, ySiemens, 1};
}

ChainMatrix lineMatrix(std::complex<double> gammaLength, double ztOhm) {
    const Complex ch = std::cosh(gammaLength), sh = std::sinh(gammaLength);
    return {ch, ztOhm * sh, sh / ztOhm, ch};
}

ChainMatrix transformerMatrix(double turnsRatio) {
    return {turnsRatio, 0, 0, 1 / turnsRatio};
}

ChainMatrix elementChainMatrix(const Element& e, const ElementContext& ctx, double unloadedQ) {
    const PreparedElement pe = prepareElement(e, ctx);
    switch (pe.procedure) {
        case ElementProcedure::series:
            return seriesImpedanceMatrix(impedanceOf(pe, unloadedQ));
        case ElementProcedure::parallel:
            return shuntAdmittanceMatrix(admittanceOf(pe, unloadedQ));
        case ElementProcedure::line:
            return lineElementMatrix(pe);
        case ElementProcedure::transformer:
            return transformerMatrix(pe.value);
        case ElementProcedure::none:
            break;
    }
    return {};
}

Gamma inputGamma(const ChainMatrix& m, Gamma load, double z0Ohm) {
    const Port p = drive(m, loadPort(load, z0Ohm));
    const Complex g = (p.v - z0Ohm * p.i) / (p.v + z0Ohm * p.i);
    return {g.real(), g.imag()};
}

std::optional<double> dissipatedLossDb(std::span<const ChainMatrix> ladder, Gamma load, double z0Ohm) {
    Port p = loadPort(load, z0Ohm);
    const double loadPower = power(p);
    double nodePower = loadPower;
    bool lossy = false;
    for (const ChainMatrix& m : ladder) {
        p = drive(m, p);
        if (burnsNothing(m)) continue;
        nodePower = power(p);
        lossy = true;
    }
    if (!lossy) return 0.0;
    const double ratio = nodePower / loadPower;
    if (!(loadPower > 0) || !(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
    return 10 * std::log10(ratio);
}

std::optional<double> mismatchLossDb(Gamma g) {
    const double m = g.re * g.re + g.im * g.im;
    if (!(m < 1)) return std::nullopt;
    if (m == 0) return 0.0;
    return 10 * std::log1p(-m) / std::log(10.0);
}

}  // namespace vdx
