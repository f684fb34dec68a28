#include "design/load_file.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "design/impedance_table.h"
#include "design/touchstone.h"
#include "platform/file_io.h"

namespace vdx {
namespace {

// Far more than any impedance table needs; a larger file reads as one that ends early.
constexpr std::size_t kMaxTableBytes = 1 << 20;
// The most points with long comments. A longer file is refused rather than read cut short.
constexpr std::size_t kMaxLoadBytes = std::size_t{64} << 20;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A file that could not be read, with the system's reason; the message is the one the user sees.
Status notRead(const Status& read) {
    return Status::failure(read.kind(), "cannot be read", read.errorNumber());
}

Status readMeasuredLoad(StartEntry& e, const std::string& path, FileSystem& files) {
    const Result<std::string> content = readTextFile(path, kMaxLoadBytes, files, LongerText::refused);
    if (content.status().kind() == ErrorKind::tooLarge)
        return Status::failure(ErrorKind::tooLarge, "larger than 64 MiB");
    if (!content) return notRead(content.status());
    const Result<std::size_t> points = readTouchstone(*content, std::span<ImpedanceRow>(e.table).subspan(1));
    if (!points) return points.status();
    e.tableRows = static_cast<int>(*points);
    return Status::success();
}

Status readImpedanceFile(StartEntry& e, const std::string& path, FileSystem& files) {
    const Result<std::string> content = readTextFile(path, kMaxTableBytes, files);
    if (!content) return notRead(content.status());
    const std::vector<ImpedanceRow> rows = readImpedanceTable(*content);
    if (rows.empty()) return Status::failure(ErrorKind::malformed, "no rows of frequency, R and X");
    e.tableRows = static_cast<int>(std::min<std::size_t>(rows.size(), kMaxImpedanceRows));
    std::copy_n(rows.begin(), e.tableRows, e.table.begin() + 1);
    return Status::success();
}

}  // namespace

bool hasExtension(const std::string& path, const std::string& ext) {
    if (path.size() < ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

bool wasNotOpened(const Status& read) {
    return read.kind() == ErrorKind::notFound || read.kind() == ErrorKind::io;
}

Status readLoadFile(StartEntry& e, const std::string& path, FileSystem& files) {
    return hasExtension(path, ".s1p") ? readMeasuredLoad(e, path, files) : readImpedanceFile(e, path, files);
}

}  // namespace vdx
