#include "design/csv_export.h"

#include <cmath>
#include <optional>

#include "rf/target_match.h"
#include "text/exact_number.h"

namespace vdx {

namespace {

void appendLoss(std::string& out, std::optional<double> db) {
    out += ',';
    if (db) appendShortest(out, *db);
}

}  // namespace

std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                          std::span<const LadderLoss> losses, double z0Ohm,
                          const std::optional<Impedance>& target, ExportPart part) {
    std::string out = target ? "# " + std::string(kVersusTargetLabel) + targetText(*target) + " ohm\n" : "";
    out +=
        "freq_mhz,r_ohm,x_ohm,gamma_re,gamma_im,return_loss_db,swr,dissipated_loss_db,"
        "mismatch_loss_db\n";
    if (part == ExportPart::rowsOnly) out.clear();
    out.reserve(freqsMhz.size() * 160 + out.size());
    for (std::size_t i = 0; i < freqsMhz.size() && i < gammas.size(); ++i) {
        const Impedance z = impedanceFromGamma(gammas[i], z0Ohm);
        const Gamma g = target ? mismatchAgainst(gammas[i], z0Ohm, *target) : gammas[i];
        const double magnitude = std::hypot(g.re, g.im);
        for (double value : {freqsMhz[i], z.r, z.x, g.re, g.im}) {
            appendShortest(out, value);
            out += ',';
        }
        if (magnitude == 0) {
            out += "inf";
        } else {
            appendShortest(out, 0.0 - 20 * std::log10(magnitude));  // 0, not -0, on the rim
        }
        out += ',';
        if (magnitude >= 1) {
            out += "inf";
        } else {
            appendShortest(out, (1 + magnitude) / (1 - magnitude));
        }
        const LadderLoss loss = i < losses.size() ? losses[i] : LadderLoss{};
        appendLoss(out, loss.dissipatedDb);
        appendLoss(out, loss.mismatchDb);
        out += '\n';
    }
    return out;
}

}  // namespace vdx
