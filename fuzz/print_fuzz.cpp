// One reader of print2png on any bytes (VDX_PRINT_FORMAT: escp or pcl, a target each): a picture
// it makes is no larger than an A3 page at 600 dpi, holds exactly its dots, and only black and white.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "print_render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const vdx::Result<vdx::PrintImage> rendered =
        vdx::renderPrintStream(stream, vdx::PrintFormat::VDX_PRINT_FORMAT);
    if (!rendered) {
        FUZZ_CHECK(!rendered.message().empty());
        return 0;
    }
    const vdx::PrintImage& image = *rendered;
    FUZZ_CHECK(image.width >= 1 && image.width <= vdx::kMaxPrintWidth);
    FUZZ_CHECK(image.height >= 1 && image.height <= vdx::kMaxPrintHeight);
    FUZZ_CHECK(image.grey.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Every sample of small pictures; large ones (up to 70 MB) by their first and last rows.
    const std::size_t width = static_cast<std::size_t>(image.width);
    const bool small = image.grey.size() <= (std::size_t{1} << 20);
    for (std::size_t i = 0; i < image.grey.size(); ++i) {
        if (!small && i == width) i = image.grey.size() - width;
        FUZZ_CHECK(image.grey[i] == 0 || image.grey[i] == 255);
    }
    return 0;
}
