#include "program/function_keys.h"

#include <cstddef>

namespace vdx {

void installFunctionKeys(Program& p, const std::array<FunctionKeyHandler, 11>& table) {
    auto& keys = p.functionKeys;
    if (!keys.installed) {
        // Handlers already set (tests) are kept.
        for (int n = 1; n <= 10; ++n)
            if (!keys.handlers[n]) keys.handlers[n] = table[static_cast<std::size_t>(n)];
        keys.enabled.fill(true);
        keys.installed = true;
    }
    p.platform.keys().setCapture(true);
}

bool functionKeyWaiting(Program& p) {
    const auto& input = p.platform.keys();
    if (!input.capturing()) return false;
    for (int n = 1; n <= 10; ++n)
        if (input.pending(n) && p.functionKeys.enabled[n]) return true;
    return false;
}

void serviceEvents(Program& p) {
    serviceEventsPressedBefore(p, kNoKeyOrder);
}

bool serviceEventsPressedBefore(Program& p, KeyOrder order) {
    auto& input = p.platform.keys();
    if (!input.capturing()) return false;
    p.platform.pumpEvents();
    for (int n = 1; n <= 10; ++n) {
        if (!input.pending(n) || !p.functionKeys.enabled[n] || input.pendingOrder(n) >= order) continue;
        input.setPending(n, false);
        p.functionKeys.enabled[n] = false;
        struct Reenable {
            Program& program;
            int key;
            ~Reenable() { program.functionKeys.enabled[key] = true; }
        } reenable{p, n};
        if (const FunctionKeyHandler handler = p.functionKeys.handlers[n]) handler(p);
        return true;
    }
    return false;
}

}  // namespace vdx
