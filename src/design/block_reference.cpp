#include "design/block_reference.h"

#include <algorithm>
#include <charconv>

#include "design/load_reference.h"
#include "design/touchstone_two_port.h"
#include "platform/escape.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

constexpr std::string_view kKeyHead = "element.", kKeyTail = ".block";

bool isBlockElement(const Design& d, int row) {
    return row >= 1 && row <= d.elementCount &&
           d.elementTable[static_cast<std::size_t>(row)].kind == kKindBlock;
}

const BlockData* blockOf(const Design& d, int row) {
    if (!isBlockElement(d, row)) return nullptr;
    return d.elementTable[static_cast<std::size_t>(row)].block.get();
}

template <class Rewrite>
void rewriteBlockKeys(Extensions& block, Rewrite&& rewrite) {
    for (const ExtensionLine& line : std::vector<ExtensionLine>(block.lines()))
        if (blockKeyRow(line.key) != 0) block.set(line.key, rewrite(line.value));
}

}  // namespace

std::string blockKey(int row) {
    return std::string(kKeyHead) + std::to_string(row) + std::string(kKeyTail);
}

int blockKeyRow(std::string_view key) {
    if (!key.starts_with(kKeyHead) || !key.ends_with(kKeyTail)) return 0;
    const std::string_view digits =
        key.substr(kKeyHead.size(), key.size() - kKeyHead.size() - kKeyTail.size());
    int row = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.size() != 1) return 0;
    return row >= 1 && row <= kMaxElements ? row : 0;
}

bool isBlockName(std::string_view name) {
    const auto allowed = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    };
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), allowed);
}

std::string blockFilePath(const std::string& filePrefix, std::string_view name) {
    return filePrefix + std::string(name) + ".s2p";
}

Result<std::shared_ptr<const BlockData>> readBlockFile(const std::string& path, FileSystem& files) {
    const Result<std::string> content = readTextFile(path, kMaxBlockFileBytes, files);
    if (!content) return content.status();
    Result<BlockData> read = readTouchstoneTwoPort(*content);
    if (!read) return read.status();
    BlockData data = std::move(*read);
    data.path = path;
    return std::shared_ptr<const BlockData>(std::make_shared<BlockData>(std::move(data)));
}

Extensions withBlockNames(const Design& d) {
    Extensions block = d.extensions;
    std::array<bool, kElementRows> written{};
    for (const ExtensionLine& line : std::vector<ExtensionLine>(d.extensions.lines())) {
        const int row = blockKeyRow(line.key);
        if (row == 0) continue;
        const BlockData* data = blockOf(d, row);
        if (data && block.set(line.key, data->path)) {
            written[static_cast<std::size_t>(row)] = true;
        } else {
            block.erase(line.key);
        }
    }
    for (int row = 1; row <= d.elementCount; ++row) {
        const BlockData* data = blockOf(d, row);
        if (data && !written[static_cast<std::size_t>(row)]) block.set(blockKey(row), data->path);
    }
    return block;
}

std::vector<std::string> reopenBlockFiles(Design& d, FileSystem& files) {
    std::vector<std::string> refused;
    for (int row = 1; row <= d.elementCount; ++row) {
        Element& e = d.elementTable[static_cast<std::size_t>(row)];
        if (e.kind != kKindBlock) continue;
        const std::string* path = d.extensions.find(blockKey(row));
        if (!path) {
            e.block = nullptr;
            refused.push_back("element " + std::to_string(row) + ": a block without its file");
            continue;
        }
        Result<std::shared_ptr<const BlockData>> read = readBlockFile(*path, files);
        if (read) {
            e.block = std::move(*read);
            continue;
        }
        // The name stays, so that a save does not lose it; without data the block is out of range.
        auto named = std::make_shared<BlockData>();
        named->path = *path;
        e.block = std::move(named);
        const int line = read.status().line();
        refused.push_back(terminalSafe(*path) + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                          read.message());
    }
    return refused;
}

std::optional<std::string> blockOutsideBand(const Design& d, std::span<const double> freqsMhz) {
    for (int row = 1; row <= d.elementCount; ++row) {
        if (!isBlockElement(d, row)) continue;
        const BlockData* data = blockOf(d, row);
        for (const double f : freqsMhz) {
            if (data && blockAt(*data, f)) continue;
            std::string why =
                "element " + std::to_string(row) + " (" + (data ? terminalSafe(data->path) : "") + ") ";
            if (data && !data->points.empty())
                why += "holds " + seventeenDigits(data->points.front().freqMhz) + " to " +
                       seventeenDigits(data->points.back().freqMhz) + " MHz only, ";
            return why + "out of range at " + seventeenDigits(f) + " MHz";
        }
    }
    return std::nullopt;
}

void resolveBlockNames(Extensions& block, const std::string& designPath) {
    rewriteBlockKeys(block, [&](const std::string& value) { return loadPathFromDesign(value, designPath); });
}

Extensions relativeBlockNames(Extensions block, const std::string& designPath) {
    rewriteBlockKeys(block, [&](const std::string& value) { return loadNameInDesign(value, designPath); });
    return block;
}

}  // namespace vdx
