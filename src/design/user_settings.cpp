#include "design/user_settings.h"

#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

namespace vdx {
namespace {

// One "key=value" a line; lines this version does not know are kept for the one that wrote them.
constexpr const char* kSettingsFile = "settings";
constexpr std::string_view kLanguageKey = "language=";
// A settings file is a few lines; a larger one is not ours.
constexpr std::size_t kMaxSettingsBytes = 4096;

std::string settingsPath(const std::string& folder) {
    return (std::filesystem::path(folder) / kSettingsFile).string();
}

std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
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
    if (folder.empty()) return 0;
    const Result<std::string> content = readTextFile(settingsPath(folder), kMaxSettingsBytes);
    if (!content) return 0;
    std::istringstream lines(*content);
    char language = 0;
    for (std::string line; std::getline(lines, line);) {
        line = withoutLineEnd(line);
        if (line.rfind(kLanguageKey, 0) != 0) continue;
        const std::string value = line.substr(kLanguageKey.size());
        language = value == "I" ? 'I' : value == "E" ? 'E' : 0;
    }
    return language;
}

Status rememberLanguage(const std::string& folder, char language, FileSystem& files) {
    if (folder.empty()) return Status::failure("no folder for the user's settings");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::failure(error.message(), error.value());
    std::string kept;
    if (const Result<std::string> old = readTextFile(settingsPath(folder), kMaxSettingsBytes)) {
        std::istringstream lines(*old);
        for (std::string line; std::getline(lines, line);)
            if (withoutLineEnd(line).rfind(kLanguageKey, 0) != 0) kept += withoutLineEnd(line) + "\n";
    }
    return writeFileAtomically(settingsPath(folder), kept + std::string(kLanguageKey) + language + "\n",
                               files);
}

}  // namespace vdx
