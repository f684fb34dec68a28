#pragma once
// After an F10 run on a design with a band requirement: the yield of the run's own trials against the
// requirement, shown over the chart until a key.
#include <cstdint>

#include "commands/band_yield.h"
#include "program/program.h"

namespace vdx {

// The trials that took the generator from stateBefore to stateAfter (F10's, with the tolerances it
// asked), evaluated over the requirement's band: the yield and its interval on panel rows 22-23, the worst
// trial's SWR and the return loss at f0 under the plot, and the histogram of the trials' worst SWR in
// the band view's plot area with the limit as a line. "C" turns to the return loss of the first 50
// trials over the band, dim, with the limit, and back; any other key puts the chart and the panel
// back. Nothing without a requirement or a trial.
void showRunYield(Program& p, std::uint64_t stateBefore, std::uint64_t stateAfter,
                  const TolerancePercents& tolerances);

// F10: MonteCarlo (commands/montecarlo), then the yield of its trials with the tolerances it asked.
void monteCarloWithYield(Program& p);

}  // namespace vdx
