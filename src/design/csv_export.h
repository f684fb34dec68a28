#pragma once
// The CSV text of a band of reflection coefficients, for spreadsheets and scripts. Pure.
#include <span>
#include <string>

#include "design/band_loss.h"
#include "rf/conversions.h"

namespace vdx {

// A header line, then freq_mhz, r_ohm, x_ohm, gamma_re, gamma_im, return_loss_db, swr,
// dissipated_loss_db and mismatch_loss_db per frequency; "inf" for the return loss of a perfect match
// and for the SWR where |Γ| >= 1, an empty field for a loss that has no value. The mismatch loss is
// 10 log10(1 - |Γ|²) with its sign, negative for a mismatch. Each number is the shortest text that
// reads back as the same double. Line ends LF.
std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                          std::span<const LadderLoss> losses, double z0Ohm);

}  // namespace vdx
