#include "files/load_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "files/impedance_table.h"
#include "files/touchstone.h"
#include "platform/file_io.h"

namespace vdx {
namespace {

// Far more than any impedance table needs; a larger file reads as one that ends early.
constexpr std::size_t kMaxTableBytes = 1 << 20;
// The most points with long comments. A longer file is refused rather than read cut short.
constexpr std::uintmax_t kMaxLoadBytes = std::uintmax_t{64} << 20;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

LoadFileRead readMeasuredLoad(StartEntry& e, const std::string& path) {
    LoadFileRead read;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxLoadBytes) {
        read.opened = true;
        read.error = "larger than 64 MiB";
        return read;
    }
    const std::optional<std::string> content = readTextFile(path, static_cast<std::size_t>(kMaxLoadBytes));
    if (!content) return read;
    read.opened = true;
    const TouchstoneRead points = readTouchstone(*content, std::span<ImpedanceRow>(e.table).subspan(1));
    if (!points.ok()) {
        read.error = points.error;
        read.errorLine = points.errorLine;
        return read;
    }
    e.tableRows = static_cast<int>(points.points);
    return read;
}

LoadFileRead readImpedanceFile(StartEntry& e, const std::string& path) {
    LoadFileRead read;
    const std::optional<std::string> content = readTextFile(path, kMaxTableBytes);
    if (!content) return read;
    read.opened = true;
    const std::vector<ImpedanceRow> rows = readImpedanceTable(*content);
    if (rows.empty()) {
        read.error = "no rows of frequency, R and X";
        return read;
    }
    e.tableRows = static_cast<int>(std::min<std::size_t>(rows.size(), kMaxImpedanceRows));
    std::copy_n(rows.begin(), e.tableRows, e.table.begin() + 1);
    return read;
}

}  // namespace

bool hasExtension(const std::string& path, const std::string& ext) {
    if (path.size() < ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

LoadFileRead readLoadFile(StartEntry& e, const std::string& path) {
    return hasExtension(path, ".s1p") ? readMeasuredLoad(e, path) : readImpedanceFile(e, path);
}

}  // namespace vdx
