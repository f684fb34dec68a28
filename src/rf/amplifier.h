#pragma once
// An amplifier's two-port at one frequency: stability (K, |Δ|, μ, the stability circles), the gain
// circles, the noise circles, the simultaneous conjugate match and the maximum gain, all as the
// textbook formulas give them, in the Γ plane of the S-parameters' reference. Source-plane circles are
// in ΓS (looking from port 1 toward the source), load-plane ones in ΓL (from port 2 toward the load).
// Pure.
#include <complex>
#include <optional>
#include <vector>

#include "rf/block_data.h"
#include "rf/element.h"
#include "rf/elements.h"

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

// Everything the circles show for one block at one frequency: S (and the noise parameters) to the
// chart's Z0, the gains and noise figures asked for or else the defaults: the maximum stable or
// available gain less 1, 2 and 3 dB, NFmin plus 0.25, 0.5 and 1 dB.
struct NoiseParameters {
    double nfMinDb = 0;
    std::complex<double> gammaOpt;
    double rn = 0;  // Rn / Z0
};

struct LevelCircle {
    double levelDb = 0;
    std::optional<Circle> circle;  // none where no Γ gives the level
};

struct AmplifierCircles {
    Stability stability;
    std::optional<MaximumGain> maximumGain;
    std::optional<ConjugateMatch> match;
    std::optional<std::complex<double>> gammaOpt;
    std::vector<LevelCircle> available, operating, noise;
};

inline constexpr double kDefaultGainStepsDb[] = {1, 2, 3};
inline constexpr double kDefaultNoiseStepsDb[] = {0.25, 0.5, 1};

// A block's noise parameters at the context's frequency, Γopt to its Z0; none outside the noise data,
// without it, or for a block turned round (the file's noise parameters are those of port 1).
std::optional<NoiseParameters> placedNoiseAt(const Element& e, const ElementContext& ctx);

AmplifierCircles amplifierCircles(const SParameters& s, const std::optional<NoiseParameters>& noise,
                                  const std::optional<std::vector<double>>& gainsDb,
                                  const std::optional<std::vector<double>>& noiseFiguresDb);

double decibelsToPowerRatio(double db);
double powerRatioToDecibels(double ratio);

}  // namespace vdx
