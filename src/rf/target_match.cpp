#include "rf/target_match.h"

#include <cmath>
#include <complex>

#include "text/exact_number.h"

namespace vdx {

Gamma mismatchAgainst(Gamma g, double z0Ohm, Impedance target) {
    // With Z = Z0 (1 + Γ) / (1 − Γ), both terms multiplied by (1 − Γ): no division by 1 − Γ, so
    // the open circuit needs no case of its own.
    const std::complex<double> gamma(g.re, g.im), zt(target.r, target.x);
    const std::complex<double> up = z0Ohm * (1.0 + gamma), down = 1.0 - gamma;
    const std::complex<double> t = (up - std::conj(zt) * down) / (up + zt * down);
    return {t.real(), t.imag()};
}

bool usableTarget(Impedance target) {
    return std::isfinite(target.r) && std::isfinite(target.x) && target.r > 0;
}

std::string targetText(Impedance target) {
    std::string text;
    appendShortest(text, target.r);
    text += target.x < 0 ? "-j" : "+j";
    appendShortest(text, std::fabs(target.x));
    return text;
}

}  // namespace vdx
