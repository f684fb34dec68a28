#include "rf/band_ladder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rf/element_kinds.h"
#include "rf/elements.h"
#include "rf/lossy.h"
#include "rf/numbers.h"

namespace vdx {
namespace {

// Columns go in blocks of this many, the last block padded with copies of the last column, so that
// every inner loop has a count the compiler knows and vectorises without a remainder.
constexpr std::size_t kBlock = 8;
constexpr double kNepersToDecibels = 8.68589;  // as rf/elements has it
// A line's phase is computed afresh every this many columns and carried by rotation between.
constexpr std::size_t kPhaseAnchorEvery = 64;
// An open that a capacitor of 0 pF in series makes, as an impedance arithmetic can still carry.
constexpr double kOpenImpedance = 1e150;

// The column loops, one block at a time. Each works on places that do not overlap (restrict), so the
// compiler vectorises it.
using Block = double* __restrict;
using ConstBlock = const double* __restrict;

// z += (a ur, b ui).
inline void addInSeries(Block zr, Block zi, ConstBlock ur, ConstBlock ui, double a, double b) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        zr[k] += a * ur[k];
        zi[k] += b * ui[k];
    }
}

// z ze / (z + ze) with ze = (a ur, b ui).
inline void putInParallel(Block zr, Block zi, ConstBlock ur, ConstBlock ui, double a, double b) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        const double er = a * ur[k], ei = b * ui[k];
        const double nr = zr[k] * er - zi[k] * ei, ni = zr[k] * ei + zi[k] * er;
        const double dr = zr[k] + er, di = zi[k] + ei;
        const double q = 1 / (dr * dr + di * di);
        zr[k] = (nr * dr + ni * di) * q;
        zi[k] = (ni * dr - nr * di) * q;
    }
}

// A line on the load z: zc (z td + zc tn) / (zc td + z tn), tanh γℓ = tn / td with tn = sh + j sin φ and
// td = ch + cos φ.
inline void cascadeLine(Block zr, Block zi, ConstBlock cp, ConstBlock sp, double zc, double sh, double ch) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        const double td = ch + cp[k], ti = sp[k];
        const double nr = zc * (zr[k] * td + zc * sh), ni = zc * (zi[k] * td + zc * ti);
        const double dr = zc * td + zr[k] * sh - zi[k] * ti, di = zi[k] * sh + zr[k] * ti;
        const double q = 1 / (dr * dr + di * di);
        zr[k] = (nr * dr + ni * di) * q;
        zi[k] = (ni * dr - nr * di) * q;
    }
}

// A stub's impedance: zc td / tn with an open far end, zc tn / td with a shorted one.
inline void openStubImpedance(Block sr, Block si, ConstBlock cp, ConstBlock sp, double zc, double sh,
                              double ch) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        const double td = ch + cp[k], ti = sp[k];
        const double scale = zc * td / (sh * sh + ti * ti);
        sr[k] = scale * sh;
        si[k] = -scale * ti;
    }
}
inline void shortStubImpedance(Block sr, Block si, ConstBlock cp, ConstBlock sp, double zc, double sh,
                               double ch) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        const double scale = zc / (ch + cp[k]);
        sr[k] = scale * sh;
        si[k] = scale * sp[k];
    }
}

// cos and sin of the anchor's phase turned by each rotation: (ca + j sa) (rc + j rs).
inline void rotate(Block cosOut, Block sinOut, ConstBlock rc, ConstBlock rs, double ca, double sa) {
    for (std::size_t k = 0; k < kBlock; ++k) {
        cosOut[k] = ca * rc[k] - sa * rs[k];
        sinOut[k] = sa * rc[k] + ca * rs[k];
    }
}

// |Γ|² of z: |z - 1|² / |z + 1|².
inline void squaredReflection(Block m2, ConstBlock zr, ConstBlock zi) {
    for (std::size_t k = 0; k < kBlock; ++k)
        m2[k] = ((zr[k] - 1) * (zr[k] - 1) + zi[k] * zi[k]) / ((zr[k] + 1) * (zr[k] + 1) + zi[k] * zi[k]);
}

}  // namespace

