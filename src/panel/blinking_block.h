#pragma once
// The blinking block of an input field, shared by the number field and the name field.
#include <cmath>
#include <string>

#include "layout/panel_layout.h"
#include "platform/keys.h"
#include "program/program.h"

namespace vdx {

inline constexpr char kBlockCharacter = static_cast<char>(254);
// Seconds per colour of the block.
inline constexpr double kInputBlinkSeconds = 0.3;

// The blinking block of the input field, timed in real seconds: colour 12 for one phase, 14 for
// the next. A reset starts a colour-12 phase at once. The next change is kept, never worked out
// again from the clock: (t - start) / phase rounds below a deadline the clock has reached, and the
// field would then wait for that deadline for ever.
class BlinkingBlock {
  public:
    explicit BlinkingBlock(Program& p) : p_(p) { reset(); }
    void reset() {
        nextChange_ = p_.platform.now();
        colour_ = kBlinkYellowColour;
    }
    // Draws the block at the text cursor when a new phase has begun (moving the cursor past it).
    void tick() {
        const double now = p_.platform.now();
        if (now >= nextChange_) {
            // Phases that went by unseen (a long wait) still count, so the colours keep their order.
            const double missed = std::floor((now - nextChange_) / kInputBlinkSeconds);
            if (std::fmod(missed, 2.0) == 0)
                colour_ = colour_ == kBlinkRedColour ? kBlinkYellowColour : kBlinkRedColour;
            nextChange_ += (missed + 1) * kInputBlinkSeconds;
            if (!(nextChange_ > now)) nextChange_ = now + kInputBlinkSeconds;
            setColour(p_, colour_);
            printText(p_, std::string(1, kBlockCharacter));
        }
        setColour(p_, kTextColour);
    }
    // Always later than the clock after a tick.
    double nextChange() const { return nextChange_; }

  private:
    Program& p_;
    double nextChange_ = 0;
    int colour_ = kBlinkYellowColour;
};

// The next key typed into a field whose block is at (row, *column), blinking it meanwhile; never "".
// Esc takes the block away: the field ends there.
inline std::string nextFieldKey(Program& p, BlinkingBlock& block, int row, const int& column) {
    for (;;) {
        const std::string k = p.platform.pollKey();
        locate(p, row, column);
        block.tick();
        if (k.size() == 1 && k[0] == kKeyEsc) {
            locate(p, row, column);
            printText(p, " ");
        }
        if (!k.empty()) return k;
        p.platform.idle(block.nextChange());
    }
}

// Backspace: the block one column back, and the cell it stood in blank.
inline void fieldStepBack(Program& p, BlinkingBlock& block, int row, int& column) {
    --column;
    locate(p, row, column);
    block.reset();
    block.tick();
    printText(p, " ");
}

// A typed character echoed at the block's column, which moves on; a field that is full (the column
// has reached inputRightLimit) refuses it audibly rather than losing it unnoticed. False: refused.
inline bool echoInField(Program& p, int row, int& column, const std::string& key) {
    locate(p, row, column);
    if (column >= p.state.panel.inputRightLimit) {
        p.platform.beep();
        return false;
    }
    printText(p, key);
    ++column;
    return true;
}

}  // namespace vdx
