#pragma once
// The amplifier circles of a block as CSV: the header "name,level,re,im,radius", then K, delta (|Δ|)
// and mu with the value in re; gms, gml and gopt as points (re, im empty where there is none);
// source_stability and load_stability; then a row per gain_available, gain_operating and noise
// circle with its level in dB (centre and radius empty where no Γ gives it). Numbers with 17
// significant digits, lines ended by LF. Pure.
#include <string>

#include "rf/amplifier.h"

namespace vdx {

std::string circlesCsvText(const AmplifierCircles& circles);

}  // namespace vdx
