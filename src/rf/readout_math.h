#pragma once
// The numbers of the readout panel: everything derived from one reflection coefficient, and the values
// its rows print. Pure functions; printing is the caller's.

#include <string_view>

#include "rf/conversions.h"

namespace vdx {

// All quantities of one point. Units: r, x, absZ, rp, xp in ohm; g, b in siemens; phiDeg in degrees;
// ls, lp in µH; cs, cp in pF. Every field is finite for every finite Γ (the fixed values that stand in
// for infinite or undefined results are listed at computeReadout).
struct Readout {
    double r = 0, x = 0, absZ = 0, g = 0, b = 0, q = 0, absGamma = 0, phiDeg = 0, swr = 0, rp = 0, xp = 0,
           ls = 0, lp = 0, cs = 0, cp = 0;
    Gamma gamma;  // the point the record was computed for
};

// The readout of Γ with reference impedance z0Ohm at working frequency freqMhz.
// Fixed values: Γ = +1 gives R = 1e23, X = 0; |Z| = 0 gives G = B = 9.99999e-24; G = 0 (a purely
// reactive point) gives Q = Rp = 9.99999e+24; B = 0 gives Xp = 9.99999e+24; |Γ| = 1 gives SWR =
// 9.99999e+24; X = 0 gives Cs = 9.9999999e+22 and Xp = 0 gives Cp = 9.9999999e+22. Results beyond the
// double range keep their sign with the fixed value of their kind (R, X, |Z|, Ls, Lp: 1e23; Q, |Γ|, Rp,
// Xp: 9.99999e+24; Cs, Cp: 9.9999999e+22).
Readout computeReadout(Gamma g, double z0Ohm, double freqMhz);

// The impedance rows as printed: G' = 1/Rp and B' = -1/Xp (G' = 1e23 when R = X = 0; magnitudes below
// 1e-18 shown as 0), the other values as computed. Nothing is scaled for display: the templates round.
struct ReadoutDisplay {
    double gPrime = 0, bPrime = 0, r = 0, x = 0, q = 0, absZ = 0, swr = 0, lp = 0, cp = 0, ls = 0, cs = 0;
};
ReadoutDisplay displayValues(const Readout& rd);

// The reflection rows as printed: the value in dB (20 log10 |Γ|, -1e23 for |Γ| = 0), |Γ|, φ and Γ.
struct ReflectionDisplay {
    double db = 0, absGamma = 0, phiDeg = 0, re = 0, im = 0;
};
ReflectionDisplay reflectionValues(const Readout& rd);

// The φ to print in an angle template, so the display stays in 0 <= φ < 360: a phase just below 360 that the
// template's places round up to "360" is shown as 0. The record keeps its φ.
double shownPhase(std::string_view tmpl, double phiDeg);

}  // namespace vdx
