// The icon drawn by mkicon: the chart's rim, grid and the matching design lie where the Smith-chart
// formulas put them at every installed size, and the RGBA writer stores it as it is.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "icon_art.h"
#include "platform/png_writer.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
    const std::uint8_t* p = &icon[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Complex gammaOf(Complex z) {
    return (z - 1.0) / (z + 1.0);
}

// True when a pixel of the 3 x 3 block around gamma's pixel passes the test (lines are smoothed,
// so the one pixel nearest a thin line may be only partly covered).
bool near(const std::vector<std::uint8_t>& icon, int size, Complex gamma,
          const std::function<bool(Rgba)>& test) {
    const double radius = 0.45 * size;
    const int cx = static_cast<int>(std::floor(size / 2.0 + radius * gamma.real()));
    const int cy = static_cast<int>(std::floor(size / 2.0 - radius * gamma.imag()));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (x >= 0 && y >= 0 && x < size && y < size && test(pixel(icon, size, x, y))) return true;
    return false;
}

bool yellow(Rgba p) {
    return p.a == 255 && p.r > 200 && p.g > 200 && p.b < 150;
}
bool cyan(Rgba p) {
    return p.a == 255 && p.r < 150 && p.g > 150 && p.b > 150;
}
bool red(Rgba p) {
    return p.a == 255 && p.r > 200 && p.g < 150 && p.b < 150;
}
bool white(Rgba p) {
    return p.a == 255 && p.r > 200 && p.g > 200 && p.b > 200;
}
bool dark(Rgba p) {
    return p.a == 255 && p.r < 60 && p.g < 60 && p.b < 60;
}

TEST(Icon, ChartAndDesignLieWhereTheFormulasPutThem) {
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> icon = drawIcon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size * 4);
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(pixel(icon, size, x, y).a, 0) << "corner " << x << "," << y;
        // The rim |gamma| = 1, left and top.
        EXPECT_TRUE(near(icon, size, {-1, 0}, yellow));
        EXPECT_TRUE(near(icon, size, {0, 1}, yellow));
        // The r = 1 circle (centre 0.5, radius 0.5) and the x = 1 arc (centre 1 + j, radius 1),
        // away from the design on the left.
        EXPECT_TRUE(near(icon, size, {0.5, 0.5}, cyan));
        EXPECT_TRUE(near(icon, size, gammaOf({2.5, 1}), cyan));
        // The series inductor on r = 0.5, the parallel capacitor on g = 1, the centre marked.
        EXPECT_TRUE(near(icon, size, gammaOf({0.5, 0}), red));
        EXPECT_TRUE(near(icon, size, gammaOf(1.0 / Complex(1, -0.5)), red));
        EXPECT_TRUE(near(icon, size, 0, white));
    }
    // Between the lines (r 0.3 lies between the circles 0 and 0.5, x 1.4 between the arcs 1 and 2).
    const std::vector<std::uint8_t> big = drawIcon(256);
    EXPECT_TRUE(near(big, 256, gammaOf({0.3, 1.4}), dark));
    EXPECT_TRUE(near(big, 256, gammaOf({0.7, -0.25}), dark));
}

TEST(Icon, SizesOutsideTheRangeAreRefused) {
    EXPECT_TRUE(drawIcon(kMinIconSize - 1).empty());
    EXPECT_TRUE(drawIcon(kMaxIconSize + 1).empty());
    EXPECT_TRUE(drawIcon(0).empty());
}

TEST(RgbaPngWriter, WritesTheSamplesWithAlphaAndRefusesAWrongSize) {
    test::TempDir dir;
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0,   0,   255, 0,
                                            1,   2, 3, 4,   9, 9,   9, 9,   200, 100, 50,  25};
    const Status written = writeRgbaPng(rgba, 3, 2, "c.png");
    ASSERT_TRUE(written) << written.message();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "c.png"));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, rgba);
    EXPECT_FALSE(writeRgbaPng(rgba, 2, 2, "d.png"));
    EXPECT_FALSE(writeRgbaPng({}, 0, 0, "d.png"));
    EXPECT_FALSE(std::filesystem::exists("d.png"));
}

}  // namespace
}  // namespace vdx
