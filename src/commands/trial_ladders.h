#pragma once
// MonteCarlo's trials computed ahead: the random factors of each trial and the ladder they give, in
// groups of trials that worker threads compute while the main thread draws the trials before them.
// Every trial's draws come from its own place in the generator's sequence (splitmix64 steps by a
// constant, so the state before the draws of trial k is known without drawing the trials before it),
// and every trial is computed alone from the nominal elements: the results are the same bits for any
// number of threads, and the same as drawing and computing the trials one after the other.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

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

// The trials are computed in groups, in order: each group by whichever thread claims it first. The
// main thread claims the group it needs when no worker has, so it never waits for a worker that has
// not started on it, and it runs alone when no worker thread could be started.
class TrialLadders {
  public:
    // threads 1 computes every group on the calling thread as its first trial is asked for; n > 1
    // starts n workers that compute groups ahead while the calling thread draws.
    // takeOverAfter: how long the main thread waits for a group a worker is at before it computes
    // the group itself.
    TrialLadders(const TrialPlan& plan, int threads,
                 std::chrono::microseconds takeOverAfter = std::chrono::microseconds{25});
    ~TrialLadders();
    TrialLadders(const TrialLadders&) = delete;
    TrialLadders& operator=(const TrialLadders&) = delete;

    // Trial k (0-based), asked in order.
    const TrialOutcome& trial(int k);
    // The generator's state after trial k's draws.
    std::uint64_t stateAfter(int k) const;

  private:
    static constexpr int kGroupTrials = 16;
    // Groups computed ahead at most: the ring the outcomes live in.
    static constexpr int kRingGroups = 128;
    // Workers waiting for room wake when the main thread reaches a multiple of this group.
    static constexpr int kWakeEvery = kRingGroups / 4;
    std::uint64_t stateBeforeTrial(int k) const;
    void computeTrials(int group, TrialOutcome* out) const;
    std::size_t placeOf(int group) const;
    // Whether the group before this one in its place has been written there (the place is free).
    bool placeWritten(int group) const;
    // Computes the group into its place, which must be free, and marks it written.
    void computeGroup(int group);
    // Whether the first unclaimed group exists and its place is free.
    bool claimable() const;
    // Claims and computes the first unclaimed group if its place is free; false when none is.
    bool claimAhead();
    void work();

    TrialPlan plan_;
    std::vector<Element> nominal_;
    std::vector<TrialElement> elements_;
    std::uint64_t drawsPerTrial_ = 0;
    int count_ = 0, groups_ = 0;
    std::vector<TrialOutcome> ring_;
    std::vector<TrialOutcome> own_;        // a group the main thread took over from a worker
    bool fromOwn_ = false;                 // the current group is read from own_
    std::vector<std::atomic<int>> ready_;  // the group a ring place holds, -1 while none
    std::chrono::microseconds takeOverAfter_;
    // Each on a cache line of its own: the workers write them while the main thread draws.
    alignas(64) std::atomic<int> nextGroup_{0};  // the first group no thread has claimed
    alignas(64) std::atomic<int> released_{0};   // groups before it are drawn: their places may be reused
    alignas(64) std::atomic<bool> stop_{false};
    alignas(64) int current_ = -1;  // the group the main thread reads
    // Waits that block: a worker for a free place, the main thread for a group a worker computes.
    std::mutex mutex_;
    std::condition_variable releasedChanged_, readyChanged_;
    std::vector<std::thread> threads_;
};

}  // namespace vdx
