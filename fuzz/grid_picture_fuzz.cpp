// The chart picture on any bytes, decoded and drawn as the program draws its grids: no pixel
// outside the chart viewport is ever touched, and drawing twice gives the screen back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "design/grid_picture.h"
#include "fuzz_check.h"
#include "layout/constants.h"
#include "platform/raster.h"
#include "view/raster_primitives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + std::min(size, vdx::kGridPictureBytes));
    static vdx::GridLists lists;
    lists = {};
    if (!vdx::decodeGridPicture(bytes, lists)) return 0;
    static vdx::Raster screen;
    for (int plane = 0; plane < 3; ++plane)
        vdx::toggleChartGridList(screen, lists[static_cast<std::size_t>(plane)].data(),
                                 vdx::kGridListLengths[static_cast<std::size_t>(plane)], plane);
    // Every pixel outside the chart rectangle is still 0. The rows are compared with memcmp, which
    // is not instrumented: a byte-by-byte scan traced every comparison and ran 300 inputs a second.
    const std::uint8_t* pixels = screen.data();
    static const std::vector<std::uint8_t> blank(
        static_cast<std::size_t>(vdx::kScreenWidth) * static_cast<std::size_t>(vdx::kScreenHeight), 0);
    auto zero = [](const std::uint8_t* from, const std::uint8_t* to) {
        return std::memcmp(from, blank.data(), static_cast<std::size_t>(to - from)) == 0;
    };
    for (int y = 0; y < vdx::kScreenHeight; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * vdx::kScreenWidth;
        if (y < vdx::kChartTop || y > vdx::kChartBottom) {
            FUZZ_CHECK(zero(row, row + vdx::kScreenWidth));
        } else {
            FUZZ_CHECK(zero(row, row + vdx::kChartLeft));
            FUZZ_CHECK(zero(row + vdx::kChartRight + 1, row + vdx::kScreenWidth));
        }
    }
    // Drawn again, everything is erased.
    for (int plane = 0; plane < 3; ++plane)
        vdx::toggleChartGridList(screen, lists[static_cast<std::size_t>(plane)].data(),
                                 vdx::kGridListLengths[static_cast<std::size_t>(plane)], plane);
    FUZZ_CHECK(zero(pixels, pixels + static_cast<std::ptrdiff_t>(vdx::kScreenWidth) * vdx::kScreenHeight));
    return 0;
}
