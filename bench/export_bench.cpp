// The band export of an eight-element design: the response at every frequency, and with it the text of
// the Touchstone and CSV files. Items are frequency points; the goal is above a million a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_ladder.h"
#include "design/band_response.h"
#include "design/csv_export.h"
#include "design/program_state.h"
#include "design/start_values.h"
#include "design/touchstone.h"
#include "rf/conversions.h"

namespace {

constexpr int kPoints = 10000;

// Start 25 - j30 ohm at 100 MHz, R with a series C (so the start follows the frequency), and a ladder of
// every kind of element.
std::unique_ptr<vdx::ProgramState> design() {
    auto s = std::make_unique<vdx::ProgramState>();
    s->settings.referenceImpedance = 50;
    s->settings.workingFrequency = 100;
    s->design.startImpedanceMode = 2;
    s->design.startEntry.firstValue = 25;
    s->design.startEntry.secondValue = 53;
    s->design.startEntry.unitLetter = 'C';
    bench::setLadder(*s, bench::kMixedLadder);
    return s;
}

void BM_BandResponse(benchmark::State& state) {
    const auto s = design();
    const std::vector<double> freqs = vdx::bandFrequencies(50, 150, kPoints);
    std::vector<vdx::Gamma> gammas(freqs.size());
    for (auto _ : state) {
        vdx::bandResponse(s->design, s->settings, vdx::storedStartGamma(s->engine), freqs, gammas);
        benchmark::DoNotOptimize(gammas.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_BandResponse);

// The whole export but reading and writing the files: the band, the response and the text.
void BM_ExportText(benchmark::State& state) {
    const bool csv = state.range(0) == 1;
    const auto s = design();
    for (auto _ : state) {
        const std::vector<double> freqs = vdx::bandFrequencies(50, 150, kPoints);
        std::vector<vdx::Gamma> gammas(freqs.size());
        vdx::bandResponse(s->design, s->settings, vdx::storedStartGamma(s->engine), freqs, gammas);
        const std::string text = csv ? vdx::csvExportText(freqs, gammas, 50)
                                     : vdx::touchstoneExportText(freqs, gammas, 50, {"3.vdx", ""});
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetLabel(csv ? "csv" : "s1p");
}
BENCHMARK(BM_ExportText)->Arg(0)->Arg(1);

}  // namespace
