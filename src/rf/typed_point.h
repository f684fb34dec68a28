#pragma once
// A point of the chart typed as numbers (Ctrl-G): its Γ, and the readout that shows the typed values
// themselves rather than the same values worked back from Γ.
#include <optional>

#include "rf/conversions.h"
#include "rf/readout_math.h"

namespace vdx {

// What the two numbers are: R and X (ohm), G and B (siemens), or |Γ| and its angle (degrees).
enum class TypedPointKind { impedance, admittance, reflection };

// Γ of the point; nothing for one outside the chart (R or G below 0, |Γ| above 1, or a value that
// is not finite).
std::optional<Gamma> gammaOfTypedPoint(TypedPointKind kind, double first, double second, double z0Ohm);

// computeReadout of that Γ, with the typed pair and what follows from it alone taken exactly: R, X,
// |Z|, Ls and Cs of an impedance; G, B, Q, Rp, Xp, Lp and Cp of an admittance; |Γ|, φ (0 <= φ < 360)
// and SWR of a reflection coefficient. The point must be one gammaOfTypedPoint gives a Γ for.
Readout typedPointReadout(TypedPointKind kind, double first, double second, double z0Ohm, double freqMhz);

}  // namespace vdx
