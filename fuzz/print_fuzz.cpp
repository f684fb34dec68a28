// One reader of print2png on any bytes (VDX_PRINT_FORMAT: escp or pcl, a target each): a picture
// it makes is no larger than an A3 page at 600 dpi, holds exactly its dots, and only black and white.
// PCL is checked on its rows, which say where every dot goes; only small pages are made as pictures,
// so that an input costs its rows and not the page they lie on.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "print_render.h"

namespace {

constexpr std::size_t kWholePictureChecked = std::size_t{1} << 20;
constexpr std::size_t kLargestPclPictureMade = std::size_t{1} << 16;

void checkPicture(const vdx::PrintImage& image, std::size_t blackDots, bool dotsKnown) {
    FUZZ_CHECK(image.width >= 1 && image.width <= vdx::kMaxPrintWidth);
    FUZZ_CHECK(image.height >= 1 && image.height <= vdx::kMaxPrintHeight);
    FUZZ_CHECK(image.grey.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Every sample of small pictures; large ones (up to 70 MB) by their first and last rows.
    const std::size_t width = static_cast<std::size_t>(image.width);
    const bool small = image.grey.size() <= kWholePictureChecked;
    std::size_t black = 0;
    for (std::size_t i = 0; i < image.grey.size(); ++i) {
        if (!small && i == width) i = image.grey.size() - width;
        FUZZ_CHECK(image.grey[i] == 0 || image.grey[i] == 255);
        black += image.grey[i] == 0 ? 1 : 0;
    }
    if (dotsKnown && small) FUZZ_CHECK(black == blackDots);
}

// The rows lie inside the area, the area is the rows' own, and each row's bytes are the stream's.
[[maybe_unused]] void checkPclRaster(const vdx::PclRaster& raster, std::string_view stream) {
    FUZZ_CHECK(!raster.rows.empty());
    FUZZ_CHECK(raster.top >= 0 && raster.top <= raster.bottom);
    FUZZ_CHECK(raster.bottom - raster.top < vdx::kMaxPrintHeight && raster.bottom < vdx::kMaxPrintImageSide);
    FUZZ_CHECK(raster.right >= 0 && raster.right < vdx::kMaxPrintWidth);
    long long top = raster.bottom, bottom = raster.top, right = 0, nextY = 0;
    std::size_t blackDots = 0;
    for (const vdx::PclRaster::Row& row : raster.rows) {
        FUZZ_CHECK(!row.bytes.empty() && row.dotSize >= 1 && row.dotSize <= 4);
        FUZZ_CHECK(row.bytes.data() >= stream.data() &&
                   row.bytes.data() + row.bytes.size() <= stream.data() + stream.size());
        FUZZ_CHECK(row.y >= nextY);  // rows go down the page and never overlap
        nextY = static_cast<long long>(row.y) + row.dotSize;
        top = std::min<long long>(top, row.y);
        bottom = std::max<long long>(bottom, nextY - 1);
        right = std::max<long long>(right, static_cast<long long>(row.bytes.size()) * 8 * row.dotSize - 1);
        for (const char byte : row.bytes)
            blackDots += static_cast<std::size_t>(std::popcount(static_cast<unsigned char>(byte))) *
                         static_cast<std::size_t>(row.dotSize * row.dotSize);
    }
    FUZZ_CHECK(top == raster.top && bottom == raster.bottom && right == raster.right);
    const auto area =
        static_cast<std::size_t>(raster.right + 1) * static_cast<std::size_t>(raster.bottom - raster.top + 1);
    if (area <= kLargestPclPictureMade) checkPicture(vdx::pictureOf(raster), blackDots, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    constexpr vdx::PrintFormat kFormat = vdx::PrintFormat::VDX_PRINT_FORMAT;
    if constexpr (kFormat == vdx::PrintFormat::pcl) {
        const vdx::Result<vdx::PclRaster> raster = vdx::readPclRaster(stream);
        if (!raster) {
            FUZZ_CHECK(!raster.message().empty());
            return 0;
        }
        checkPclRaster(*raster, stream);
        return 0;
    }
    const vdx::Result<vdx::PrintImage> rendered = vdx::renderPrintStream(stream, kFormat);
    if (!rendered) {
        FUZZ_CHECK(!rendered.message().empty());
        return 0;
    }
    checkPicture(*rendered, 0, false);
    return 0;
}
