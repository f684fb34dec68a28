#pragma once
// What "N=" takes as a design's name: an entry that begins with a letter.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vdx {

// Up to this many letters, digits, "-" and "_".
inline constexpr std::size_t kMaxDesignNameLength = 30;

constexpr bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool takenInDesignName(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A letter, then letters, digits, "-" and "_", at most kMaxDesignNameLength in all. Such a name can
// never leave the folder of the configured prefix: it has no "/" and is never "." or "..".
constexpr bool isDesignName(std::string_view text) {
    return !text.empty() && text.size() <= kMaxDesignNameLength && isAsciiLetter(text.front()) &&
           std::all_of(text.begin(), text.end(), takenInDesignName);
}

}  // namespace vdx
