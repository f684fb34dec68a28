// The heavy commands over the eight-element reference network (every kind, two stubs, lossy
// lines), each run whole with its drawing and text, its prompts answered from a typed-ahead script:
// MonteCarlo (99999 trials at 0.2 %), autotune onto the chart centre, and a 5000-step sweep from
// f0 / 2 to 3 f0 / 2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/commands.h"
#include "app/startup.h"
#include "bench_keys.h"
#include "bench_ladder.h"
#include "commands/autotune.h"
#include "commands/frequency.h"
#include "commands/montecarlo.h"
#include "platform/headless_platform.h"
#include "platform/key_script.h"
#include "program/function_keys.h"
#include "program/program.h"
#include "rf/conversions.h"
#include "view/engine.h"

namespace {

// Z0 50 ohm, f0 145 MHz, start 12.5 - j30 ohm, c 299.792 m MHz.
struct ReferenceNetwork {
    vdx::Raster screen;
    vdx::ProgramState state;
    vdx::HeadlessPlatform platform;
    vdx::Program program{state, platform, screen};

    explicit ReferenceNetwork(const std::string& keys) : platform(screen, benchKeySteps(keys)) {
        state.messages = vdx::messageTableFor(vdx::Language::english);
        state.settings.language = 'E';
        state.settings.referenceImpedance = 50;
        state.settings.workingFrequency = 145;
        state.settings.configuredPointsPerArc = state.settings.pointsPerArc = state.engine.drawnPointsPerArc =
            20;
        vdx::setChartViewport(program);
        vdx::makeDotImages(program);
        vdx::installFunctionKeys(program);
        const vdx::Gamma start = vdx::gammaFromImpedance(12.5, -30, 50);
        state.engine.gammaTable[0] = {start.re, start.im, 1};
        bench::setLadder(state, bench::kReferenceLadder);
        state.engine.computeFrom = 1;
        state.engine.computeTo = 8;
        vdx::computeNetwork(program, {1, 8});
    }
};

template <typename Run>
void runWhole(benchmark::State& run, const std::string& keys, Run command) {
    for (auto _ : run) {
        run.PauseTiming();
        auto bench = std::make_unique<ReferenceNetwork>(keys);
        run.ResumeTiming();
        command(*bench);
        benchmark::DoNotOptimize(bench->state.engine.outputGamma);
        run.PauseTiming();
        bench.reset();
        run.ResumeTiming();
    }
}

// The six tolerances (Z, C, L, line length, line impedance, N) at 0.2 % and 99999 trials.
void BM_MonteCarlo99999Trials(benchmark::State& run) {
    runWhole(run, "{burst}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}99999{Enter}{/burst}",
             [](ReferenceNetwork& n) { vdx::monteCarloRun(n.program); });
}

// The same prompts with no trial: what the run costs around its trials.
void BM_MonteCarloNoTrials(benchmark::State& run) {
    runWhole(run, "{burst}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0.2{Enter}0{Enter}{/burst}",
             [](ReferenceNetwork& n) { vdx::monteCarloRun(n.program); });
}

// "#" with the cursor on the chart centre: all seven passes over the eight elements.
void BM_AutotuneEightElements(benchmark::State& run) {
    runWhole(run, "", [](ReferenceNetwork& n) {
        n.state.panel.cursorX = 234;
        n.state.panel.cursorY = 173;
        vdx::autotune(n.program);
    });
}

// 72.5 to 217.5 MHz by 0.029 MHz, a cross every 1000 steps.
void BM_SweepEightElements5000Steps(benchmark::State& run) {
    runWhole(run, "{burst}72.5{Enter}217.4855{Enter}0.029{Enter}1000{Enter}{/burst}",
             [](ReferenceNetwork& n) { vdx::frequencySweep(n.program); });
}

BENCHMARK(BM_MonteCarlo99999Trials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteCarloNoTrials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutotuneEightElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepEightElements5000Steps)->Unit(benchmark::kMillisecond);

}  // namespace
