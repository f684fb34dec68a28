#pragma once
// The transform of one element: the reflection coefficient at its output for a share f of its full
// value, given the one at its input. The engine draws an element's arc by calling elementOutput for
// f = k/N, k = 1..N, on one PreparedElement. Pure functions; Γ is normalised to Z0.
//
// Every result is finite. A singular element takes its physical limit: a series element of infinite
// impedance (C = 0) opens the ladder (Γ = +1), a parallel element of zero impedance (L = 0, Z = 0 + j0)
// shorts it (Γ = -1), and the elements after it work from that open or short. Lines are computed in a
// form without a singular point, so a lossless line of an odd number of quarter waves gives
// Zin = Zt² / ZL and a loss whose exponential overflows gives Zin = Zt. A line with a speed factor of
// 0 or less or a Zt of 0 has no transform. Nothing here throws or loops.
#include <cmath>

#include "rf/conversions.h"
#include "rf/element.h"

namespace vdx {

struct ElementContext {
    double z0Ohm = 50;
    double freqMhz = 1;
    double lightSpeed = 299.792;  // m*MHz
};

// Which computation decides an element's output. The tests are connection "S" (series), connection
// "P" (parallel), kind "T" (line), kind "M" (transformer), each on its own; the last one that matches
// decides, so a line or a transformer with an "S" or "P" from a file stays a line or a transformer.
// An element that matches none of them (a Z, L or C with neither "S" nor "P") has no transform.
enum class ElementProcedure { none, series, parallel, line, transformer };

// What a series or parallel element adds; any other kind adds nothing.
enum class LumpedKind { impedance, inductor, capacitor, nothing };

enum class LineConnection { cascade, seriesOpenStub, seriesShortStub, parallelOpenStub, parallelShortStub };

// Normalised impedance z = Z/Z0 or admittance y = Y*Z0.
struct Normalised {
    double re = 0, im = 0;
};

// Everything that does not change along an element's arc, worked out once.
struct PreparedElement {
    ElementProcedure procedure = ElementProcedure::none;
    LumpedKind lumpedKind = LumpedKind::nothing;
    LineConnection lineConnection = LineConnection::cascade;
    double z0Ohm = 50;
    double freqMhz = 1;
    double value = 0;  // R in ohm, L in uH, C in pF, length in m or turns ratio
    double ztx = 0;    // X in ohm of a Z element
    // Parallel Z: the admittance 1/Z in siemens, a missing part replaced by 1e-35.
    double parallelG = 0, parallelB = 0;
    // Line.
    double lambdaM = 0;
    double betaRadPerM = 0;
    double alphaNpPerM = 0;
    double zc = 0;  // Zt / Z0
    double speedFactor = 0;
    bool stubOpen = false;  // far end of a stub: open, else shorted
};

PreparedElement prepareElement(const Element& e, const ElementContext& ctx);

// Distance from the rim at which the start point is kept.
inline constexpr double kRimGuard = 1e-12;

// The guard on the start point: a real part of exactly +1 or -1 moves inward by 1e-12, so that the
// first element of a start on the rim still shows its effect. Inline, as elementInputGamma: they
// run between every two elements of every ladder.
inline Gamma guardedInputGamma(Gamma g) {
    if (g.re == 1) g.re = 1 - kRimGuard;
    if (g.re == -1) g.re = -1 + kRimGuard;
    return g;
}

// The input of an element: the start point (fromStart) guarded as above; the output of an earlier
// element likewise, except the exact open (1, 0) or short (-1, 0) that a singular element leaves, which
// the next element takes as it is.
inline Gamma elementInputGamma(Gamma node, bool fromStart) {
    // Only a real part of exactly +1 or -1 needs a second look: one test in the common case.
    if (std::fabs(node.re) == 1) [[unlikely]] {
        const bool openOrShort = node.im == 0;
        if (!openOrShort || fromStart) return guardedInputGamma(node);
    }
    return node;
}

// Output Γ for the share 0 < share <= 1 of the element's value, from the input of elementInputGamma.
// An element without a transform (procedure none) passes its input through unchanged.
Gamma elementOutput(const PreparedElement& pe, Gamma in, double share);

// The exponentials and the rotation of a line at one share of its length: e^(2αℓ), e^(-2αℓ),
// cos 2βℓ and sin 2βℓ, and 2αℓ itself for its sign.
struct LineTerms {
    double grow = 1, decay = 1, cosPhase = 1, sinPhase = 0, loss = 0;
};

// An element's arc, the shares k/N taken in turn (k = 1..N): what elementOutput gives, except that
// a line carries its exponentials and rotation from one share to the next by multiplication instead
// of computing them afresh. The last share is exactly elementOutput's, and the others lie within
// 1e-12 of it. One ArcSteps serves one arc; a k out of turn is computed afresh.
class ArcSteps {
  public:
    Gamma output(const PreparedElement& pe, Gamma in, int k, int points);

  private:
    static constexpr int kAnchorEvery = 16;
    LineTerms step_, at_;
    int k_ = 0;
};

}  // namespace vdx
