#pragma once
// MonteCarlo's trials computed ahead: the random factors of each trial and the ladder they give, in
// groups of trials that worker threads compute while the main thread draws the trials before them.
// Every trial's draws come from its own place in the generator's sequence (splitmix64 steps by a
// constant, so the state before the draws of trial k is known without drawing the trials before it),
// and every trial is computed alone from the nominal elements: the results are the same bits for any
// number of threads, and the same as drawing and computing the trials one after the other.
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "commands/computed_ahead.h"
#include "rf/trial_elements.h"
#include "view/engine.h"

namespace vdx {

// What a run asks for: the nominal elements (1..count of the ladder), the tolerance of each element's
// main value and of its second value where it has one that varies, the start, the context and the
// generator's state before the first trial. A trial draws element by element, the main value before
// the second.
struct TrialPlan {
    std::span<const Element> nominal;
    std::array<double, kMaxElements> mainTolerance{}, secondTolerance{};
    std::array<bool, kMaxElements> secondVaries{};
    Gamma start;
    ElementContext context;
    double qWeight = 0;  // the engine's, for the Q penalty of each trial's picture
    std::uint64_t stateBefore = 0;
    int trials = 0;
};

struct TrialOutcome {
    LadderOutputs ladder;                             // nodes 0..count
    LadderPicture picture;                            // the ladder as the chart shows it
    std::array<double, kMaxElements> value{}, ztx{};  // the trial's values, element by element
};

// Threads a run uses by default: a few workers beside the main thread, fewer on a small machine.
int defaultTrialThreads();

// The trials of a run computed ahead (commands/computed_ahead) while the main thread draws the trials
// before them.
class TrialLadders {
  public:
    // threads 1 computes every trial on the calling thread as it is asked for; n > 1 starts n workers.
    // takeOverAfter: how long the main thread waits for trials a worker is at before it computes them
    // itself.
    TrialLadders(const TrialPlan& plan, int threads,
                 std::chrono::microseconds takeOverAfter = std::chrono::microseconds{25});

    // Trial k (0-based), asked in order.
    const TrialOutcome& trial(int k) { return ahead_.at(k); }
    // The generator's state after trial k's draws.
    std::uint64_t stateAfter(int k) const;

  private:
    std::uint64_t stateBeforeTrial(int k) const;
    void computeTrials(int first, int n, TrialOutcome* out) const;

    TrialPlan plan_;
    std::vector<Element> nominal_;
    std::vector<TrialElement> elements_;
    std::uint64_t drawsPerTrial_ = 0;
    int count_ = 0;
    // Last: its workers start when it is made and read the members above.
    ComputedAhead<TrialOutcome> ahead_;
};

}  // namespace vdx
