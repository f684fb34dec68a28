#pragma once
// The "N=" field of Ctrl-S and Ctrl-R: a file number as the number field takes it, or a design name.
#include <functional>
#include <string>

#include "program/program.h"

namespace vdx {

struct FileNameEntry {
    std::string text;        // the typed characters exactly
    bool isName = false;     // the entry began with a letter
    bool cancelled = false;  // Esc: text is empty and the caller changes nothing
};

// Reads at (row, column). An entry that begins with a letter is a design name: letters, digits, "-"
// and "_", up to kMaxDesignNameLength, shown by its end when it is longer than the row; a further
// character beeps. Any other entry is typed exactly as in the number field (its keys, its right
// limit inputRightLimit, a beep when full). Extended keys go to onExtendedKey (their scan code),
// when there is one; the field itself ignores them.
FileNameEntry fileNameField(Program& p, int row, int column,
                            const std::function<void(int scan)>& onExtendedKey = {});

}  // namespace vdx
