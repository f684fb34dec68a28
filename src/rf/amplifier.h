#pragma once
// An amplifier's two-port at one frequency: stability (K, |Δ|, μ, the stability circles), the gain
// circles, the noise circles, the simultaneous conjugate match and the maximum gain, all as the
// textbook formulas give them, in the Γ plane of the S-parameters' reference. Source-plane circles are
// in ΓS (looking from port 1 toward the source), load-plane ones in ΓL (from port 2 toward the load).
// Pure.
#include <complex>
#include <optional>

#include "rf/block_data.h"

namespace vdx {

struct Circle {
    std::complex<double> centre;
    double radius = 0;
};

struct Stability {
    double k = 0;
    double deltaMagnitude = 0;   // |Δ|, Δ = S11 S22 - S12 S21
    double mu = 0;               // the load-plane μ: above 1 exactly when unconditionally stable
    bool unconditional = false;  // K > 1 and |Δ| < 1
    // The circles of |Γin| = 1 (source plane) and |Γout| = 1 (load plane); none where the circle is a
    // line (|S11| = |Δ| or |S22| = |Δ|) or S12 S21 = 0.
    std::optional<Circle> source, load;
    // Whether the centre of the chart (Γ = 0) lies on the stable side: |S22| < 1 for the source circle,
    // |S11| < 1 for the load circle. The stable side of a circle is its inside exactly when the centre is
    // outside the circle and stable, or inside it and unstable.
    bool sourceCentreStable = false, loadCentreStable = false;
};

Stability stabilityOf(const SParameters& s);

// |S21 / S12|, and K - sqrt(K² - 1) times it when unconditionally stable; the first is the maximum stable
// gain, the second the maximum available. Linear power ratios; none when S12 = 0.
struct MaximumGain {
    double gain = 0;
    bool available = false;  // MAG (unconditionally stable), else MSG
};
std::optional<MaximumGain> maximumGainOf(const SParameters& s);

// The simultaneous conjugate match: ΓMS and ΓML; none unless unconditionally stable.
struct ConjugateMatch {
    std::complex<double> source, load;
};
std::optional<ConjugateMatch> conjugateMatchOf(const SParameters& s);

// The circle of constant available gain (source plane) and of constant operating power gain (load
// plane) for a gain in linear power ratio; none when no ΓS or ΓL gives it (a gain above the maximum, a
// negative radicand) or S21 = 0.
std::optional<Circle> availableGainCircle(const SParameters& s, double gain);
std::optional<Circle> operatingGainCircle(const SParameters& s, double gain);

// The circle of noise factor F (linear, not below Fmin) in the source plane, from Fmin (linear), Γopt
// and rn = Rn / reference; none below Fmin or for rn ≤ 0.
std::optional<Circle> noiseCircle(double fMin, std::complex<double> gammaOpt, double rn, double f);

double decibelsToPowerRatio(double db);
double powerRatioToDecibels(double ratio);

}  // namespace vdx
