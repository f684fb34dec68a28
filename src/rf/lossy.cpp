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
    const double q2 = q * q;
    return {std::fabs(idealSusceptance) * q / (q2 + 1), idealSusceptance * (q2 / (q2 + 1))};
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
