// Host tool: writes the chart picture file holding the three stored grids.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "design/grid_picture.h"
#include "view/grid_design.h"

namespace {

// Writes beside the target first so an interrupted build never leaves a truncated picture.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out.fail()) {
            const int error = errno;
            std::remove(temporary.c_str());
            errno = error;
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkpic OUTPUT.pic\n");
        return 2;
    }
    try {
        errno = 0;
        if (!writeFile(argv[1], vdx::encodeGridPicture(vdx::designGridLists()))) {
            std::fprintf(stderr, "mkpic: cannot write %s: %s\n", argv[1],
                         errno ? std::strerror(errno) : "write failed");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkpic: %s\n", e.what());
        return 1;
    }
    return 0;
}
