#include "design/user_settings.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "rf/e_series.h"

namespace vdx {
namespace {

// One "key=value" a line; lines this version does not know are kept for the one that wrote them.
constexpr const char* kSettingsFile = "settings";
constexpr std::string_view kLanguageKey = "language=";
constexpr std::string_view kStandardSeriesKey = "standard-series=";
// A settings file is a few lines; a larger one is not ours.
constexpr std::size_t kMaxSettingsBytes = 4096;

std::string settingsPath(const std::string& folder) {
    return (std::filesystem::path(folder) / kSettingsFile).string();
}

std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The value of the last line for key ("name="), or nothing: no folder, no file, no such line.
std::optional<std::string> keptValue(const std::string& folder, std::string_view key) {
    if (folder.empty()) return std::nullopt;
    const Result<std::string> content = readTextFile(settingsPath(folder), kMaxSettingsBytes);
    if (!content) return std::nullopt;
    std::istringstream lines(*content);
    std::optional<std::string> value;
    for (std::string line; std::getline(lines, line);) {
        line = withoutLineEnd(line);
        if (line.rfind(key, 0) == 0) value = line.substr(key.size());
    }
    return value;
}

// Writes key's line with value at the end of the file, every other line as it was.
Status keepValue(const std::string& folder, std::string_view key, const std::string& value,
                 FileSystem& files) {
    if (folder.empty()) return Status::failure("no folder for the user's settings");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::failure(error.message(), error.value());
    std::string kept;
    if (const Result<std::string> old = readTextFile(settingsPath(folder), kMaxSettingsBytes)) {
        std::istringstream lines(*old);
        for (std::string line; std::getline(lines, line);)
            if (withoutLineEnd(line).rfind(key, 0) != 0) kept += withoutLineEnd(line) + "\n";
    }
    return writeFileAtomically(settingsPath(folder), kept + std::string(key) + value + "\n", files);
}

}  // namespace

std::string userSettingsFolder(const char* xdgConfigHome, const char* home) {
    // Relative values of XDG_CONFIG_HOME are to be ignored, as the base directory rules say.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return (std::filesystem::path(xdgConfigHome) / "veldranox").string();
    if (home && home[0] != '\0') return (std::filesystem::path(home) / ".config" / "veldranox").string();
    return {};
}

char rememberedLanguage(const std::string& folder) {
    const std::optional<std::string> value = keptValue(folder, kLanguageKey);
    return value == "I" ? 'I' : value == "E" ? 'E' : 0;
}

Status rememberLanguage(const std::string& folder, char language, FileSystem& files) {
    return keepValue(folder, kLanguageKey, std::string(1, language), files);
}

int rememberedStandardSeries(const std::string& folder) {
    const std::optional<std::string> value = keptValue(folder, kStandardSeriesKey);
    if (!value || value->empty() || value->size() > 3) return 0;
    int series = 0;
    for (const char c : *value) {
        if (c < '0' || c > '9') return 0;
        series = series * 10 + (c - '0');
    }
    return isESeriesNumber(series) ? series : 0;
}

Status rememberStandardSeries(const std::string& folder, int series, FileSystem& files) {
    return keepValue(folder, kStandardSeriesKey, std::to_string(isESeriesNumber(series) ? series : 0), files);
}

}  // namespace vdx
