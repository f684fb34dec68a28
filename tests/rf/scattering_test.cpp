// The ladder's S-parameters against the textbook two-ports worked out here: a series impedance, a shunt
// admittance, a matched lossy line and a transformer, each alone and a series/shunt pair in cascade.
#include "rf/scattering.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "support/program_pi.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using cd = std::complex<double>;
using test::kProgramPi;
using test::makeElement;

constexpr double kZ0 = 50;
constexpr double kFreqMhz = 100;
constexpr double kLightSpeed = 299.792;

void expectNear(cd got, cd expected, const char* what) {
    EXPECT_LT(std::abs(got - expected), 1e-13) << what << ": " << got << " expected " << expected;
}

struct Case {
    const char* what;
    std::vector<Element> ladder;  // next to the load first
    cd s11, s21, s22;
};

std::vector<Case> cases() {
    const double w = 2 * kProgramPi * kFreqMhz;
    // A series Z: S11 = S22 = Z / (Z + 2 Z0), S21 = 2 Z0 / (Z + 2 Z0).
    const cd zl{0, w * 0.05};
    // A shunt Y: S11 = S22 = -Y Z0 / (2 + Y Z0), S21 = 2 / (2 + Y Z0).
    const cd yc{0, w * 20e-6};
    // A line of Zt = Z0, 0.3 m at speed factor 0.75 with 2 dB/m: no reflection, S21 = e^(-γℓ).
    const double len = 0.3 / 0.75;
    const cd gl{2 / 8.68589 * len, 2 * kProgramPi * kFreqMhz / kLightSpeed * len};
    // A transformer of ratio N (Zin = N² ZL): S11 = (N² - 1) / (N² + 1), S21 = 2N / (N² + 1), S22 = -S11.
    const double n = 1.5, n2 = n * n;
    // A series Z next to the load, then a shunt Y at port 1, driven by 1 V behind Z0 into port 2 ended in
    // Z0: Zin = 1 / (Y + 1 / (Z + Z0)), V1 = Zin / (Zin + Z0), V2 = V1 Z0 / (Z + Z0), S21 = 2 V2.
    const cd zin = 1.0 / (yc + 1.0 / (zl + kZ0));
    const cd v2 = zin / (zin + kZ0) * kZ0 / (zl + kZ0);
    // A parallel C of unloaded Q 40: the capacitor's X with R = |X| / Q in series, as one shunt branch.
    Element lossyC = makeElement(kKindCapacitor, kConnectionParallel, 20);
    lossyC.quality = 40;
    const cd xc{0, -1 / (w * 20e-6)};
    const cd yq = 1.0 / (xc + std::abs(xc) / 40.0);
    return {
        {"parallel C with Q",
         {lossyC},
         -yq * kZ0 / (2.0 + yq * kZ0),
         2.0 / (2.0 + yq * kZ0),
         -yq * kZ0 / (2.0 + yq * kZ0)},
        {"series L",
         {makeElement(kKindInductor, kConnectionSeries, 0.05)},
         zl / (zl + 2 * kZ0),
         2 * kZ0 / (zl + 2 * kZ0),
         zl / (zl + 2 * kZ0)},
        {"parallel C",
         {makeElement(kKindCapacitor, kConnectionParallel, 20)},
         -yc * kZ0 / (2.0 + yc * kZ0),
         2.0 / (2.0 + yc * kZ0),
         -yc * kZ0 / (2.0 + yc * kZ0)},
        {"matched lossy line", {test::line(48, 0.3, kZ0, 0.75, 2)}, 0, std::exp(-gl), 0},
        {"transformer",
         {makeElement(kKindTransformer, kConnectionBlank, n)},
         (n2 - 1) / (n2 + 1),
         2 * n / (n2 + 1),
         -(n2 - 1) / (n2 + 1)},
        {"series L then parallel C",
         {makeElement(kKindInductor, kConnectionSeries, 0.05),
          makeElement(kKindCapacitor, kConnectionParallel, 20)},
         (zin - kZ0) / (zin + kZ0),
         2.0 * v2,
         0},
    };
}

TEST(Scattering, LadderMatchesTextbookTwoPorts) {
    const ElementContext ctx{kZ0, kFreqMhz, kLightSpeed};
    for (const Case& c : cases()) {
        const SParameters s = scatteringParameters(ladderChainMatrix(c.ladder, ctx), kZ0);
        expectNear(s.s11, c.s11, c.what);
        expectNear(s.s21, c.s21, c.what);
        expectNear(s.s12, s.s21, c.what);  // every element is reciprocal
        if (c.ladder.size() == 1) expectNear(s.s22, c.s22, c.what);
    }
}

}  // namespace
}  // namespace vdx
