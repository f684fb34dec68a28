#pragma once
// One input as the main loop routes it: a key, a left click or a wheel turn. The key queue keeps
// keys and the mouse in one typing order and hands both over as key texts, so that a prompt reading
// keys sees a mouse event as an extended key and ignores it; inputEventOf tells them apart once, and
// nothing after it looks at the mouse's key texts.
#include <string>
#include <utility>

#include "platform/keys.h"

namespace vdx {

struct InputEvent {
    enum class Kind { none, key, click, wheel };
    Kind kind = Kind::none;
    std::string key;   // of a key: its key text (one character, or character 0 and a scan code)
    MouseClick click;  // of a click
    MouseWheel wheel;  // of a wheel turn
};

// The event a polled key text stands for; "" is none.
inline InputEvent inputEventOf(std::string keyText) {
    InputEvent event;
    if (keyText.empty()) return event;
    if (mouseClickOf(keyText, event.click)) {
        event.kind = InputEvent::Kind::click;
    } else if (mouseWheelOf(keyText, event.wheel)) {
        event.kind = InputEvent::Kind::wheel;
    } else {
        event.kind = InputEvent::Kind::key;
        event.key = std::move(keyText);
    }
    return event;
}

}  // namespace vdx
