/*
 * Folds a ladder's element matrices into one chain matrix, then converts that matrix to
 * S-parameters.
 */
#include "rf/scattering.h"

namespace vdx {

ChainMatrix ladderChainMatrix(std::span<const Element> elements, const ElementContext& ctx) {
    ChainMatrix m;
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
        m = m * elementChainMatrix(*e, ctx, e->quality);
    return m;
}

SParameters scatteringParameters(const ChainMatrix& m, double z0Ohm) {
    // With B and C scaled by z0Ohm all terms are dimensionless: the identity gives den = 2, S11 =
    // 0, S21 = 1.
    const std::complex<double> b = m.b / z0Ohm, c = m.c * z0Ohm;
    const std::complex<double> den = m.a + b + c + m.d;
    return {(m.a + b - c - m.d) / den, 2.0 * (m.a * m.d - m.b * m.c) / den, 2.0 / den,
            (-m.a + b - c + m.d) / den};
}

}  // namespace vdx
