#pragma once
// The CSV text of a band of reflection coefficients, for spreadsheets and scripts. Pure.
#include <span>
#include <string>

#include "rf/conversions.h"

namespace vdx {

// A header line, then freq_mhz, r_ohm, x_ohm, gamma_re, gamma_im, return_loss_db and swr per frequency;
// "inf" for the return loss of a perfect match and for the SWR where |Γ| >= 1. Each number is the
// shortest text that reads back as the same double. Line ends LF.
std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas, double z0Ohm);

}  // namespace vdx