BandLadder::BandLadder(std::span<const Element> elements, double z0Ohm, double lightSpeed,
                       std::span<const double> freqsMhz, std::span<const Gamma> startPerColumn)
    : columns_(std::min(freqsMhz.size(), startPerColumn.size())),
      padded_((columns_ + kBlock - 1) / kBlock * kBlock) {
    const auto column = [&](std::size_t c) { return std::min(c, columns_ - 1); };
    if (columns_ == 0) padded_ = 0;
    startRe_.resize(padded_);
    startIm_.resize(padded_);
    for (std::size_t c = 0; c < padded_; ++c) {
        const Impedance z = impedanceFromGamma(guardedInputGamma(startPerColumn[column(c)]), 1);
        startRe_[c] = z.r;
        startIm_[c] = z.x;
    }
    // Evenly spaced columns (bandFrequencies) let a line's phase be carried from column to column.
    evenlySpaced_ = columns_ > 1;
    const double spacing = columns_ > 1 ? (freqsMhz[columns_ - 1] - freqsMhz[0]) / double(columns_ - 1) : 0;
    for (std::size_t c = 1; c < columns_ && evenlySpaced_; ++c)
        evenlySpaced_ = std::fabs(freqsMhz[c] - freqsMhz[c - 1] - spacing) <= 1e-9 * std::fabs(spacing);

    for (const Element& e : elements) {
        ElementStep s;
        s.z0Ohm = z0Ohm;
        const ElementKind* kind = elementKindOfCode(e.kind);
        const ElementProcedure procedure = prepareElement(e, ElementContext{z0Ohm, 1, lightSpeed}).procedure;
        if (procedure == ElementProcedure::series || procedure == ElementProcedure::parallel) {
            s.step = procedure == ElementProcedure::series ? Step::series : Step::parallel;
            if (kind == nullptr) s.step = Step::none;
        }
        if (procedure == ElementProcedure::transformer) s.step = Step::transformer;
        if (procedure == ElementProcedure::line) s.step = Step::line;
        if (s.step == Step::series || s.step == Step::parallel) {
            s.units = unitRe_.size();
            for (std::size_t c = 0; c < padded_; ++c) {
                const double f = freqsMhz[column(c)];
                Impedance unit{1, 1};
                if (kind->formula == KindFormula::inductor) {
                    s.scale = LumpedScale::inductor;
                    unit = lossyInductorImpedance(1, f, e.quality);
                } else if (kind->formula == KindFormula::capacitor) {
                    s.scale = LumpedScale::capacitor;
                    unit = lossyCapacitorImpedance(1, f, e.quality);
                }
                unitRe_.push_back(unit.r / z0Ohm);
                unitIm_.push_back(unit.x / z0Ohm);
            }
        }
        if (s.step == Step::line) {
            const int code = static_cast<int>(e.connection - kLineCascade);
            s.end = e.connection == std::floor(e.connection) && code >= 0 && code <= 4
                        ? static_cast<LineEnd>(code)
                        : LineEnd::cascade;
            s.units = phase_.size();
            const double perMhz = 2 * (kPi * 2 / lightSpeed) / e.speedFactor;
            for (std::size_t c = 0; c < padded_; ++c) phase_.push_back(perMhz * freqsMhz[column(c)]);
            s.phaseStep = perMhz * spacing;
            s.lossPerMetre = 2 * (e.attenuation / kNepersToDecibels) / e.speedFactor;
        }
        steps_.push_back(s);
    }
    zRe_.resize(padded_);
    zIm_.resize(padded_);
    cosPhase_.resize(padded_);
    sinPhase_.resize(padded_);
    squared_.resize(padded_);
}

void BandLadder::lumped(const ElementStep& e, double value, double second) {
    // The element's impedance at a column is (a R1, b X1), R1 + j X1 that of a unit value.
    double a = value, b = second;
    if (e.scale == LumpedScale::inductor) a = std::fabs(value), b = value;
    if (e.scale == LumpedScale::capacitor) {
        if (value == 0) {
            // No capacitance: an open in series, nothing in parallel.
            if (e.step == Step::parallel) return;
            for (std::size_t c = 0; c < padded_; ++c) zIm_[c] -= kOpenImpedance;
            return;
        }
        a = 1 / std::fabs(value), b = 1 / value;
    }
    const double* ur = unitRe_.data() + e.units;
    const double* ui = unitIm_.data() + e.units;
    for (std::size_t c = 0; c < padded_; c += kBlock) {
        if (e.step == Step::series)
            addInSeries(&zRe_[c], &zIm_[c], ur + c, ui + c, a, b);
        else
            putInParallel(&zRe_[c], &zIm_[c], ur + c, ui + c, a, b);
    }
}

