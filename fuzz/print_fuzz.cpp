// One reader of print2png on any bytes (VDX_PRINT_FORMAT: escp or pcl, a target each): what it reads
// lies within an A3 page at 600 dpi, and a picture made of it holds the dots sent, in black and white.
// The records say where every dot goes; only small pages are made as pictures, so that an input costs
// its commands and not the page they lie on.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "print_render.h"

namespace {

constexpr std::size_t kLargestPictureMade = std::size_t{1} << 16;

bool inside(std::string_view bytes, std::string_view stream) {
    return bytes.data() >= stream.data() && bytes.data() + bytes.size() <= stream.data() + stream.size();
}

std::size_t dotsOf(char byte) {
    return static_cast<std::size_t>(std::popcount(static_cast<unsigned char>(byte)));
}

// The covered area of a record within the page, and what it would take as a picture.
template <class Record>
std::size_t checkedArea(const Record& r) {
    FUZZ_CHECK(r.top >= 0 && r.top <= r.bottom);
    FUZZ_CHECK(r.bottom - r.top < vdx::kMaxPrintHeight && r.bottom < vdx::kMaxPrintImageSide);
    FUZZ_CHECK(r.right >= 0 && r.right < vdx::kMaxPrintWidth);
    return static_cast<std::size_t>(r.right + 1) * static_cast<std::size_t>(r.bottom - r.top + 1);
}

// The picture of a record: its size, only black and white, and as many black dots as were sent
// (or fewer where the dots sent overlap).
void checkPicture(const vdx::PrintImage& image, std::size_t dotsSent, bool mayOverlap) {
    FUZZ_CHECK(image.width >= 1 && image.width <= vdx::kMaxPrintWidth);
    FUZZ_CHECK(image.height >= 1 && image.height <= vdx::kMaxPrintHeight);
    FUZZ_CHECK(image.grey.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    std::size_t black = 0;
    for (const std::uint8_t grey : image.grey) {
        FUZZ_CHECK(grey == 0 || grey == 255);
        black += grey == 0 ? 1 : 0;
    }
    FUZZ_CHECK(mayOverlap ? black <= dotsSent : black == dotsSent);
}

// PCL: the rows lie inside the area, go down the page without overlapping, the area is theirs, and
// each row's bytes are the stream's.
[[maybe_unused]] void checkRecord(const vdx::PclRaster& raster, std::string_view stream) {
    FUZZ_CHECK(!raster.rows.empty());
    const std::size_t area = checkedArea(raster);
    long long top = raster.bottom, bottom = raster.top, right = 0, nextY = 0;
    std::size_t dotsSent = 0;
    for (const vdx::PclRaster::Row& row : raster.rows) {
        FUZZ_CHECK(!row.bytes.empty() && row.dotSize >= 1 && row.dotSize <= 4 && inside(row.bytes, stream));
        FUZZ_CHECK(row.y >= nextY);
        nextY = static_cast<long long>(row.y) + row.dotSize;
        top = std::min<long long>(top, row.y);
        bottom = std::max<long long>(bottom, nextY - 1);
        right = std::max<long long>(right, static_cast<long long>(row.bytes.size()) * 8 * row.dotSize - 1);
        for (const char byte : row.bytes)
            dotsSent += dotsOf(byte) * static_cast<std::size_t>(row.dotSize * row.dotSize);
    }
    FUZZ_CHECK(top == raster.top && bottom == raster.bottom && right == raster.right);
    if (area <= kLargestPictureMade) checkPicture(vdx::pictureOf(raster), dotsSent, false);
}

// ESC/P: the bit images lie inside the area, the area is theirs, and each image's bytes are the
// stream's. Lines closer than the 8 pins overlap.
[[maybe_unused]] void checkRecord(const vdx::EscpBitImages& images, std::string_view stream) {
    FUZZ_CHECK(!images.images.empty());
    const std::size_t area = checkedArea(images);
    long long top = images.bottom, bottom = images.top, right = 0;
    std::size_t dotsSent = 0;
    for (const vdx::EscpBitImages::Image& image : images.images) {
        FUZZ_CHECK(!image.bytes.empty() && image.columnWidth >= 1 && image.columnWidth <= 4 && image.x >= 0 &&
                   inside(image.bytes, stream));
        const long long width = static_cast<long long>(image.bytes.size()) * image.columnWidth;
        top = std::min<long long>(top, image.row);
        bottom = std::max<long long>(bottom, image.row + 7);
        right = std::max<long long>(right, image.x + width - 1);
        for (const char byte : image.bytes)
            dotsSent += dotsOf(byte) * static_cast<std::size_t>(image.columnWidth);
    }
    FUZZ_CHECK(top == images.top && bottom == images.bottom && right == images.right);
    if (area <= kLargestPictureMade) checkPicture(vdx::pictureOf(images), dotsSent, true);
}

template <class Record>
int checkRead(const vdx::Result<Record>& read, std::string_view stream) {
    if (!read) {
        FUZZ_CHECK(!read.message().empty());
        return 0;
    }
    checkRecord(*read, stream);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    constexpr vdx::PrintFormat kFormat = vdx::PrintFormat::VDX_PRINT_FORMAT;
    if constexpr (kFormat == vdx::PrintFormat::pcl)
        return checkRead(vdx::readPclRaster(stream), stream);
    else
        return checkRead(vdx::readEscpBitImages(stream), stream);
}
