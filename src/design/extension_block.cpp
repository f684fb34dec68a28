#include "design/extension_block.h"

#include <algorithm>

namespace vdx {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isKeyCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

}  // namespace

bool isExtensionKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxExtensionKeyBytes && isAsciiLetter(key.front()) &&
           std::all_of(key.begin(), key.end(), isKeyCharacter);
}

bool isExtensionValue(std::string_view value) {
    return value.size() <= kMaxExtensionValueBytes &&
           value.find_first_of(std::string_view("\r\n\0\x1a", 4)) == std::string_view::npos;
}

const std::string* Extensions::find(std::string_view key) const {
    for (const ExtensionLine& line : lines_)
        if (line.key == key) return &line.value;
    return nullptr;
}

bool Extensions::set(std::string_view key, std::string_view value) {
    if (!isExtensionKey(key) || !isExtensionValue(value)) return false;
    for (ExtensionLine& line : lines_) {
        if (line.key != key) continue;
        line.value = value;
        return true;
    }
    if (lines_.size() >= kMaxExtensionLines) return false;
    lines_.push_back({std::string(key), std::string(value)});
    return true;
}

bool Extensions::erase(std::string_view key) {
    const auto at = std::find_if(lines_.begin(), lines_.end(),
                                 [key](const ExtensionLine& line) { return line.key == key; });
    if (at == lines_.end()) return false;
    lines_.erase(at);
    return true;
}

std::string extensionBlockText(const Extensions& block) {
    if (block.empty()) return {};
    std::string text(kExtensionMarker);
    text += "\r\n";
    for (const ExtensionLine& line : block.lines()) text += line.key + "=" + line.value + "\r\n";
    return text;
}

Extensions readExtensionBlock(std::span<const std::string_view> lines) {
    Extensions block;
    for (const std::string_view line : lines) {
        if (block.lines().size() == kMaxExtensionLines) break;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        // A key read before keeps its first value: set would take the later one.
        if (block.find(key)) continue;
        block.set(key, line.substr(equals + 1));
    }
    return block;
}

}  // namespace vdx
