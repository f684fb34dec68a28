#pragma once
// The ladder as one two-port and its scattering parameters. Port 1 is the output (the generator side,
// the node after the last element), port 2 the start's side (the node before element 1). Pure functions.
#include <complex>
#include <span>

#include "rf/two_port.h"

namespace vdx {

// The chain matrix from port 1 down to port 2: the elements' matrices at their full values, the last
// element's first. unloadedQ of each L or C is its `quality` (0 = ideal).
ChainMatrix ladderChainMatrix(std::span<const Element> elements, const ElementContext& ctx);

struct SParameters {
    std::complex<double> s11, s12, s21, s22;
};

// S of a two-port with both ports referred to the real z0Ohm. A matrix that is not finite, or one whose
// ports see each other as an exact -z0 (no finite S), gives entries that are not finite: callers test.
SParameters scatteringParameters(const ChainMatrix& m, double z0Ohm);

}  // namespace vdx
