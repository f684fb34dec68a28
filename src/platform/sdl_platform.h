#pragma once
// The desktop window backend. Only its .cpp includes SDL.
#include <memory>
#include <string>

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
Result<std::unique_ptr<Platform>> makeWindowPlatform(Raster& screen, const WindowOptions& options);

}  // namespace vdx
