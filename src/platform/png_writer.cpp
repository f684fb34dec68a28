#include "platform/png_writer.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/escape.h"

namespace vdx {
namespace {

struct PngFailure {
    char message[200] = "";
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void appendEncoded(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    try {
        out->append(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// Holds no C++ object with a destructor: libpng leaves on an error by longjmp. Rows are 8-bit
// samples, `channels` per pixel (1 grey, 3 RGB, 4 RGB with alpha); the file's bytes are appended to *out.
bool encodeImage(std::string* out, const std::uint8_t* samples, int width, int height, int channels,
                 PngFailure* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure->message, sizeof failure->message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendEncoded, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 1   ? PNG_COLOR_TYPE_GRAY
                 : channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                 : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) png_write_row(png, samples + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<std::uint8_t> rgbOfScreen(const Raster& screen) {
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = screen.rgbOfIndex(i);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    const std::uint8_t* pixels = screen.data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kScreenWidth) * kScreenHeight; ++i) {
        const std::uint32_t colour = colours[pixels[i] & 15];
        rgb[3 * i] = static_cast<std::uint8_t>(colour >> 16);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(colour);
    }
    return rgb;
}

Status writePng(const std::uint8_t* samples, int width, int height, int channels, const std::string& path,
                FileSystem& files) {
    std::string encoded;
    PngFailure failure;
    if (!encodeImage(&encoded, samples, width, height, channels, &failure))
        return Status::failure("cannot write " + terminalSafe(path) + ": " + failure.message);
    return writeFileAtomically(path, encoded, files);
}

Status writeSamplesPng(const std::vector<std::uint8_t>& samples, int width, int height, int channels,
                       const std::string& path) {
    if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
        samples.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(channels))
        return Status::failure("cannot write " + terminalSafe(path) + ": the picture has no valid size");
    return writePng(samples.data(), width, height, channels, path, realFileSystem());
}

}  // namespace

Status writeScreenPng(const Raster& screen, const std::string& path, FileSystem& files) {
    if (path.empty()) return Status::failure("cannot write a screen picture: no file name");
    const std::vector<std::uint8_t> rgb = rgbOfScreen(screen);
    return writePng(rgb.data(), kScreenWidth, kScreenHeight, 3, path, files);
}

Status writeGreyPng(const std::vector<std::uint8_t>& grey, int width, int height, const std::string& path) {
    return writeSamplesPng(grey, width, height, 1, path);
}

Status encodeRgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& out) {
    if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return Status::failure("cannot make a picture: it has no valid size");
    out.clear();
    PngFailure failure;
    if (!encodeImage(&out, rgba.data(), width, height, 4, &failure))
        return Status::failure(std::string("cannot make a picture: ") + failure.message);
    return Status::success();
}

Status writeRgbaPng(const std::vector<std::uint8_t>& rgba, int width, int height, const std::string& path) {
    return writeSamplesPng(rgba, width, height, 4, path);
}

}  // namespace vdx
