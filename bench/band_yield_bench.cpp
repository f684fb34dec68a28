// The yield of a band requirement on the eight-element reference network (two stubs, lossy lines): 100 000
// trials over the band view's 400 columns, every value at 5 %. scripts/bench then runs the same work
// in numpy, vectorised over trials and columns (bench/band_yield_numpy.py).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_ladder.h"
#include "commands/band_yield.h"
#include "rf/conversions.h"

namespace {

void BM_BandYield100000Trials400Columns(benchmark::State& run) {
    auto state = std::make_unique<vdx::ProgramState>();
    state->settings.referenceImpedance = 50;
    state->settings.workingFrequency = 145;
    bench::setLadder(*state, bench::kReferenceLadder);
    const vdx::Gamma start = vdx::gammaFromImpedance(12.5, -30, 50);
    vdx::YieldRequest request;
    request.requirement = {140, 150, 3};
    request.tolerances = {5, 5, 5, 5, 5, 5};
    request.trials = 100000;
    request.seed = 1;
    for (auto _ : run) {
        const vdx::YieldSummary summary = vdx::bandYield(state->design, state->settings, start, request);
        benchmark::DoNotOptimize(summary.passed);
    }
}
BENCHMARK(BM_BandYield100000Trials400Columns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
