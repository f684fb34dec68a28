#include "design/csv_export.h"

#include <cmath>

#include "text/exact_number.h"

namespace vdx {

std::string csvExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas, double z0Ohm) {
    std::string out = "freq_mhz,r_ohm,x_ohm,gamma_re,gamma_im,return_loss_db,swr\n";
    out.reserve(freqsMhz.size() * 160 + out.size());
    for (std::size_t i = 0; i < freqsMhz.size() && i < gammas.size(); ++i) {
        const Gamma g = gammas[i];
        const Impedance z = impedanceFromGamma(g, z0Ohm);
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
        out += '\n';
    }
    return out;
}

}  // namespace vdx
