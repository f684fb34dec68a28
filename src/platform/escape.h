#pragma once
// Input quoted in a message for the terminal: a file's content, a key-script token, a file name or
// an argument may hold bytes that a terminal takes as commands (ESC sequences retitle it, clear it,
// move the cursor). Every message that quotes input passes the quoted part through this.
#include <string>
#include <string_view>

namespace vdx {

// The text with every byte below 0x20, the byte 0x7F, every byte that is not part of valid UTF-8 and
// both bytes of the C1 controls U+0080..U+009F (which some terminals obey as ESC sequences) written
// as "\xNN" (two lower-case hex digits). Other valid UTF-8 stays as it is.
std::string terminalSafe(std::string_view text);

}  // namespace vdx
