#pragma once
// Code page 437 <-> Unicode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdx {

// Unicode code point of a code page 437 byte (0x00 is U+0000, 0x01..0x1F the graphic symbols).
char32_t unicodeOfCp437(std::uint8_t code);
// UTF-8 text of a code page 437 byte.
std::string utf8OfCp437(std::uint8_t code);
// Code page 437 text of a UTF-8 text; characters without a code become '?'.
std::string cp437OfUtf8(std::string_view utf8);

// The UTF-8 bytes of a code point.
void appendUtf8(std::string& out, char32_t cp);
// Decodes one character at `pos`, advancing it. Returns -1 for an ill-formed sequence, after
// consuming its maximal valid prefix (at least one byte), so each bad sequence counts once.
long decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace vdx
