#include "platform/window_redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster.h"

namespace vdx {
namespace {

using Picture = std::vector<std::uint8_t>;  // 640 x 350 colour indices

std::uint8_t& pixelOf(Picture& p, int x, int y) {
    return p[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
}

// Something like the screen: dark with text-sized specks, a frame line and a patch of noise.
Picture screenLike(unsigned seed) {
    Picture p(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    std::mt19937 random(seed);
    for (int k = 0; k < 3000; ++k)
        pixelOf(p, static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight)) =
            static_cast<std::uint8_t>(random() % 16);
    for (int y = 0; y < kScreenHeight; ++y) pixelOf(p, 471, y) = 14;
    for (int y = 200; y < 240; ++y)
        for (int x = 100; x < 180; ++x) pixelOf(p, x, y) = static_cast<std::uint8_t>(random() % 16);
    return p;
}

WindowPalette egaPalette() {
    WindowPalette palette{};
    for (int i = 0; i < 16; ++i) {
        const int colour6 = i == 6 ? 20 : (i < 8 ? i : i + 48);
        palette[static_cast<std::size_t>(i)] = 0xFF000000u | rgbOfColour6(colour6);
    }
    return palette;
}

struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void draw(const PictureScaler& scaler, const Picture& raster, const PixelRect& part) {
        scaler.draw(raster.data(), egaPalette(), part,
                    pixels.data() + static_cast<std::ptrdiff_t>(part.y) * width + part.x, width);
    }
};

Canvas whole(const PictureScaler& scaler, const Picture& raster) {
    Canvas canvas(scaler.width(), scaler.height());
    canvas.draw(scaler, raster, {0, 0, scaler.width(), scaler.height()});
    return canvas;
}

// Picture pixel i of n over m raster pixels enlarged f times: centres aligned, clamped at the ends.
double enlargedPosition(int i, int n, int m, int f) {
    return std::clamp((i + 0.5) * m * f / n - 0.5, 0.0, m * f - 1.0);
}

TEST(PictureScaler, TapsAreTheTwoNearestEnlargedLines) {
    struct Case {
        int n, m, f;
    } const cases[] = {{1256, 640, 2}, {942, 350, 2},  {945, 350, 2},
                       {240, 350, 1},  {2160, 350, 6}, {641, 640, 1}};
    for (const Case& c : cases) {
        const std::vector<ScaleTap> taps = scaleTaps(c.n, c.m, c.f);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            const double at = enlargedPosition(i, c.n, c.m, c.f);
            const int low = static_cast<int>(std::floor(at));
            const ScaleTap& t = taps[static_cast<std::size_t>(i)];
            ASSERT_EQ(t.first, low / c.f) << c.n << " " << i;
            ASSERT_EQ(t.second, std::min(low + 1, c.m * c.f - 1) / c.f) << c.n << " " << i;
            if (t.first == t.second)
                ASSERT_EQ(t.weight, 0);
            else
                ASSERT_NEAR(t.weight, (at - low) * 256, 0.5 + 1e-9) << c.n << " " << i;
        }
    }
    EXPECT_TRUE(scaleTaps(0, 640, 2).empty());
}

// The whole picture is the raster enlarged with hard edges and then smoothed linearly: within two
// levels (weights in 256ths, rounded after each of the two steps) of the exact bilinear value.
TEST(PictureScaler, WholePictureIsTheEnlargedRasterSmoothed) {
    const Picture raster = screenLike(1);
    const WindowPalette palette = egaPalette();
    struct Case {
        int w, h;
        PreScale scale;
    } const cases[] = {{1256, 942, {2, 2}}, {661, 497, {1, 1}}};
    for (const Case& c : cases) {
        const Canvas picture = whole(PictureScaler(c.w, c.h, c.scale), raster);
        int worst = 0;
        for (int y = 0; y < c.h; ++y) {
            const double ay = enlargedPosition(y, c.h, kScreenHeight, c.scale.y);
            const int y0 = static_cast<int>(ay), y1 = std::min(y0 + 1, kScreenHeight * c.scale.y - 1);
            for (int x = 0; x < c.w; ++x) {
                const double ax = enlargedPosition(x, c.w, kScreenWidth, c.scale.x);
                const int x0 = static_cast<int>(ax), x1 = std::min(x0 + 1, kScreenWidth * c.scale.x - 1);
                const std::uint32_t got = picture.at(x, y);
                ASSERT_EQ(got >> 24, 0xFFu);
                for (const int shift : {0, 8, 16}) {
                    const auto level = [&](int ex, int ey) {
                        const std::uint8_t index =
                            raster[static_cast<std::size_t>(ey / c.scale.y) * kScreenWidth +
                                   static_cast<std::size_t>(ex / c.scale.x)];
                        return static_cast<double>(palette[index] >> shift & 255);
                    };
                    const double fx = ax - x0, fy = ay - y0;
                    const double exact = (level(x0, y0) * (1 - fx) + level(x1, y0) * fx) * (1 - fy) +
                                         (level(x0, y1) * (1 - fx) + level(x1, y1) * fx) * fy;
                    const int diff = static_cast<int>(std::lround(std::abs(exact - (got >> shift & 255))));
                    worst = std::max(worst, diff);
                }
            }
        }
        EXPECT_LE(worst, 2) << c.w << " x " << c.h;
    }
}

// A change redrawn alone, area by area, leaves the picture exactly as drawing it whole would, at
// any picture size; and what one pixel reaches stays near it.
TEST(PictureScaler, RedrawingWhatAChangeReachesGivesTheWholePicture) {
    struct Change {
        const char* name;
        int x, y, w, h;
    } const changes[] = {
        {"cursor", 236, 172, 5, 5},       {"text cell", 536, 28, 8, 14}, {"top left", 0, 0, 1, 1},
        {"bottom right", 639, 349, 1, 1}, {"a row", 0, 175, 640, 1},     {"a column", 320, 0, 1, 350},
    };
    struct Size {
        int w, h;
        PreScale scale;
    } const sizes[] = {{1256, 942, {2, 2}},
                       {1260, 945, {2, 2}},
                       {641, 351, {1, 1}},
                       {314, 235, {1, 1}},
                       {1919, 1439, {2, 4}}};
    const Picture before = screenLike(2);
    for (const Size& size : sizes) {
        const PictureScaler scaler(size.w, size.h, size.scale);
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << ", " << change.name);
            Picture after = before;
            // The cursor and a readout change together, far apart.
            for (int y = change.y; y < change.y + change.h; ++y)
                for (int x = change.x; x < change.x + change.w; ++x) pixelOf(after, x, y) ^= 15;
            pixelOf(after, 560, 100) ^= 15;
            Canvas redrawn = whole(scaler, before);
            for (const RasterArea& area : changedAreas(before.data(), after.data()))
                redrawn.draw(scaler, after, scaler.reach(area));
            ASSERT_TRUE(redrawn.pixels == whole(scaler, after).pixels);
        }
        const PixelRect one = scaler.reach({300, 100, 300, 100});
        EXPECT_TRUE(one.w >= 1 && one.w <= 2 * size.w / kScreenWidth + 2) << one.w;
        EXPECT_TRUE(one.h >= 1 && one.h <= 2 * size.h / kScreenHeight + 2) << one.h;
        EXPECT_LE(one.x, 300 * size.w / kScreenWidth);
        EXPECT_GE(one.x + one.w, 301 * size.w / kScreenWidth);
    }
    EXPECT_EQ(PictureScaler(0, 10, {1, 1}).reach({1, 1, 2, 2}).w, 0);
    EXPECT_EQ(PictureScaler(1256, 942, {2, 2}).reach(RasterArea{}).w, 0);
}

