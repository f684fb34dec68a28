#pragma once
// The CSV text of a band of reflection coefficients, for spreadsheets and scripts. Pure.
#include <optional>
#include <span>
#include <string>

#include "design/band_loss.h"
#include "design/export_part.h"
#include "rf/conversions.h"

namespace vdx {

// A header line, then freq_mhz, r_ohm, x_ohm, gamma_re, gamma_im, return_loss_db, swr,
// dissipated_loss_db and mismatch_loss_db per frequency; "inf" for the return loss of a perfect match
// and for the SWR where |Γ| >= 1, an empty field for a loss that has no value. The mismatch loss is
// 10 log10(1 - |Γ|²) with its sign, negative for a mismatch. Each number is the shortest text that
// reads back as the same double. Line ends LF.
// With a target Zt the text begins with the line "# vs Zt=25-j10 ohm", and gamma, return loss and SWR
// are the output's mismatch against Zt (rf/target_match.h); R and X stay the output's impedance, and
// the two losses stay those of the ladder (the mismatch loss against Z0).
// With ExportPart::rowsOnly the rows alone, without the heading lines.
std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                          std::span<const LadderLoss> losses, double z0Ohm,
                          const std::optional<Impedance>& target = std::nullopt,
                          ExportPart part = ExportPart::withHeading);

}  // namespace vdx
