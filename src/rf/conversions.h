#pragma once
// The mapping between the reflection coefficient and impedance or admittance. Pure functions; Γ is
// normalised to the reference impedance.

namespace vdx {

struct Gamma {
    double re = 0, im = 0;
};

struct Impedance {
    double r = 0, x = 0;  // ohm
};

// R and X in ohm. The open circuit Γ = +1 (and any Γ whose distance from +1 squares to 0) gives
// R = 1e23, X = 0. Finite for every finite Γ: very large Γ is computed in scaled form (z tends to -1),
// and a result beyond the double range (only with an absurd Z0) becomes ±1e23.
Impedance impedanceFromGamma(Gamma g, double z0Ohm);

// Γ of an impedance or an admittance. Finite for all finite inputs:
// - an impedance infinitely large against Z0 (the normalised value overflows) is the open circuit Γ = +1,
//   an admittance infinitely large the short circuit Γ = -1; Z0 = 0 (never accepted by its entry) makes
//   every non-zero impedance infinitely large and R = X = 0 the short circuit;
// - the pole z = -1 (R = -Z0, X = 0; for admittances G Z0 = -1, B = 0) has no finite Γ: it gives
//   Γ = (±1e23, 0), which no pixel shows and which converts back to z = -1. Callers that would rather
//   refuse such an entry test for it before converting.
Gamma gammaFromImpedance(double rOhm, double xOhm, double z0Ohm);
Gamma gammaFromAdmittance(double gSiemens, double bSiemens, double z0Ohm);

}  // namespace vdx