void BandLadder::linePhases(const ElementStep& e, double value) {
    const double* phase = phase_.data() + e.units;
    if (!evenlySpaced_) {
        for (std::size_t c = 0; c < padded_; ++c) {
            cosPhase_[c] = std::cos(value * phase[c]);
            sinPhase_[c] = std::sin(value * phase[c]);
        }
        return;
    }
    // The closed form at every kPhaseAnchorEvery-th column, and the columns between turned from it by
    // one, two, ... steps of phase, each turn independent of the others.
    const double step = value * e.phaseStep;
    std::array<double, kPhaseAnchorEvery> turnCos, turnSin;
    turnCos[0] = 1, turnSin[0] = 0;
    const double stepCos = std::cos(step), stepSin = std::sin(step);
    for (std::size_t j = 1; j < kPhaseAnchorEvery; ++j) {
        turnCos[j] = turnCos[j - 1] * stepCos - turnSin[j - 1] * stepSin;
        turnSin[j] = turnSin[j - 1] * stepCos + turnCos[j - 1] * stepSin;
    }
    static_assert(kPhaseAnchorEvery % kBlock == 0);
    for (std::size_t c = 0; c < padded_; c += kPhaseAnchorEvery) {
        const double anchorCos = std::cos(value * phase[c]), anchorSin = std::sin(value * phase[c]);
        for (std::size_t j = 0; j < kPhaseAnchorEvery && c + j < padded_; j += kBlock)
            rotate(&cosPhase_[c + j], &sinPhase_[c + j], &turnCos[j], &turnSin[j], anchorCos, anchorSin);
    }
}

void BandLadder::line(const ElementStep& e, double value, double ztx) {
    if (ztx == 0) return;  // a line of no impedance has no transform, as in rf/elements
    linePhases(e, value);
    const double zc = ztx / e.z0Ohm;
    const double loss = e.lossPerMetre * value;
    const double grow = std::exp(loss), decay = std::exp(-loss);
    const double sh = (grow - decay) / 2, ch = (grow + decay) / 2;
    std::array<double, kBlock> stubRe, stubIm;
    const bool open = e.end == LineEnd::seriesOpen || e.end == LineEnd::parallelOpen;
    const auto stub = [&](const double* cp, const double* sp) {
        if (open)
            openStubImpedance(stubRe.data(), stubIm.data(), cp, sp, zc, sh, ch);
        else
            shortStubImpedance(stubRe.data(), stubIm.data(), cp, sp, zc, sh, ch);
    };
    for (std::size_t c = 0; c < padded_; c += kBlock) {
        double* zr = &zRe_[c];
        double* zi = &zIm_[c];
        const double* cp = &cosPhase_[c];
        const double* sp = &sinPhase_[c];
        switch (e.end) {
            case LineEnd::cascade:
                cascadeLine(zr, zi, cp, sp, zc, sh, ch);
                break;
            case LineEnd::seriesOpen:
            case LineEnd::seriesShort:
                stub(cp, sp);
                addInSeries(zr, zi, stubRe.data(), stubIm.data(), 1, 1);
                break;
            case LineEnd::parallelOpen:
            case LineEnd::parallelShort:
                stub(cp, sp);
                putInParallel(zr, zi, stubRe.data(), stubIm.data(), 1, 1);
                break;
        }
    }
}

double BandLadder::worstReflection(std::span<const double> values, std::span<const double> seconds) {
    std::copy(startRe_.begin(), startRe_.end(), zRe_.begin());
    std::copy(startIm_.begin(), startIm_.end(), zIm_.begin());
    const std::size_t n = std::min({steps_.size(), values.size(), seconds.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const ElementStep& e = steps_[i];
        switch (e.step) {
            case Step::none:
                break;
            case Step::series:
            case Step::parallel:
                lumped(e, values[i], seconds[i]);
                break;
            case Step::transformer: {
                const double m = values[i] * values[i];
                for (std::size_t c = 0; c < padded_; ++c) {
                    zRe_[c] *= m;
                    zIm_[c] *= m;
                }
                break;
            }
            case Step::line:
                line(e, values[i], seconds[i]);
                break;
        }
    }
    for (std::size_t c = 0; c < padded_; c += kBlock) squaredReflection(&squared_[c], &zRe_[c], &zIm_[c]);
    // No number (and more than 1, which a passive ladder cannot give but a negative part can) is a
    // total reflection or worse: it fails any limit. NaN fails the test and counts as 1.
    double worst = 0;
    for (std::size_t c = 0; c < columns_; ++c) worst = std::max(worst, squared_[c] <= 1 ? squared_[c] : 1.0);
    return std::sqrt(worst);
}

double BandLadder::reflectionAt(std::size_t column) const {
    if (column >= columns_) return 1;
    const double m2 = squared_[column];
    return m2 <= 1 ? std::sqrt(m2) : 1;
}

}  // namespace vdx
