#include "rf/lossy.h"

#include <cmath>

#include "rf/numbers.h"

namespace vdx {

double lossResistance(double reactanceOhm, double unloadedQ) {
    if (!(unloadedQ > 0)) return 0;
    return std::fabs(reactanceOhm) / unloadedQ;
}

double usableQuality(double unloadedQ) {
    return unloadedQ > 0 && std::isfinite(unloadedQ) ? unloadedQ : 0;
}

PartAdmittance lossyPartAdmittance(double idealSusceptance, double unloadedQ) {
    const double q = usableQuality(unloadedQ);
    if (q == 0) return {0, idealSusceptance};
    // In R / |X| = 1/Q, which stays finite for the largest Q; a Q so small that its square overflows is
    // a resistance so large that the part passes nothing.
    const double t = 1 / q, d = 1 + t * t;
    if (!std::isfinite(d)) return {0, 0};
    return {std::fabs(idealSusceptance) * t / d, idealSusceptance / d};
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
