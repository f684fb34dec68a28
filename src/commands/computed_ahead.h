#pragma once
// Outcomes of a long run computed ahead in groups by worker threads while the main thread takes them
// in order and draws them. Every outcome must be computable alone from its index, so the results are
// the same bits for any number of threads. The groups are claimed in order, each by whichever thread
// claims it first; the main thread claims the group it needs when no worker has, so it never waits for
// a worker that has not started on it, and it computes every group itself when no worker thread could
// be started.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vdx {

template <typename Outcome>
class ComputedAhead {
  public:
    // Computes outcomes first..first + n - 1 into out[0..n - 1]; called on any thread, never for the
    // same place at once.
    using Compute = std::function<void(int first, int n, Outcome* out)>;

    // threads 1 computes every group on the calling thread as its first outcome is asked for; n > 1
    // starts n workers that compute groups ahead. takeOverAfter: how long the main thread waits for a
    // group a worker is at before it computes the group itself.
    ComputedAhead(int outcomes, Compute compute, int threads,
                  std::chrono::microseconds takeOverAfter = std::chrono::microseconds{25})
        : compute_(std::move(compute)),
          outcomes_(std::max(outcomes, 0)),
          groups_((outcomes_ + kGroupSize - 1) / kGroupSize),
          ring_(static_cast<std::size_t>(std::min(groups_, kRingGroups) * kGroupSize)),
          ready_(static_cast<std::size_t>(std::min(groups_, kRingGroups))),
          own_(kGroupSize),
          takeOverAfter_(takeOverAfter) {
        for (std::atomic<int>& r : ready_) r.store(-1, std::memory_order_relaxed);
        const int workers = threads > 1 ? std::min(threads, groups_ - 1) : 0;
        try {
            for (int w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked, or none: the main thread takes every group no worker claims.
        }
    }
    ~ComputedAhead() {
        {
            std::lock_guard lock(mutex_);
            stop_.store(true);
        }
        releasedChanged_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    ComputedAhead(const ComputedAhead&) = delete;
    ComputedAhead& operator=(const ComputedAhead&) = delete;

    int size() const { return outcomes_; }

    // Outcome k (0-based), asked in order; valid until an outcome of a later group is asked.
    const Outcome& at(int k) {
        const int group = k / kGroupSize;
        if (group != current_) {
            current_ = group;
            place_ = placeOf(group);
            fromOwn_ = false;
            released_.store(group);
            if (group % kWakeEvery == 0) {
                { std::lock_guard lock(mutex_); }
                releasedChanged_.notify_all();
            }
            // Groups are claimed in order and every group before this one is drawn: either no thread
            // has claimed it yet, and this one computes it, or a worker is at it.
            int unclaimed = group;
            if (nextGroup_.compare_exchange_strong(unclaimed, group + 1)) {
                // Its place may still be written by a worker whose group this thread took over.
                std::unique_lock lock(mutex_);
                readyChanged_.wait(lock, [&] { return placeWritten(group); });
                lock.unlock();
                computeGroup(group);
            } else {
                // Meanwhile it computes groups ahead that no worker has claimed. A worker that has not
                // finished soon has lost its core: this thread then computes the group for itself (the
                // same bits), and the worker's copy is never read. It waits without sleeping: a thread
                // that sleeps on a busy machine may not get its core back for milliseconds.
                const auto ready = [&] { return ready_[place_].load(std::memory_order_acquire) == group; };
                auto giveUp = std::chrono::steady_clock::now() + takeOverAfter_;
                while (!ready()) {
                    if (claimAhead()) {
                        giveUp = std::chrono::steady_clock::now() + takeOverAfter_;
                        continue;
                    }
                    if (std::chrono::steady_clock::now() < giveUp) continue;
                    computeInto(group, own_.data());
                    fromOwn_ = true;
                    break;
                }
            }
        }
        const auto index = static_cast<std::size_t>(k % kGroupSize);
        const Outcome* out = fromOwn_ ? &own_[index] : &ring_[place_ * kGroupSize + index];
        // Another core wrote the next one: its lines are asked for while this one is drawn.
        if (index + 1 < kGroupSize) {
            const auto* next = reinterpret_cast<const char*>(out + 1);
            for (std::size_t line = 0; line < sizeof(Outcome); line += 64) __builtin_prefetch(next + line);
        }
        return *out;
    }

  private:
    static constexpr int kGroupSize = 16;
    // Groups computed ahead at most: the ring the outcomes live in. The main thread claims a group only
    // once whoever wrote its place a ring before has finished, so on a machine busier than its cores a
    // worker that lost its core in a group it was taken over from holds the main thread up when it comes
    // round to that place again: with 128 groups (2 048 trials, half a millisecond of drawing) that took
    // most of a run's time there; with 1024 groups it is rare.
    static constexpr int kRingGroups = 1024;
    // Workers waiting for room wake when the main thread reaches a multiple of this group.
    static constexpr int kWakeEvery = kRingGroups / 4;

    void computeInto(int group, Outcome* out) const {
        const int first = group * kGroupSize;
        compute_(first, std::min(kGroupSize, outcomes_ - first), out);
    }
    std::size_t placeOf(int group) const {
        return static_cast<std::size_t>(group % static_cast<int>(ready_.size()));
    }
    // Whether the group before this one in its place has been written there (the place is free).
    bool placeWritten(int group) const {
        const int ring = static_cast<int>(ready_.size());
        return ready_[placeOf(group)].load(std::memory_order_acquire) == (group >= ring ? group - ring : -1);
    }
    // Computes the group into its place, which must be free, and marks it written.
    void computeGroup(int group) {
        const std::size_t place = placeOf(group);
        computeInto(group, &ring_[place * kGroupSize]);
        {
            std::lock_guard lock(mutex_);
            ready_[place].store(group, std::memory_order_release);
        }
        readyChanged_.notify_all();
    }
    // Whether the first unclaimed group exists and its place is free: once the main thread has gone
    // past the group it held and whoever computed that group has finished writing it.
    bool claimable() const {
        const int group = nextGroup_.load();
        return group < groups_ && group < released_.load() + static_cast<int>(ready_.size()) &&
               placeWritten(group);
    }
    // Claims and computes the first unclaimed group if its place is free; false when none is.
    bool claimAhead() {
        int group = nextGroup_.load();
        if (!claimable()) return false;
        if (!nextGroup_.compare_exchange_strong(group, group + 1))
            return true;  // another took it: look again
        computeGroup(group);
        return true;
    }
    void work() {
        for (;;) {
            if (stop_.load() || nextGroup_.load() >= groups_) return;
            if (claimAhead()) continue;
            // The ring is full: wait until the main thread has drawn a quarter of it. The main thread
            // passes that mark and stop_ changes under the lock, so neither is missed between the test
            // and the wait; waking only then keeps the workers from waking at every group.
            std::unique_lock lock(mutex_);
            const int wake = (released_.load() / kWakeEvery + 1) * kWakeEvery;
            releasedChanged_.wait(lock,
                                  [&] { return stop_.load() || released_.load() >= wake || claimable(); });
        }
    }

    Compute compute_;
    int outcomes_ = 0, groups_ = 0;
    std::vector<Outcome> ring_;
    std::vector<std::atomic<int>> ready_;  // the group a ring place holds, -1 while none
    std::vector<Outcome> own_;             // a group the main thread took over from a worker
    bool fromOwn_ = false;                 // the current group is read from own_
    std::chrono::microseconds takeOverAfter_;
    // Each on a cache line of its own: the workers write them while the main thread draws.
    alignas(64) std::atomic<int> nextGroup_{0};  // the first group no thread has claimed
    alignas(64) std::atomic<int> released_{0};   // groups before it are drawn: their places may be reused
    alignas(64) std::atomic<bool> stop_{false};
    alignas(64) int current_ = -1;  // the group the main thread reads
    std::size_t place_ = 0;         // and its place in the ring
    // Waits that block: a worker for a free place, the main thread for a group a worker computes.
    std::mutex mutex_;
    std::condition_variable releasedChanged_, readyChanged_;
    std::vector<std::thread> threads_;
};

}  // namespace vdx
