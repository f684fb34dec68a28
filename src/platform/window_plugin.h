#pragma once
// The window lives in a plugin, veldranox-window.so, that the program loads only when it opens a
// window: headless runs and exports then start without SDL and the many libraries it brings. This
// is the seam between the two; only the plugin's side includes SDL.
#include <cstddef>
#include <memory>

#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/status.h"

namespace vdx {

struct WindowOptions {
    bool fullscreen = false;
    int width = 0;  // 0: fit the desktop
    int height = 0;
};

// Opens the window that shows `screen`; the raster must outlive the platform. A failure says why
// no window could be opened.
using OpenWindowFunction = Result<std::unique_ptr<Platform>> (*)(Raster& screen,
                                                                 const WindowOptions& options);

// What the plugin exports as kWindowEntrySymbol. Classes cross the seam as they are, so the program
// and the plugin must come from one build: the entry names the build it was made in.
struct WindowEntry {
    const char* build = nullptr;  // version and compiler
    std::size_t platformSize = 0;
    std::size_t rasterSize = 0;
    OpenWindowFunction open = nullptr;
};
inline constexpr const char* kWindowPluginFile = "veldranox-window.so";
inline constexpr const char* kWindowEntrySymbol = "vdx_window_entry";

// The entry for `open` as this build makes it.
WindowEntry windowEntryOf(OpenWindowFunction open);

// Finds the plugin beside the program (the build tree) or in the installed tree, loads it and opens
// the window. A plugin that is missing, cannot be loaded (SDL missing) or comes from another build
// is a failure that says so, like a window that cannot open.
Result<std::unique_ptr<Platform>> openWindow(Raster& screen, const WindowOptions& options);

}  // namespace vdx
