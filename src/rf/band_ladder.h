#pragma once
// The worst reflection of a ladder across a band of frequencies, for many trials of its values (the
// yield of a band requirement, the band optimiser). Everything that depends on the column alone is worked out
// once: the start, each L's and C's reactance and loss per unit of value (rf/lossy, so a part's Q
// counts), each line's phase per metre. A trial then walks the ladder in the impedance plane, element
// by element over all columns at once, which the compiler turns into vector arithmetic. Pure.
//
// It computes what rf/elements does, written the other way round: each element's own impedance or
// admittance is added in z = Z/Z0, a line is zc (zL + zc t) / (zc + zL t) with t = tanh γℓ kept as
// a quotient, and Γ = (z - 1) / (z + 1) only at the output. The results agree with the ladder walk to
// rounding (about 1e-13), not to the bit. A column whose output is no number (an open that
// arithmetic cannot carry, a loss whose exponential overflows) counts as a total reflection.
#include <cstddef>
#include <span>
#include <vector>

#include "rf/conversions.h"
#include "rf/element.h"

namespace vdx {

class BandLadder {
  public:
    // The ladder's elements as the design has them (kinds, connections, speed factors, attenuations,
    // Q), the reference impedance, the speed of light (m*MHz), the columns' frequencies and the start
    // Γ at each of them (same size).
    BandLadder(std::span<const Element> elements, double z0Ohm, double lightSpeed,
               std::span<const double> freqsMhz, std::span<const Gamma> startPerColumn);

    std::size_t columns() const { return columns_; }
    std::size_t elements() const { return steps_.size(); }

    // The ladder with element i's value values[i] and second value seconds[i] (X of a Z, Zt of a line;
    // read for those only): the largest |Γ| over the columns, a column whose Γ is no number or lies
    // beyond the rim counted as 1.
    double worstReflection(std::span<const double> values, std::span<const double> seconds);
    // |Γ| at a column after the last worstReflection, counted so.
    double reflectionAt(std::size_t column) const;

  private:
    enum class Step { none, series, parallel, transformer, line };
    enum class LumpedScale { impedance, inductor, capacitor };
    enum class LineEnd { cascade, seriesOpen, seriesShort, parallelOpen, parallelShort };
    struct ElementStep {
        Step step = Step::none;
        LumpedScale scale = LumpedScale::impedance;
        LineEnd end = LineEnd::cascade;
        std::size_t units = 0;  // first of the element's columns in unitRe_/unitIm_ (lumped) or phase_ (line)
        double phaseStep = 0;   // line: phase per metre from one column to the next, when evenly spaced
        double lossPerMetre = 0;  // line: 2 α / speed factor
        double z0Ohm = 50;
    };
    void lumped(const ElementStep& e, double value, double second);
    void line(const ElementStep& e, double value, double zc);
    void linePhases(const ElementStep& e, double value);

    std::size_t columns_ = 0, padded_ = 0;
    bool evenlySpaced_ = false;
    std::vector<ElementStep> steps_;
    std::vector<double> startRe_, startIm_;
    std::vector<double> unitRe_, unitIm_;  // lumped: R and X of a unit value, over Z0, per column
    std::vector<double> phase_;            // line: 2 β / speed factor per column, radians per metre
    std::vector<double> zRe_, zIm_, cosPhase_, sinPhase_, squared_;
};

}  // namespace vdx
