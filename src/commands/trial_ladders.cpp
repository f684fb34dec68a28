/*
 * Computes MonteCarlo trials in blocks that may run on several threads, with the same draws a
 * serial run would make. Each trial's generator state follows from its index, so computeTrials can
 * begin anywhere. It draws the values, prepares the elements, walks several ladders side by side
 * and then derives each picture. The number of draws per trial is fixed by the plan and must match
 * what computeTrials takes.
 */
#include "commands/trial_ladders.h"

#include <algorithm>
#include <thread>

#include "commands/random.h"

namespace vdx {
namespace {

constexpr std::uint64_t kRandomStep = 0x9E3779B97F4A7C15ULL;  // nextRandomBits adds it per draw
constexpr int kMostThreads = 4;

}  // namespace

int defaultTrialThreads() {
    // May be 0 where the number of cores is unknown; the clamp then still gives 1. With 4 cores
    // the result is 3, with 16 it is 4.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMostThreads);
}

namespace {

std::vector<TrialElement> trialElements(std::span<const Element> nominal, const ElementContext& context) {
    std::vector<TrialElement> elements;
    // Cut at kMaxElements, the length of the arrays in every outcome and of the prepared elements.
    for (const Element& e : nominal.first(std::min<std::size_t>(nominal.size(), kMaxElements)))
        elements.push_back(trialElement(e, context));
    return elements;
}

std::uint64_t drawsPerTrial(const TrialPlan& plan, int count) {
    std::uint64_t draws = 0;
    // Three elements of which one has a varying second value take 4 draws.
    for (int i = 0; i < count; ++i) draws += plan.secondVaries[static_cast<std::size_t>(i)] ? 2 : 1;
    return draws;
}

}  // namespace

// The plan's span still points at the caller's elements, so computeTrials reads the copy in
// nominal_.
TrialLadders::TrialLadders(const TrialPlan& plan, int threads, std::chrono::microseconds takeOverAfter)
    : plan_(plan),
      nominal_(plan.nominal.begin(), plan.nominal.end()),
      elements_(trialElements(nominal_, plan.context)),
      drawsPerTrial_(drawsPerTrial(plan, static_cast<int>(elements_.size()))),
      count_(static_cast<int>(elements_.size())),
      ahead_(
          std::max(plan.trials, 0),
          [this](int first, int n, TrialOutcome* out) { computeTrials(first, n, out); }, threads,
          takeOverAfter) {}

std::uint64_t TrialLadders::stateBeforeTrial(int k) const {
    // With 4 draws per trial, trial 2 begins 8 steps after the run's first state. Wrapping at 64
    // bits is intended and matches drawing one by one.
    return plan_.stateBefore + static_cast<std::uint64_t>(k) * drawsPerTrial_ * kRandomStep;
}

std::uint64_t TrialLadders::stateAfter(int k) const {
    return stateBeforeTrial(k + 1);
}

void TrialLadders::computeTrials(int first, int n, TrialOutcome* out) const {
    const auto count = static_cast<std::size_t>(count_);
    std::array<std::array<PreparedElement, kMaxElements>, kLaddersSideBySide> prepared;
    std::array<std::span<const PreparedElement>, kLaddersSideBySide> ladders;
    std::array<std::span<Gamma>, kLaddersSideBySide> nodes;
    for (int k0 = 0; k0 < n; k0 += static_cast<int>(kLaddersSideBySide)) {
        // The last group may be smaller than the others, so only the first side entries of the
        // arrays are filled and passed on.
        const auto side = static_cast<std::size_t>(std::min<int>(kLaddersSideBySide, n - k0));
        for (std::size_t v = 0; v < side; ++v) {
            TrialOutcome& t = out[static_cast<std::size_t>(k0) + v];
            // The state before this trial's draws, as the trials before it would have left it.
            std::uint64_t state = stateBeforeTrial(first + k0 + static_cast<int>(v));
            for (std::size_t i = 0; i < count; ++i) {
                const Element& e = nominal_[i];
                // The order of draws is fixed: main value first, then the second one, element by
                // element. Any change here gives other trials for the same state.
                t.value[i] = e.value * toleranceFactor(nextUniform(state), plan_.mainTolerance[i]);
                t.ztx[i] = e.ztx;
                // A second value that does not vary takes no draw, as drawsPerTrial counts it; an
                // extra draw would run into the next trial's numbers.
                if (plan_.secondVaries[i])
                    t.ztx[i] = e.ztx * toleranceFactor(nextUniform(state), plan_.secondTolerance[i]);
                prepared[v][i] = prepareTrial(elements_[i], t.value[i], t.ztx[i], plan_.context);
            }
            ladders[v] = std::span<const PreparedElement>(prepared[v]).first(count);
            // The nodes are written straight into the outcome, so nothing is copied after the
            // walk.
            nodes[v] = std::span(t.ladder.node);
            nodes[v][0] = plan_.start;
        }
        ladderNodesSideBySide(std::span(ladders).first(side), std::span(nodes).first(side), {1, count_});
        // A second loop, because the nodes of the whole group are ready only after the walk above.
        for (std::size_t v = 0; v < side; ++v) {
            TrialOutcome& t = out[static_cast<std::size_t>(k0) + v];
            t.picture = ladderPicture(t.ladder, count_, plan_.context.z0Ohm, plan_.qWeight);
        }
    }
}

}  // namespace vdx
