// What a present of the software-rendered window costs in the program: finding what changed, and
// smoothing the whole picture (a new window size, the band view) or only a blinking cursor's cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/raster.h"
#include "platform/window_policy.h"
#include "platform/window_redraw.h"

namespace {

// A busy screen: a text in every row beside a frame and a few chart lines.
vdx::Raster busyScreen() {
    vdx::Raster screen;
    screen.selectMode();
    screen.box(0, 0, 471, 349, 14);
    for (int k = 0; k < 40; ++k) screen.line(10 + 11 * k, 20, 460 - 7 * k, 330, k % 15 + 1);
    for (int row = 1; row <= vdx::kTextRows; ++row)
        screen.writeText(row, 61, "R = +1.2345E+01 " + std::to_string(row), row % 15 + 1);
    return screen;
}

vdx::WindowPalette palette(const vdx::Raster& screen) {
    vdx::WindowPalette p{};
    for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = 0xFF000000u | screen.rgbOfIndex(i);
    return p;
}

// The picture inside the bell frame of the first 1280 x 960 window.
constexpr int kWidth = 1256, kHeight = 942;

void BM_WindowWholePicture(benchmark::State& state) {
    const vdx::Raster screen = busyScreen();
    const vdx::PictureScaler scaler(kWidth, kHeight, vdx::preScaleFactors(1280, 960));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        scaler.draw(screen.data(), palette(screen), {0, 0, kWidth, kHeight}, out.data(), kWidth);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The input field's cursor, a block of one text cell: what changed and its redraw.
void BM_WindowBlinkingCursor(benchmark::State& state) {
    vdx::Raster before = busyScreen();
    vdx::Raster after = before;
    after.setFullViewport();
    after.fillBox(536, 28, 543, 41, 15);
    const vdx::PictureScaler scaler(kWidth, kHeight, vdx::preScaleFactors(1280, 960));
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        for (const vdx::RasterArea& area : vdx::changedAreas(before.data(), after.data())) {
            const vdx::PixelRect part = scaler.reach(area);
            scaler.draw(after.data(), palette(after), part, out.data() + part.y * kWidth + part.x, kWidth);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_WindowWholePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowBlinkingCursor)->Unit(benchmark::kMicrosecond);

}  // namespace
