/*
 * Lists the frequencies of a sweep and computes each pass from a private copy of the design. The
 * constructor copies what the passes need out of the program state and then hands computePasses to
 * the look-ahead, which calls it for blocks of passes. Since a pass uses nothing from its
 * neighbours, blocks can be computed in any order.
 */
#include "commands/sweep_passes.h"

#include <algorithm>

#include "design/start_values.h"
#include "text/number_format.h"

namespace vdx {

std::string workingFrequencyText(double freqMhz) {
    return formatInField("#######.####", freqMhz, 12) + " MHz";
}

std::vector<double> sweepFrequencies(double startMhz, double stopMhz, double incrementMhz) {
    std::vector<double> freqs;
    double f = startMhz;
    // The sign of the increment sets the direction: 10 to 11 by 0.5 gives 10, 10.5 and 11, and a
    // negative step counts down to the stop. A start already past the stop gives no passes.
    while (incrementMhz >= 0 ? f <= stopMhz : f >= stopMhz) {
        freqs.push_back(f);
        const double next = f + incrementMhz;
        // An increment of 0, or one too small to change f, would otherwise loop forever; the sweep
        // ends after the pass just added.
        if (next == f) break;
        f = next;
    }
    return freqs;
}

namespace {

std::array<Element, kMaxElements> elementsOf(const Design& d) {
    std::array<Element, kMaxElements> elements{};
    std::copy_n(d.elementTable.begin() + 1, kMaxElements, elements.begin());
    return elements;
}

}  // namespace

SweepPasses::SweepPasses(const ProgramState& s, std::vector<double> freqs, int threads)
    : freqs_(std::move(freqs)),
      elements_(elementsOf(s.design)),
      count_(std::clamp(s.design.elementCount, 0, kMaxElements)),
      start_(storedStartGamma(s.engine)),
      z0Ohm_(s.settings.referenceImpedance),
      lightSpeed_(s.settings.lightSpeed),
      qWeight_(s.engine.qWeight),
      ahead_(
          static_cast<int>(freqs_.size()),
          [this](int first, int n, SweepPass* out) { computePasses(first, n, out); }, threads) {}

void SweepPasses::computePasses(int first, int n, SweepPass* out) const {
    for (int k = 0; k < n; ++k) {
        SweepPass& pass = out[k];
        pass.freqMhz = freqs_[static_cast<std::size_t>(first + k)];
        pass.freqText = workingFrequencyText(pass.freqMhz);
        const ElementContext context{z0Ohm_, pass.freqMhz, lightSpeed_};
        pass.ladder.node[0] = start_;
        // Without elements the ladder is node 0 alone, and the picture keeps its default.
        if (count_ > 0) {
            ladderNodes(elements_, context, pass.ladder.node, {1, count_});
            pass.picture = ladderPicture(pass.ladder, count_, z0Ohm_, qWeight_);
        }
        pass.readout = computeReadout(start_, z0Ohm_, pass.freqMhz);
    }
}

}  // namespace vdx
