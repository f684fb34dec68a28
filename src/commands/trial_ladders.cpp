#include "commands/trial_ladders.h"

#include <algorithm>
#include <system_error>

#include "commands/random.h"

namespace vdx {
namespace {

constexpr std::uint64_t kRandomStep = 0x9E3779B97F4A7C15ULL;  // nextRandomBits adds it per draw
constexpr int kMostThreads = 4;

}  // namespace

int defaultTrialThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMostThreads);
}

TrialLadders::TrialLadders(const TrialPlan& plan, int threads, std::chrono::microseconds takeOverAfter)
    : plan_(plan),
      nominal_(plan.nominal.begin(), plan.nominal.end()),
      count_(static_cast<int>(std::min<std::size_t>(plan.nominal.size(), kMaxElements))),
      groups_((std::max(plan.trials, 0) + kGroupTrials - 1) / kGroupTrials),
      ring_(static_cast<std::size_t>(std::min(groups_, kRingGroups) * kGroupTrials)),
      ready_(static_cast<std::size_t>(std::min(groups_, kRingGroups))),
      takeOverAfter_(takeOverAfter) {
    plan_.nominal = nominal_;
    for (int i = 0; i < count_; ++i) {
        elements_.push_back(trialElement(nominal_[static_cast<std::size_t>(i)], plan.context));
        drawsPerTrial_ += plan.secondVaries[static_cast<std::size_t>(i)] ? 2 : 1;
    }
    for (std::atomic<int>& r : ready_) r.store(-1, std::memory_order_relaxed);
    own_.resize(kGroupTrials);
    const int workers = threads > 1 ? std::min(threads, groups_ - 1) : 0;
    try {
        for (int w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked, or none: the main thread takes every group no worker claims.
    }
}

TrialLadders::~TrialLadders() {
    {
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    releasedChanged_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::uint64_t TrialLadders::stateBeforeTrial(int k) const {
    return plan_.stateBefore + static_cast<std::uint64_t>(k) * drawsPerTrial_ * kRandomStep;
}

std::uint64_t TrialLadders::stateAfter(int k) const {
    return stateBeforeTrial(k + 1);
}

void TrialLadders::computeTrials(int group, TrialOutcome* out) const {
    const int first = group * kGroupTrials;
    const int n = std::min(kGroupTrials, plan_.trials - first);
    const auto count = static_cast<std::size_t>(count_);
    std::array<std::array<PreparedElement, kMaxElements>, kLaddersSideBySide> prepared;
    std::array<std::span<const PreparedElement>, kLaddersSideBySide> ladders;
    std::array<std::span<Gamma>, kLaddersSideBySide> nodes;
    for (int k0 = 0; k0 < n; k0 += static_cast<int>(kLaddersSideBySide)) {
        const auto side = static_cast<std::size_t>(std::min<int>(kLaddersSideBySide, n - k0));
        for (std::size_t v = 0; v < side; ++v) {
            TrialOutcome& t = out[static_cast<std::size_t>(k0) + v];
            // The state before this trial's draws, as the trials before it would have left it.
            std::uint64_t state = stateBeforeTrial(first + k0 + static_cast<int>(v));
            for (std::size_t i = 0; i < count; ++i) {
                const Element& e = nominal_[i];
                t.value[i] = e.value * toleranceFactor(nextUniform(state), plan_.mainTolerance[i]);
                t.ztx[i] = e.ztx;
                if (plan_.secondVaries[i])
                    t.ztx[i] = e.ztx * toleranceFactor(nextUniform(state), plan_.secondTolerance[i]);
                prepared[v][i] = prepareTrial(elements_[i], t.value[i], t.ztx[i], plan_.context);
            }
            ladders[v] = std::span<const PreparedElement>(prepared[v]).first(count);
            nodes[v] = std::span(t.ladder.node);
            nodes[v][0] = plan_.start;
        }
        ladderNodesSideBySide(std::span(ladders).first(side), std::span(nodes).first(side), {1, count_});
        for (std::size_t v = 0; v < side; ++v) {
            TrialOutcome& t = out[static_cast<std::size_t>(k0) + v];
            t.picture = ladderPicture(t.ladder, count_, plan_.context.z0Ohm, plan_.qWeight);
        }
    }
}

std::size_t TrialLadders::placeOf(int group) const {
    return static_cast<std::size_t>(group % static_cast<int>(ready_.size()));
}

bool TrialLadders::placeWritten(int group) const {
    const int ring = static_cast<int>(ready_.size());
    return ready_[placeOf(group)].load(std::memory_order_acquire) == (group >= ring ? group - ring : -1);
}

void TrialLadders::computeGroup(int group) {
    const std::size_t place = placeOf(group);
    computeTrials(group, &ring_[place * kGroupTrials]);
    {
        std::lock_guard lock(mutex_);
        ready_[place].store(group, std::memory_order_release);
    }
    readyChanged_.notify_all();
}

bool TrialLadders::claimable() const {
    // A group's place is free once the main thread has gone past the group it held and whoever
    // computed that group has finished writing it.
    const int group = nextGroup_.load();
    return group < groups_ && group < released_.load() + static_cast<int>(ready_.size()) &&
           placeWritten(group);
}

bool TrialLadders::claimAhead() {
    int group = nextGroup_.load();
    if (!claimable()) return false;
    if (!nextGroup_.compare_exchange_strong(group, group + 1)) return true;  // another took it: look again
    computeGroup(group);
    return true;
}

void TrialLadders::work() {
    for (;;) {
        if (stop_.load() || nextGroup_.load() >= groups_) return;
        if (claimAhead()) continue;
        // The ring is full: wait until the main thread has drawn a quarter of it. The main thread
        // passes that mark and stop_ changes under the lock, so neither is missed between the test and
        // the wait; waking only then keeps the workers from waking at every group.
        std::unique_lock lock(mutex_);
        const int wake = (released_.load() / kWakeEvery + 1) * kWakeEvery;
        releasedChanged_.wait(lock, [&] { return stop_.load() || released_.load() >= wake || claimable(); });
    }
}

const TrialOutcome& TrialLadders::trial(int k) {
    const int group = k / kGroupTrials;
    const std::size_t place = placeOf(group);
    if (group != current_) {
        current_ = group;
        fromOwn_ = false;
        released_.store(group);
        if (group % kWakeEvery == 0) {
            { std::lock_guard lock(mutex_); }
            releasedChanged_.notify_all();
        }
        // Groups are claimed in order and every group before this one is drawn: either no thread has
        // claimed it yet, and this one computes it, or a worker is at it.
        int unclaimed = group;
        if (nextGroup_.compare_exchange_strong(unclaimed, group + 1)) {
            // Its place may still be written by a worker whose group this thread took over.
            std::unique_lock lock(mutex_);
            readyChanged_.wait(lock, [&] { return placeWritten(group); });
            lock.unlock();
            computeGroup(group);
        } else {
            // Meanwhile it computes groups ahead that no worker has claimed. A worker that has not
            // finished soon has lost its core: this thread then computes the group for itself (the same
            // bits), and the worker's copy is never read.
            // It waits without sleeping: a thread that sleeps on a busy machine may not get its core back
            // for milliseconds.
            const auto ready = [&] { return ready_[place].load(std::memory_order_acquire) == group; };
            auto giveUp = std::chrono::steady_clock::now() + takeOverAfter_;
            while (!ready()) {
                if (claimAhead()) {
                    giveUp = std::chrono::steady_clock::now() + takeOverAfter_;
                    continue;
                }
                if (std::chrono::steady_clock::now() < giveUp) continue;
                computeTrials(group, own_.data());
                fromOwn_ = true;
                break;
            }
        }
    }
    const auto trial = static_cast<std::size_t>(k % kGroupTrials);
    return fromOwn_ ? own_[trial] : ring_[place * kGroupTrials + trial];
}

}  // namespace vdx
