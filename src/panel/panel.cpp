#include "panel/panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "layout/panel_layout.h"
#include "platform/keys.h"
#include "program/function_keys.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr char kBlockCharacter = static_cast<char>(254);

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

bool acceptedInFieldCharacter(char k) {
    return (k >= '0' && k <= '9') || k == '.' || k == '-' || k == 'E' || k == 'e';
}

// The input field's keys and echo; `takes` says which characters it stores.
template <class Takes>
InputResult typedText(Program& p, int row, int column, Takes takes) {
    std::array<char, 31> buffer{};
    int c = column;
    BlinkingBlock block(p);
    locate(p, row, column);
    block.tick();
    for (;;) {
        const std::string k = p.platform.pollKey();
        locate(p, row, c);
        block.tick();
        if (k.size() == 1 && k[0] == kKeyEnter) break;
        if (k.size() == 1 && k[0] == kKeyEsc) {
            locate(p, row, c);
            printText(p, " ");
            InputResult cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        if (k.empty()) {
            p.platform.idle(block.nextChange());
            continue;
        }
        if (k.size() != 1) continue;  // extended keys
        const char key = k[0];
        if (key == kKeyBackspace && c > column) {
            --c;
            locate(p, row, c);
            block.reset();
            block.tick();
            printText(p, " ");
        } else if (takes(key)) {
            locate(p, row, c);
            const int position = c - column;
            if (c < p.state.panel.inputRightLimit && position >= 0 &&
                position < static_cast<int>(buffer.size())) {
                buffer[static_cast<std::size_t>(position)] = key;
                printText(p, k);
                ++c;
            } else {
                // The field is full: the character is refused audibly, not lost unnoticed.
                p.platform.beep();
            }
        }
    }
    locate(p, row, c);
    printText(p, " ");
    InputResult result;
    const int length = c - column;
    result.text.assign(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    return result;
}

// The cells of a text row as pixels, whatever viewport is in force.
Image captureCells(Program& p, int row, int firstColumn, int lastColumn) {
    const Viewport kept = p.screen.viewport();
    setFullViewport(p);
    Image cells = p.screen.capture((firstColumn - 1) * kCellWidth, (row - 1) * kCellHeight,
                                   lastColumn * kCellWidth - 1, row * kCellHeight - 1);
    p.screen.setViewport(kept.x1, kept.y1, kept.x2, kept.y2);
    return cells;
}

void putCells(Program& p, int row, int firstColumn, const Image& cells) {
    const Viewport kept = p.screen.viewport();
    setFullViewport(p);
    p.screen.put((firstColumn - 1) * kCellWidth, (row - 1) * kCellHeight, cells, PutMode::overwrite);
    p.screen.setViewport(kept.x1, kept.y1, kept.x2, kept.y2);
}

}  // namespace

InputResult inputField(Program& p, int row, int column) {
    InputResult result = typedText(p, row, column, acceptedInFieldCharacter);
    result.value = numericValue(result.text);
    return result;
}

InputResult inputField(Program& p, int row, int column, const NumberField& field) {
    const std::string& refused = p.state.messages.msgBadNumber;
    // In the panel the notice takes the panel's text column; over the chart (the calculator) it
    // covers the field itself.
    const int noticeColumn = column >= kPanelColumn ? kPanelColumn : column;
    const int lastColumn =
        std::min(kTextColumns, std::max(noticeColumn + static_cast<int>(refused.size()) - 1,
                                        std::max(column, p.state.panel.inputRightLimit)));
    const Image asked = captureCells(p, row, noticeColumn, lastColumn);
    for (;;) {
        InputResult result =
            typedText(p, row, column, [&field](char key) { return fieldTakesKey(field, key); });
        if (result.text.empty() || result.cancelled) return result;
        if (const std::optional<double> value = numberEntry(result.text, field)) {
            result.value = *value;
            return result;
        }
        showErrorNotice(p, row, noticeColumn, refused, kBadNumberSeconds);
        putCells(p, row, noticeColumn, asked);
    }
}

void clearPromptRows(Program& p) {
    printAt(p, kTitleRow, kPanelColumn, std::string(kPanelRowWidth, ' '));
    printAt(p, kEntryRow, kPanelColumn, std::string(kPanelRowWidth, ' '));
    locate(p, kTitleRow, kPanelColumn);
}

void blankStatusCell(Program& p) {
    printAt(p, kStatusRow, kStatusColumn, " ");
}

Image capturePanelBlock(Program& p) {
    setFullViewport(p);
    Image block = p.screen.capture(kPanelBlockLeft, kPanelBlockTop, kPanelBlockRight, kPanelBlockBottom);
    setChartViewport(p);
    return block;
}

void putPanelBlock(Program& p, const Image& block) {
    setFullViewport(p);
    p.screen.put(kPanelBlockLeft, kPanelBlockTop, block, PutMode::overwrite);
    setChartViewport(p);
}

void savePanelBlock(Program& p) {
    p.state.saves.panelBlock = capturePanelBlock(p);
}

void restorePanelBlock(Program& p) {
    putPanelBlock(p, p.state.saves.panelBlock);
}

void restoreStartPanel(Program& p) {
    if (p.state.saves.panelSaved == 1) restorePanelBlock(p);
    serviceEvents(p);
}

void saveChartArea(Program& p) {
    p.state.saves.chartStrips[0] = p.screen.capture(0, 0, 470, 116);
    p.state.saves.chartStrips[1] = p.screen.capture(0, 117, 470, 232);
    p.state.saves.chartStrips[2] = p.screen.capture(0, 233, 470, 348);
}

void restoreChartArea(Program& p) {
    p.screen.put(0, 0, p.state.saves.chartStrips[0], PutMode::overwrite);
    p.screen.put(0, 117, p.state.saves.chartStrips[1], PutMode::overwrite);
    p.screen.put(0, 233, p.state.saves.chartStrips[2], PutMode::overwrite);
}

void showErrorNotice(Program& p, int row, std::string_view text, double seconds) {
    showErrorNotice(p, row, kPanelColumn, text, seconds);
}

void showErrorNotice(Program& p, int row, int column, std::string_view text, double seconds) {
    p.platform.beep();
    setColour(p, kNoticeColour);
    printAt(p, row, column, text);
    setColour(p, kTextColour);
    p.platform.sleepFor(seconds);
}

std::string refusalText(const Status& why) {
    std::string text =
        why.line() > 0 ? "line " + std::to_string(why.line()) + ": " + why.message() : why.message();
    text.resize(std::min<std::size_t>(text.size(), kRefusalLastColumn - kRefusalFirstColumn + 1));
    return text;
}

void showRefusal(Program& p, std::string_view notice, const Status& why, double seconds) {
    const Image under = captureCells(p, kRefusalRow, kRefusalFirstColumn, kRefusalLastColumn);
    p.platform.beep();
    if (!notice.empty()) printAt(p, kTitleRow, kPanelColumn, notice);
    setColour(p, kNoticeColour);
    printAt(p, kRefusalRow, kRefusalFirstColumn, refusalText(why));
    setColour(p, kTextColour);
    p.platform.sleepFor(seconds);
    putCells(p, kRefusalRow, kRefusalFirstColumn, under);
}

void showFailureNotice(Program& p, int row, std::string_view text, const Status& why, double seconds) {
    const Image under = captureCells(p, kRefusalRow, kRefusalFirstColumn, kRefusalLastColumn);
    setColour(p, kNoticeColour);
    printAt(p, kRefusalRow, kRefusalFirstColumn, refusalText(why));
    setColour(p, kTextColour);
    showErrorNotice(p, row, text, seconds);
    putCells(p, kRefusalRow, kRefusalFirstColumn, under);
}

std::string askConfirmation(Program& p) {
    savePanelBlock(p);
    clearPromptRows(p);
    printAt(p, kTitleRow, kPanelColumn, p.state.messages.msgConfirm);
    const std::string mark = std::string(8, ' ') + kBlockCharacter + std::string(9, ' ');
    std::string key;
    for (int cycle = 0; cycle < kConfirmCycles && key.empty(); ++cycle) {
        for (const int colour : {kBlinkYellowColour, kBlinkRedColour}) {
            setColour(p, colour);
            printAt(p, kEntryRow, kPanelColumn, mark);
            const double phaseEnd = p.platform.now() + kConfirmPhaseSeconds;
            for (;;) {
                key = p.platform.pollKey();
                if (!key.empty() || p.platform.now() >= phaseEnd) break;
                p.platform.idle(phaseEnd);
            }
            if (!key.empty()) break;
        }
    }
    setColour(p, kTextColour);
    restorePanelBlock(p);
    serviceEvents(p);
    return key;
}

}  // namespace vdx
