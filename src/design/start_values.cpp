/*
 * Works out the start reflection coefficient of a design at a given frequency. startGammaAt
 * chooses the route from startImpedanceMode: typed entries pass through one of the two reactive
 * helpers, a table through tableImpedance, and whatever is left returns the caller's storedStart.
 * No state is kept, so the order of calls does not matter.
 */
#include "design/start_values.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "rf/numbers.h"
#include "rf/start_entry.h"

namespace vdx {
namespace {

// An overflowed derived value keeps its sign as the program's large fixed value.
double finiteOrHuge(double v) {
    // NaN has no usable sign, so it becomes 0 instead of a huge value.
    if (std::isfinite(v)) return v;
    return std::isnan(v) ? 0 : std::copysign(kHuge, v);
}

}  // namespace

double seriesReactance(char unitLetter, double value, double freqMhz) {
    if (unitLetter == 'C') {
        // pF times MHz leaves a factor of 1e-6: 100 pF at 10 MHz gives wc of about 0.00628 and X
        // of about -159 ohm.
        const double wc = kTwoPi * freqMhz * value * 1e-6;
        return wc == 0 ? -kHuge : finiteOrHuge(-1 / wc);
    }
    // uH times MHz cancels to ohm: 1 uH at 10 MHz is about 62.8.
    if (unitLetter == 'L') return finiteOrHuge(kTwoPi * freqMhz * value);
    return value;
}

double parallelSusceptance(char unitLetter, double value, double freqMhz) {
    if (unitLetter == 'C') return finiteOrHuge(kTwoPi * freqMhz * value * 1e-6);
    if (unitLetter == 'L') {
        const double wl = kTwoPi * freqMhz * value;
        return wl == 0 ? -kHuge : finiteOrHuge(-1 / wl);
    }
    return value;
}

std::optional<Impedance> tableImpedance(const StartEntry& e, double freqMhz) {
    const int last = static_cast<int>(e.table.size()) - 1;
    // Row 0 is not used, and the clamp keeps subspan inside the table.
    const int rows = std::clamp(e.tableRows, 0, std::min(last, kMaxTablePoints));
    if (rows == 0) return std::nullopt;
    return impedanceAtFrequency(
        std::span<const ImpedanceRow>(e.table).subspan(1, static_cast<std::size_t>(rows)), freqMhz);
}

Gamma startGammaAt(const Design& design, const Settings& settings, Gamma storedStart, double freqMhz) {
    const auto& e = design.startEntry;
    const double z0 = settings.referenceImpedance;
    switch (design.startImpedanceMode) {
        case kStartSeriesCapacitance:
        case kStartSeriesInductance:
            // The unit letter, not the mode, decides between C and L.
            return gammaFromImpedance(e.firstValue, seriesReactance(e.unitLetter, e.secondValue, freqMhz),
                                      z0);
        case kStartParallelCapacitance:
        case kStartParallelInductance:
            return gammaFromAdmittance(e.firstValue,
                                       parallelSusceptance(e.unitLetter, e.secondValue, freqMhz), z0);
        case kStartFromTable:
            if (const std::optional<Impedance> z = tableImpedance(e, freqMhz))
                return gammaFromImpedance(z->r, z->x, z0);
            break;
        default:
            break;
    }
    return storedStart;
}

}  // namespace vdx
