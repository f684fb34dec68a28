#pragma once
// What the program keeps for a user between runs, in a folder of their own: today the language
// chosen at the first start. A vdx.cfg in the working folder still comes first.
#include <string>

#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

// The folder of a user's settings: $XDG_CONFIG_HOME/veldranox when that is an absolute path, else
// $HOME/.config/veldranox; empty when neither is set, and then nothing is kept. Either may be null.
std::string userSettingsFolder(const char* xdgConfigHome, const char* home);

// The language kept in folder, 'I' or 'E', or 0: no folder, no file, or no usable line.
char rememberedLanguage(const std::string& folder);

// Keeps the language ('I' or 'E') in folder, which is created if need be. The file is written
// atomically and its other lines stay as they were.
Status rememberLanguage(const std::string& folder, char language, FileSystem& files = realFileSystem());

}  // namespace vdx
