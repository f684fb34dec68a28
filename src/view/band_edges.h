#pragma once
// The band view's figures on the exact response rather than on its 400 columns: the best return
// loss by a golden-section search around the best column, and the edges of the SWR < 2 run around
// it by bisection between the last column inside and the first outside. The response is asked for at
// single frequencies through a callable, so these stay pure and the figures do not depend on where
// the columns fell. No drawing.
#include <functional>
#include <span>

#include "view/band_plot.h"

namespace vdx {

// The output Γ at one frequency in MHz.
using GammaAt = std::function<Gamma(double freqMhz)>;

// The frequency between insideMhz (SWR < 2 there) and outsideMhz (not) where the SWR reaches 2,
// bisected down to neighbouring doubles (far below the 1 kHz and 1e-6 that the panel's three
// decimals need); the frequency returned is the last one found inside. Either side may be the higher.
double swrEdgeBetween(const GammaAt& gammaAt, double insideMhz, double outsideMhz);

struct BandMinimum {
    double freqMhz = 0;
    double magnitude = 0;  // |Γ| there; infinity for a Γ that is not finite
};
// The smallest |Γ| within fromMhz..toMhz by golden-section search, for a response with one dip there;
// never worse than the better end.
BandMinimum smallestReflection(const GammaAt& gammaAt, double fromMhz, double toMhz);

// What the panel shows: the best return loss and the SWR < 2 run around it.
struct BandFigures {
    double bestMhz = 0;
    double bestLossDb = 0;
    BandRun run;
};
// The figures of the band whose columns are freqsMhz (rising) with outputs columns (same size), refined on
// gammaAt: the best point searched between the neighbours of the best column, the run's edges bisected
// between columns. A run that reaches the band's first or last column is cut there. A dip so narrow that it
// falls between columns still counts when its refined bottom is below SWR 2.
BandFigures bandFigures(std::span<const double> freqsMhz, std::span<const Gamma> columns,
                        const GammaAt& gammaAt);

}  // namespace vdx
