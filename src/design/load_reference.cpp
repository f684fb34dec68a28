#include "design/load_reference.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "design/load_file.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

fs::path folderOf(const std::string& designPath) {
    const fs::path folder = fs::path(designPath).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Both paths from the same root, so that one can be taken relative to the other.
fs::path absoluteOr(const fs::path& p) {
    std::error_code ec;
    const fs::path full = fs::absolute(p, ec);
    return ec ? p : full;
}

}  // namespace

std::string loadPathFromDesign(std::string_view value, const std::string& designPath) {
    const fs::path name{std::string(value)};
    if (name.is_absolute()) return name.string();
    return (folderOf(designPath) / name).lexically_normal().string();
}

std::string loadNameInDesign(const std::string& loadPath, const std::string& designPath) {
    fs::path load{loadPath}, folder = folderOf(designPath);
    if (load.is_absolute() != folder.is_absolute()) {
        load = absoluteOr(load);
        folder = absoluteOr(folder);
    }
    const fs::path relative = load.lexically_normal().lexically_relative(folder.lexically_normal());
    return relative.empty() ? loadPath : relative.string();
}

void resolveLoadName(Extensions& block, const std::string& designPath) {
    const std::string* value = block.find(kLoadFileKey);
    if (!value) return;
    // A path too long for a block stays as written: it then names no file that can be read.
    block.set(kLoadFileKey, loadPathFromDesign(*value, designPath));
}

Extensions relativeLoadName(Extensions block, const std::string& designPath) {
    if (const std::string* value = block.find(kLoadFileKey))
        block.set(kLoadFileKey, loadNameInDesign(*value, designPath));
    return block;
}

void rememberLoadFile(Design& d, const std::string& path) {
    if (!d.extensions.set(kLoadFileKey, path)) d.extensions.erase(kLoadFileKey);
}

void forgetLoadFile(Design& d) {
    d.extensions.erase(kLoadFileKey);
}

LoadReopened reopenLoadFile(Design& d, FileSystem& files) {
    const std::string* path = d.extensions.find(kLoadFileKey);
    if (!path) return LoadReopened::none;
    if (!readLoadFile(d.startEntry, *path, files)) return LoadReopened::refused;
    // The program writes the table's start as typed at "I": its X is the reactance the table gave.
    if (d.startEntry.unitLetter == 'X') d.startEntry.derivedReactance = d.startEntry.secondValue;
    d.startImpedanceMode = kStartFromTable;
    return LoadReopened::read;
}

std::optional<FrequencyRange> tableRange(const StartEntry& e) {
    const int last = static_cast<int>(e.table.size()) - 1;
    const int rows = std::clamp(e.tableRows, 0, std::min(last, kMaxTablePoints));
    if (rows == 0) return std::nullopt;
    const auto data = std::span<const ImpedanceRow>(e.table).subspan(1, static_cast<std::size_t>(rows));
    const auto [low, high] = std::minmax_element(
        data.begin(), data.end(),
        [](const ImpedanceRow& a, const ImpedanceRow& b) { return a.freqMhz < b.freqMhz; });
    return FrequencyRange{low->freqMhz, high->freqMhz};
}

bool outsideLoadData(const Design& d, double freqMhz) {
    if (d.startImpedanceMode != kStartFromTable) return false;
    const std::optional<FrequencyRange> range = tableRange(d.startEntry);
    return range && !(freqMhz >= range->lowMhz && freqMhz <= range->highMhz);
}

}  // namespace vdx
