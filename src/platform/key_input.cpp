#include "platform/key_input.h"

#include "platform/keys.h"

namespace vdx {

void KeyInput::press(const std::string& key) {
    if (key.empty()) return;
    if (capture_) {
        if (const int n = functionKeyNumber(key)) {
            setPending(n, true);
            return;
        }
    }
    queue_.push_back(Queued{key, next_++});
}

std::string KeyInput::poll() {
    if (queue_.empty()) return {};
    Queued front = std::move(queue_.front());
    queue_.pop_front();
    lastPolled_ = front.order;
    return std::move(front.key);
}

void KeyInput::setPending(int n, bool on) {
    if (n < 1 || n > 10) return;
    // However often a key is pressed before it is serviced, it is one event, typed at its first press.
    if (on && !pending_[n]) pendingOrder_[n] = next_++;
    pending_[n] = on;
}

bool KeyInput::anyPending() const {
    for (int n = 1; n <= 10; ++n)
        if (pending_[n]) return true;
    return false;
}

}  // namespace vdx