TEST(ChangedAreas, CoverEveryDifferenceApartAndTight) {
    const Picture before = screenLike(3);
    EXPECT_TRUE(changedAreas(before.data(), before.data()).empty());

    // A cursor on the chart and a readout in the panel: two small areas, not the box around both.
    Picture after = before;
    for (int y = 172; y < 177; ++y) pixelOf(after, 236, y) ^= 15;
    for (int y = 30; y < 44; ++y)
        for (int x = 540; x < 548; ++x) pixelOf(after, x, y) ^= 15;
    std::vector<RasterArea> areas = changedAreas(before.data(), after.data());
    ASSERT_EQ(areas.size(), 2u);
    long covered = 0;
    for (const RasterArea& a : areas)
        covered += static_cast<long>(a.right - a.left + 1) * (a.bottom - a.top + 1);
    EXPECT_EQ(covered, 5 + 8 * 14);

    // Random changes: every differing pixel in exactly one area.
    std::mt19937 random(4);
    for (int round = 0; round < 20; ++round) {
        after = before;
        const int count = 1 + static_cast<int>(random() % 200);
        for (int k = 0; k < count; ++k)
            pixelOf(after, static_cast<int>(random() % kScreenWidth),
                    static_cast<int>(random() % kScreenHeight)) ^= 9;
        areas = changedAreas(before.data(), after.data());
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto holds = [x, y](const RasterArea& a) {
                    return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom;
                };
                const auto n = std::count_if(areas.begin(), areas.end(), holds);
                const bool differs = before[static_cast<std::size_t>(y) * kScreenWidth + x] !=
                                     after[static_cast<std::size_t>(y) * kScreenWidth + x];
                ASSERT_LE(n, 1) << x << "," << y;
                if (differs) {
                    ASSERT_EQ(n, 1) << x << "," << y;
                }
            }
    }
}

}  // namespace
}  // namespace vdx
