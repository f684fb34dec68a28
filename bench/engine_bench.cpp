// computeNetwork over a full ladder of eight elements: erase and redraw every arc.
#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "bench_keys.h"
#include "bench_ladder.h"
#include "commands/frequency.h"
#include "platform/headless_platform.h"
#include "platform/key_script.h"
#include "program/program.h"
#include "rf/conversions.h"
#include "view/engine.h"

namespace {

struct Bench {
    vdx::Raster screen;
    vdx::ProgramState state;
    vdx::HeadlessPlatform platform{screen, {}};
    vdx::Program program{state, platform, screen};

    explicit Bench(double pointsPerArc) {
        state.settings.referenceImpedance = 50;
        state.settings.workingFrequency = 100;
        state.settings.pointsPerArc = state.engine.drawnPointsPerArc = pointsPerArc;
        vdx::setChartViewport(program);
        vdx::makeDotImages(program);
        const vdx::Gamma start = vdx::gammaFromImpedance(25, -30, 50);
        state.engine.gammaTable[0] = {start.re, start.im, 1};
        bench::setLadder(state, bench::kMixedLadder);
    }
    void compute() {
        state.engine.computeFrom = 1;
        state.engine.computeTo = 8;
        vdx::computeNetwork(program, {1, 8});
    }
};

void computeEightElements(benchmark::State& run, double pointsPerArc) {
    Bench bench(pointsPerArc);
    bench.compute();
    for (auto _ : run) {
        bench.compute();
        benchmark::DoNotOptimize(bench.state.engine.outputGamma);
    }
}

void BM_ComputeNetwork8At100Points(benchmark::State& run) {
    computeEightElements(run, 100);
}
void BM_ComputeNetwork8At1Point(benchmark::State& run) {
    computeEightElements(run, 1);
}

// A whole sweep of 5000 frequency steps over the eight-element ladder (100 to 149.99 MHz by 0.01),
// with its prompts answered from a typed-ahead script, the f0 row printed and the locus marked.
void BM_Sweep5000Steps(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        std::vector<vdx::ScriptStep> steps =
            benchKeySteps("{burst}100{Enter}149.995{Enter}0.01{Enter}1000{Enter}{/burst}");
        Bench bench(20);
        vdx::HeadlessPlatform platform(bench.screen, std::move(steps));
        vdx::Program program(bench.state, platform, bench.screen);
        bench.compute();
        run.ResumeTiming();
        vdx::frequencySweep(program);
        benchmark::DoNotOptimize(bench.state.marks.markedCount);
    }
}

BENCHMARK(BM_ComputeNetwork8At100Points);
BENCHMARK(BM_ComputeNetwork8At1Point);
BENCHMARK(BM_Sweep5000Steps)->Unit(benchmark::kMillisecond);

}  // namespace
