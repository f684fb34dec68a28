// Build tool: draws the program's icon at one size and writes it as a PNG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "icon_art.h"
#include "platform/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkicon SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || size < vdx::kMinIconSize || size > vdx::kMaxIconSize) {
        std::fprintf(stderr, "mkicon: the size must be %d to %d pixels\n", vdx::kMinIconSize,
                     vdx::kMaxIconSize);
        return 2;
    }
    const int side = static_cast<int>(size);
    const vdx::Status written = vdx::writeRgbaPng(vdx::drawIcon(side), side, side, argv[2]);
    if (!written) {
        std::fprintf(stderr, "mkicon: %s\n", written.message().c_str());
        return 1;
    }
    return 0;
}
