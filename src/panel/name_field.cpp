#include "panel/name_field.h"

#include <algorithm>

#include "layout/panel_layout.h"
#include "panel/blinking_block.h"
#include "platform/keys.h"
#include "text/design_name.h"

namespace vdx {
namespace {

bool takenInNumber(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E' || c == 'e';
}

}  // namespace

FileNameEntry fileNameField(Program& p, int row, int column, const std::function<void(int)>& onExtendedKey) {
    // A name is shown by its last characters once it is wider than the cells left of the block.
    const int visible = std::max(1, kTextColumns - 1 - column);
    std::string text;
    int c = column;  // the block's column
    BlinkingBlock block(p);
    const auto redrawName = [&] {
        const std::size_t from = text.size() > static_cast<std::size_t>(visible) ? text.size() - visible : 0;
        const std::string shown = text.substr(from);
        locate(p, row, column);
        printText(p, shown + " ");
        c = column + static_cast<int>(shown.size());
        locate(p, row, c);
        block.reset();
        block.tick();
    };
    locate(p, row, column);
    block.tick();
    for (;;) {
        const std::string k = nextFieldKey(p, block, row, c);
        if (k.size() == 1 && k[0] == kKeyEnter) break;
        if (k.size() == 1 && k[0] == kKeyEsc) {
            FileNameEntry cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        if (k.size() != 1) {
            if (const int scan = scanCodeOf(k); scan != 0 && onExtendedKey) onExtendedKey(scan);
            continue;
        }
        const char key = k[0];
        const bool name = text.empty() ? isAsciiLetter(key) : isAsciiLetter(text.front());
        if (key == kKeyBackspace && !text.empty()) {
            text.pop_back();
            if (name && text.size() >= static_cast<std::size_t>(visible)) {
                redrawName();
                continue;
            }
            fieldStepBack(p, block, row, c);
        } else if (name && takenInDesignName(key)) {
            if (text.size() >= kMaxDesignNameLength) {
                p.platform.beep();
                continue;
            }
            text += key;
            if (text.size() > static_cast<std::size_t>(visible)) {
                redrawName();
                continue;
            }
            locate(p, row, c);
            printText(p, k);
            ++c;
        } else if (!name && takenInNumber(key)) {
            if (echoInField(p, row, c, k)) text += key;
        }
    }
    locate(p, row, c);
    printText(p, " ");
    FileNameEntry entry;
    entry.isName = !text.empty() && isAsciiLetter(text.front());
    entry.text = std::move(text);
    return entry;
}

}  // namespace vdx
