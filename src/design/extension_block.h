#pragma once
// The extension block of a design file: named lines "key=value" after the 127 lines, for what those
// lines cannot hold (docs/network_file.md). A design keeps the block in file order, keys it does not
// know included, so that a save writes back what a later version put there. Pure.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vdx {

// Line 128 of a file that has a block. A bracketed word is no number, holds no "=", and names the
// format of the lines after it.
inline constexpr std::string_view kExtensionMarker = "[extensions]";
inline constexpr std::size_t kMaxExtensionLines = 200;
inline constexpr std::size_t kMaxExtensionKeyBytes = 64;
inline constexpr std::size_t kMaxExtensionValueBytes = 4096;

// Whether a key can be written: 1 to 64 ASCII letters, digits, ".", "_" and "-", a letter first.
bool isExtensionKey(std::string_view key);
// Whether a value can be written: at most 4096 bytes, none of them CR, LF, NUL or Ctrl-Z (which ends
// a design file). Blanks and "=" are kept as they are; there is no escape.
bool isExtensionValue(std::string_view value);

struct ExtensionLine {
    std::string key;
    std::string value;
    bool operator==(const ExtensionLine&) const = default;
};

// The lines of a block: each key once, each key and value one that can be written, at most
// kMaxExtensionLines of them, in the order they were read or set.
class Extensions {
  public:
    const std::vector<ExtensionLine>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    // The value of key, or nullptr.
    const std::string* find(std::string_view key) const;
    // Gives key the value; a new key goes after the others. False, and nothing changes, when the key
    // or the value cannot be written or a new key finds the block full.
    bool set(std::string_view key, std::string_view value);
    // Takes key out; false when it was not there.
    bool erase(std::string_view key);

    bool operator==(const Extensions&) const = default;

  private:
    std::vector<ExtensionLine> lines_;
};

// The block as a design file ends with it: the marker, then one "key=value" line a key, each ended by
// CR LF. Nothing for a block without lines, so that a design without extensions is written as ever.
std::string extensionBlockText(const Extensions& block);

// The lines after the marker. A line that is no "key=value" with a key and value that can be written,
// repeats a key read before, or comes after kMaxExtensionLines good ones, is dropped; the lines after
// it are read on.
Extensions readExtensionBlock(std::span<const std::string_view> lines);

}  // namespace vdx
