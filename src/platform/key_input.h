#pragma once
// The keyboard queue and the capture of F1..F10 as events. Backends call press() at keystroke
// time; while capture is on, F1..F10 never enter the queue and only set their pending flag.
// Every press is numbered in arrival order, so the program can tell whether a pending function key
// was typed before or after a character still waiting in the queue.
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>

namespace vdx {

// The place of a press in typing order; kNoKeyOrder stands for "after every press".
using KeyOrder = std::uint64_t;
inline constexpr KeyOrder kNoKeyOrder = std::numeric_limits<KeyOrder>::max();

class KeyInput {
  public:
    void press(const std::string& key);
    // Consumes and returns the oldest key, or "" when none is waiting.
    std::string poll();
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    void clear() { queue_.clear(); }

    void setCapture(bool on) { capture_ = on; }
    bool capturing() const { return capture_; }
    bool pending(int n) const { return n >= 1 && n <= 10 && pending_[n]; }
    // Setting a key pending counts as pressing it now; a key already pending keeps its place.
    void setPending(int n, bool on);
    bool anyPending() const;

    // The order of the oldest waiting key, or kNoKeyOrder when the queue is empty.
    KeyOrder oldestOrder() const { return queue_.empty() ? kNoKeyOrder : queue_.front().order; }
    // The order of the key last returned by poll() (kNoKeyOrder before the first).
    KeyOrder lastPolledOrder() const { return lastPolled_; }
    // The order of a pending key's first press since it was last serviced (kNoKeyOrder: not pending).
    KeyOrder pendingOrder(int n) const { return pending(n) ? pendingOrder_[n] : kNoKeyOrder; }

  private:
    struct Queued {
        std::string key;
        KeyOrder order;
    };
    std::deque<Queued> queue_;
    bool capture_ = false;
    std::array<bool, 11> pending_{};
    std::array<KeyOrder, 11> pendingOrder_{};
    KeyOrder next_ = 0;
    KeyOrder lastPolled_ = kNoKeyOrder;
};

}  // namespace vdx
