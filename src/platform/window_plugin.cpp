/*
 * Loads the window's code from a shared library at run time and opens the window through the entry
 * it exports. openWindow takes the first candidate path that exists, loads it, compares its entry
 * with the one windowEntryOf builds here, and only then calls through it. That first file decides:
 * if it cannot be loaded or does not match, the failure is returned and later candidates are not
 * tried.
 */
#include "platform/window_plugin.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/escape.h"

namespace vdx {
namespace {

// Beside the program, as in the build tree, then where the installed tree puts it.
std::vector<std::filesystem::path> pluginCandidates() {
    // The link names the running executable, so the search does not depend on the working
    // directory. If it cannot be read, the list is empty and openWindow ends in its "no plugin"
    // failure.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = program.parent_path();
    std::vector<std::filesystem::path> candidates = {folder / kWindowPluginFile};
#ifdef VDX_WINDOW_PLUGIN_FROM_PROGRAM
    candidates.push_back((folder / VDX_WINDOW_PLUGIN_FROM_PROGRAM / kWindowPluginFile).lexically_normal());
#endif
    return candidates;
}

bool sameBuild(const WindowEntry& theirs, const WindowEntry& ours) {
    return theirs.build != nullptr && std::strcmp(theirs.build, ours.build) == 0 &&
           theirs.platformSize == ours.platformSize && theirs.rasterSize == ours.rasterSize &&
           theirs.open != nullptr;
}

}  // namespace

WindowEntry windowEntryOf(OpenWindowFunction open) {
    return {VDX_BUILD_STAMP " " __VERSION__, sizeof(Platform), sizeof(Raster), open};
}

Result<std::unique_ptr<Platform>> openWindow(Raster& screen, const WindowOptions& options) {
    for (const std::filesystem::path& candidate : pluginCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) continue;
        const std::string name = terminalSafe(candidate.string());
        // Never unloaded: the window's code lives there for the rest of the run.
        void* plugin = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (plugin == nullptr) {
            // The loader's reason names the library it missed, SDL's most often.
            const char* reason = dlerror();
            return Status::failure("cannot load " + name + ": " +
                                   terminalSafe(reason ? reason : "no reason given"));
        }
        const auto* entry = static_cast<const WindowEntry*>(dlsym(plugin, kWindowEntrySymbol));
        // The null passed here is not compared; only the plugin's own open must be non-null. Build
        // text and class sizes are checked first because Platform and Raster objects cross this
        // call.
        if (entry == nullptr || !sameBuild(*entry, windowEntryOf(nullptr)))
            return Status::failure(name + " comes from another build of the program");
        return entry->open(screen, options);
    }
    return Status::failure(std::string("no ") + kWindowPluginFile +
                           " beside the program or in its installed tree");
}

}  // namespace vdx
