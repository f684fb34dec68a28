#include "design/design_list.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "design/network_file.h"
#include "rf/element_kinds.h"

namespace vdx {
namespace {

constexpr const char* kRecentFile = "recent";
constexpr std::string_view kDesignEnding = ".vdx";
// Ten paths of a few hundred characters; a larger file is not ours.
constexpr std::size_t kMaxRecentBytes = 64 * 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A name the number field could have made ("12", "007", "1e3", "2.5"): its characters and length.
bool isFileNumber(std::string_view text) {
    if (text.empty() || text.size() > 6 || !isDigit(text.front())) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isDigit(c) || c == '.' || c == '-' || c == 'E' || c == 'e'; });
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? path : whole.lexically_normal().string();
}

std::string recentPath(const std::string& folder) {
    return (std::filesystem::path(folder) / kRecentFile).string();
}

std::string kindsOf(const NetworkRecord& record) {
    std::string kinds;
    const int count = std::clamp(static_cast<int>(record.elementCount), 0, kMaxElements);
    for (int i = 1; i <= count; ++i) {
        const ElementKind* kind = elementKindOfCode(record.main[static_cast<std::size_t>(i)][0]);
        kinds += kind ? kind->letter : '?';
    }
    return kinds;
}

}  // namespace

std::vector<ListedDesign> listDesigns(const std::string& prefix, const std::vector<std::string>& recent,
                                      FileSystem& files) {
    const std::size_t slash = prefix.rfind('/');
    // A bare prefix names the current folder, which the paths of the list name too.
    const std::string folder = slash == std::string::npos ? "./" : prefix.substr(0, slash + 1);
    const std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    std::vector<FolderEntry> entries;
    if (files.listFolder(folder, entries) != 0) return {};
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });

    std::vector<ListedDesign> found;
    for (const FolderEntry& entry : entries) {
        if (found.size() >= kMaxListedDesigns) break;
        const std::string_view name = entry.name;
        if (!entry.regular || name.size() <= start.size() + kDesignEnding.size() ||
            name.substr(0, start.size()) != start ||
            name.substr(name.size() - kDesignEnding.size()) != kDesignEnding)
            continue;
        const std::string_view typed =
            name.substr(start.size(), name.size() - start.size() - kDesignEnding.size());
        if (!isDesignName(typed) && !isFileNumber(typed)) continue;
        ListedDesign design;
        design.name = std::string(typed);
        design.path = folder + entry.name;
        design.modifiedSeconds = entry.modifiedSeconds;
        const Result<NetworkFileRead> read = loadDesignFile(design.path, files);
        if (!read) continue;
        design.kinds = kindsOf(read->record);
        found.push_back(std::move(design));
    }

    // The designs opened last first, in the order they were opened.
    std::vector<ListedDesign> listed;
    for (const std::string& path : recent) {
        const auto it = std::find_if(found.begin(), found.end(), [&](const ListedDesign& d) {
            return !d.path.empty() && absolutePath(d.path) == path;
        });
        if (it == found.end()) continue;
        listed.push_back(std::move(*it));
        it->path.clear();  // taken
    }
    for (ListedDesign& design : found)
        if (!design.path.empty()) listed.push_back(std::move(design));
    return listed;
}

std::string listedDesignLine(const ListedDesign& design, std::size_t nameWidth) {
    std::string line = design.name;
    line.resize(std::max(nameWidth, line.size()), ' ');
    const std::time_t when = static_cast<std::time_t>(design.modifiedSeconds);
    std::tm local{};
    char date[32] = "";
    if (localtime_r(&when, &local)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    line += "  ";
    line += date;
    line += "  ";
    line += design.kinds;
    return line;
}

std::vector<std::string> recentDesigns(const std::string& folder, FileSystem& files) {
    std::vector<std::string> paths;
    if (folder.empty()) return paths;
    const Result<std::string> content = readTextFile(recentPath(folder), kMaxRecentBytes, files);
    if (!content) return paths;
    std::istringstream lines(*content);
    for (std::string line; std::getline(lines, line) && paths.size() < kRecentDesigns;) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '/' &&
            std::find(paths.begin(), paths.end(), line) == paths.end())
            paths.push_back(line);
    }
    return paths;
}

Status rememberOpenedDesign(const std::string& folder, const std::string& path, FileSystem& files) {
    if (folder.empty()) return Status::failure("no folder for the user's settings");
    const std::string opened = absolutePath(path);
    // A name with a line break in it would read back as two.
    if (opened.find_first_of("\r\n") != std::string::npos) return Status::failure("unusable path");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::failure(error.message(), error.value());
    std::vector<std::string> paths = recentDesigns(folder, files);
    paths.erase(std::remove(paths.begin(), paths.end(), opened), paths.end());
    paths.insert(paths.begin(), opened);
    if (paths.size() > kRecentDesigns) paths.resize(kRecentDesigns);
    std::string text;
    for (const std::string& p : paths) text += p + "\n";
    return writeFileAtomically(recentPath(folder), text, files);
}

}  // namespace vdx
