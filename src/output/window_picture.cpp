#include "output/window_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/png_writer.h"
#include "platform/window_policy.h"

namespace vdx {
namespace {

constexpr int kMaxPictureFiles = 999;

// Where output sample i of n falls on a source of m samples (centres aligned), as the lower source
// index and the weight of the next one.
struct Tap {
    int low = 0;
    double weight = 0;
};
Tap tapOf(int i, int n, int m) {
    const double at = (i + 0.5) * m / n - 0.5;
    const double clamped = std::clamp(at, 0.0, static_cast<double>(m - 1));
    const int low = std::min(static_cast<int>(std::floor(clamped)), m - 1);
    return {low, clamped - low};
}

}  // namespace

std::vector<std::uint8_t> windowPictureRgba(const Raster& screen, int widthPx, int heightPx) {
    if (widthPx < 1 || heightPx < 1) return {};
    std::array<std::array<double, 3>, 16> colours{};
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = screen.rgbOfIndex(i);
        colours[static_cast<std::size_t>(i)] = {static_cast<double>((rgb >> 16) & 255),
                                                static_cast<double>((rgb >> 8) & 255),
                                                static_cast<double>(rgb & 255)};
    }
    const PreScale scale = preScaleFactors(widthPx, heightPx);
    const int midWidth = kScreenWidth * scale.x, midHeight = kScreenHeight * scale.y;
    const auto colourAt = [&](int midX, int midY) -> const std::array<double, 3>& {
        return colours[screen.at(midX / scale.x, midY / scale.y) & 15];
    };
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx) *
                                   4);
    std::size_t out = 0;
    for (int y = 0; y < heightPx; ++y) {
        const Tap ty = tapOf(y, heightPx, midHeight);
        const int y1 = std::min(ty.low + 1, midHeight - 1);
        for (int x = 0; x < widthPx; ++x) {
            const Tap tx = tapOf(x, widthPx, midWidth);
            const int x1 = std::min(tx.low + 1, midWidth - 1);
            for (std::size_t c = 0; c < 3; ++c) {
                const double top =
                    colourAt(tx.low, ty.low)[c] * (1 - tx.weight) + colourAt(x1, ty.low)[c] * tx.weight;
                const double bottom =
                    colourAt(tx.low, y1)[c] * (1 - tx.weight) + colourAt(x1, y1)[c] * tx.weight;
                const double value = top * (1 - ty.weight) + bottom * ty.weight;
                rgba[out++] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
            rgba[out++] = 255;
        }
    }
    return rgba;
}

std::string pictureFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "vdx-shot-%03d.png", number);
    return name;
}

Result<std::string> saveWindowPicture(const Raster& screen, const std::string& folder, FileSystem& files) {
    std::string encoded;
    if (Status made = encodeRgbaPng(windowPictureRgba(screen, kPictureWidth, kPictureHeight), kPictureWidth,
                                    kPictureHeight, encoded);
        !made)
        return made;
    const std::string base = folder.empty() ? "." : folder;
    for (int number = 1; number <= kMaxPictureFiles; ++number) {
        const std::string path = base + "/" + pictureFileName(number);
        Status written = writeFileAtomically(path, encoded, files, Replace::never);
        if (written.kind() == ErrorKind::exists) continue;  // taken, maybe only just now
        if (!written) return written;
        return path;
    }
    return Status::failure("cannot save the picture: every file name up to " +
                           pictureFileName(kMaxPictureFiles) + " is taken in " + base);
}

}  // namespace vdx
