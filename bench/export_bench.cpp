// The band export of an eight-element design: the response at every frequency, and with it the text of
// the Touchstone and CSV files. Items are frequency points; the goal is above a million a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/band_export.h"
#include "core/program_state.h"
#include "network/band_response.h"
#include "rf/conversions.h"

namespace {

constexpr int kPoints = 10000;

// Start 25 - j30 ohm at 100 MHz, R with a series C (so the start follows the frequency), and a ladder of
// every kind of element.
std::unique_ptr<vdx::ProgramState> design() {
    auto s = std::make_unique<vdx::ProgramState>();
    s->referenceImpedance = 50;
    s->workingFrequency = 100;
    s->startImpedanceMode = 2;
    s->startEntry.firstValue = 25;
    s->startEntry.secondValue = 53;
    s->startEntry.unitLetter = 'C';
    const double kinds[8][6] = {
        {vdx::kKindInductor, 0.05, vdx::kConnectionSeries, 0, 0, 0},
        {vdx::kKindCapacitor, 20, vdx::kConnectionParallel, 0, 0, 0},
        {vdx::kKindLine, 0.3, 52, 50, 0.66, 0.02},
        {vdx::kKindImpedance, 10, vdx::kConnectionSeries, 5, 0, 0},
        {vdx::kKindLine, 1.1, 48, 75, 0.8, 0.05},
        {vdx::kKindCapacitor, 15, vdx::kConnectionSeries, 0, 0, 0},
        {vdx::kKindInductor, 0.2, vdx::kConnectionParallel, 0, 0, 0},
        {vdx::kKindTransformer, 1.2, vdx::kConnectionBlank, 0, 0, 0},
    };
    for (int i = 0; i < 8; ++i) {
        vdx::Element& e = s->elementTable[static_cast<std::size_t>(i + 1)];
        e.kind = kinds[i][0];
        e.value = kinds[i][1];
        e.connection = kinds[i][2];
        e.ztx = kinds[i][3];
        e.speedFactor = kinds[i][4];
        e.attenuation = kinds[i][5];
    }
    s->elementCount = 8;
    return s;
}

void BM_BandResponse(benchmark::State& state) {
    const auto s = design();
    const std::vector<double> freqs = vdx::bandFrequencies(50, 150, kPoints);
    std::vector<vdx::Gamma> gammas(freqs.size());
    for (auto _ : state) {
        vdx::bandResponse(*s, freqs, gammas);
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
        vdx::bandResponse(*s, freqs, gammas);
        const std::string text = csv ? vdx::csvExportText(freqs, gammas, 50)
                                     : vdx::touchstoneExportText(freqs, gammas, 50, {"3.vdx", ""});
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetLabel(csv ? "csv" : "s1p");
}
BENCHMARK(BM_ExportText)->Arg(0)->Arg(1);

}  // namespace
