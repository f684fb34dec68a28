#include "view/match_band.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "design/band_response.h"
#include "design/start_values.h"
#include "view/band_edges.h"
#include "view/band_plot.h"

namespace vdx {
namespace {

// The band response of ladder on the design's start.
void ladderResponse(const MatchDesign& design, std::span<const Element> ladder,
                    std::span<const double> freqsMhz, std::span<Gamma> out) {
    bandResponse(design.design, design.settings, design.storedStart, ladder, freqsMhz, out);
}

}  // namespace

MatchRequest matchRequestOf(const MatchDesign& design) {
    const double z0 = design.settings.referenceImpedance;
    const double f0 = design.settings.workingFrequency;
    const std::vector<Element> ladder = ladderWith(design.design, {});
    Gamma output{};
    ladderResponse(design, ladder, std::span<const double>(&f0, 1), std::span<Gamma>(&output, 1));
    MatchRequest request;
    request.load = impedanceFromGamma(output, z0);
    request.target = Impedance{z0, 0};
    request.z0Ohm = z0;
    request.freqMhz = f0;
    request.lineOhm = z0;
    request.speedFactor = 1;
    request.lightSpeed = design.settings.lightSpeed;
    request.loadedQ = minimumLoadedQ(request);
    return request;
}

std::vector<Element> ladderWith(const Design& design, std::span<const Element> solution) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    std::vector<Element> ladder(design.elementTable.begin() + 1, design.elementTable.begin() + 1 + count);
    ladder.insert(ladder.end(), solution.begin(), solution.end());
    return ladder;
}

std::string_view matchElementName(const Element& e) {
    const bool series = e.connection == kConnectionSeries;
    if (e.kind == kKindInductor) return series ? "L series" : "L shunt";
    if (e.kind == kKindCapacitor) return series ? "C series" : "C shunt";
    if (e.kind != kKindLine) return "";
    if (e.connection == kLineCascade + 3) return "open stub";
    if (e.connection == kLineCascade + 4) return "short stub";
    return "line";
}

std::vector<MatchEntry> matchEntries(const MatchDesign& design, const MatchResult& result) {
    const double f0 = design.settings.workingFrequency;
    const std::vector<double> freqs = bandFrequencies(f0 / 2, 3 * f0 / 2, kBandColumns);
    std::vector<MatchEntry> entries;
    std::array<Gamma, kBandColumns> columns{};
    for (const MatchSolution& solution : result.solutions) {
        MatchEntry entry;
        entry.solution = solution;
        const std::vector<Element> ladder = ladderWith(design.design, solution.elements);
        ladderResponse(design, ladder, std::span<const double>(&f0, 1),
                       std::span<Gamma>(&entry.outputAtF0, 1));
        entry.returnLossDb = -20 * std::log10(std::hypot(entry.outputAtF0.re, entry.outputAtF0.im));
        ladderResponse(design, ladder, freqs, columns);
        const BandFigures figures = bandFigures(freqs, columns, [&](double freqMhz) {
            Gamma g{};
            ladderResponse(design, ladder, std::span<const double>(&freqMhz, 1), std::span<Gamma>(&g, 1));
            return g;
        });
        entry.swr2Band = figures.run;
        entry.swr2Run = figures.run.matched;
        if (figures.run.matched) {
            entry.swr2LowMhz = figures.run.fromMhz;
            entry.swr2HighMhz = figures.run.toMhz;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace vdx
