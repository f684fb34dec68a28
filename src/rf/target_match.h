#pragma once
// The mismatch of a network's output against a complex target impedance Zt, as the power-wave
// reflection coefficient: Γ = (Z − Zt*) / (Z + Zt). It is 0 for the conjugate match Z = Zt*, and
// the ordinary Γ of Z against Z0 when Zt = Z0. Pure.
#include <string>

#include "rf/conversions.h"

namespace vdx {

// Γt of the output whose Γ against Z0 is g. Zt needs Rt > 0 (a passive output then never meets the
// pole Z = −Zt); the open circuit g = +1 gives Γt = +1.
Gamma mismatchAgainst(Gamma g, double z0Ohm, Impedance target);

// A target Zt the band view and the export take: Rt > 0 and both parts finite.
bool usableTarget(Impedance target);

// The label before the target, in the export's header (the band view takes msgVersusTarget).
inline constexpr const char* kVersusTargetLabel = "vs Zt=";

// "25-j10", "50+j0": Rt and Xt in their shortest exact form, in ohm.
std::string targetText(Impedance target);

}  // namespace vdx
