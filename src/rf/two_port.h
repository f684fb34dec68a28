#pragma once
// Chain (ABCD) matrices of the ladder's elements, and the power a ladder burns. Port 1 is the node after
// an element (towards the generator), port 2 the node before it (towards the load):
//   V1 = A·V2 + B·I2,   I1 = C·V2 + D·I2,
// V in volt, I in ampere into port 1 and out of port 2, B in ohm, C in siemens. The matrix of a ladder
// from a node down to the load is the product of its elements' matrices, the node's element first.
// Every matrix built here is reciprocal (AD - BC = 1). Pure functions.
#include <complex>
#include <optional>
#include <span>

#include "rf/conversions.h"
#include "rf/element.h"
#include "rf/elements.h"

namespace vdx {

struct ChainMatrix {
    std::complex<double> a{1}, b{0}, c{0}, d{1};
};

// near * far: the two-port `near` (port 2) driving the two-port `far`.
ChainMatrix operator*(const ChainMatrix& near, const ChainMatrix& far);

ChainMatrix seriesImpedanceMatrix(std::complex<double> zOhm);
ChainMatrix shuntAdmittanceMatrix(std::complex<double> ySiemens);
// A line of characteristic impedance Zt (real, not 0) and propagation γℓ = αℓ + jβℓ (nepers, radians).
ChainMatrix lineMatrix(std::complex<double> gammaLength, double ztOhm);
// An ideal transformer of turns ratio N: the load's impedance times N² at port 1.
ChainMatrix transformerMatrix(double turnsRatio);

// An element at its full value, computed as rf/elements does (the same procedure for the same codes, the
// line's length over its speed factor, α from dB/m, β from c and f0, π of rf/numbers), so that it gives
// the input impedance elementOutput gives. unloadedQ is the Q of an L or C (rf/lossy; 0 = ideal) and is
// ignored for the other kinds. An element without a transform is the identity. A singular element (a
// series C of 0, a parallel L of 0, a shorted parallel stub without loss of a quarter wave, ...) has
// entries that are not finite.
ChainMatrix elementChainMatrix(const Element& e, const ElementContext& ctx, double unloadedQ = 0);

// Γ at port 1 when port 2 ends in a load of Γ, both normalised to z0Ohm. The open and the short load
// need no special case; for an input of infinite Γ (Zin = -Z0) or a non-finite matrix the result is not
// finite, which callers must test.
Gamma inputGamma(const ChainMatrix& m, Gamma load, double z0Ohm);

// The dissipative loss of a ladder between a node and the load: the power entering the node over the
// power reaching the load, in dB. `ladder` holds the elements' matrices in ladder order, the one next to
// the load first; `load` is the start point's Γ, normalised to z0Ohm. An element whose A and D are real
// and B and C imaginary (a reactance, a susceptance, a line without loss, the transformer) burns nothing
// and passes the power on unchanged, so a ladder of such elements gives exactly 0, whatever the load.
// With loss in it, no value when no power reaches the load (|Γ| ≥ 1: a reactive, open, shorted or
// active load) or the ratio is not a positive finite number (power burnt before a singular element
// that lets none through, an overflow).
std::optional<double> dissipatedLossDb(std::span<const ChainMatrix> ladder, Gamma load, double z0Ohm);

// 10 log10(1 - |Γ|²), the share of the available power a load of Γ takes, in dB: 0 for a match and
// negative otherwise; no value for |Γ| ≥ 1 or a Γ that is not finite.
std::optional<double> mismatchLossDb(Gamma g);

}  // namespace vdx
