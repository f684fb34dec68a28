/*
 * Both impedance functions compute a signed reactance in ohm, then take its loss from
 * lossResistance as the real part.
 */
#include "rf/lossy.h"

#include <cmath>

#include "rf/numbers.h"

namespace vdx {

double lossResistance(double reactanceOhm, double unloadedQ) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(unloadedQ > 0)) return 0;
    return std::fabs(reactanceOhm) / unloadedQ;
}

Impedance lossyInductorImpedance(double inductanceUh, double freqMhz, double unloadedQ) {
    const double x = kTwoPi * freqMhz * inductanceUh;
    return {lossResistance(x, unloadedQ), x};
}

Impedance lossyCapacitorImpedance(double capacitancePf, double freqMhz, double unloadedQ) {
    const double x = -1 / (kTwoPi * freqMhz * capacitancePf * 1e-6);
    return {lossResistance(x, unloadedQ), x};
}

}  // namespace vdx
