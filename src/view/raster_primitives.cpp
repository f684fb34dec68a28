#include "view/raster_primitives.h"

#include "layout/constants.h"
#include "view/chart_mapping.h"

namespace vdx {

namespace {

template <class Named>
void toggleListWords(Raster& screen, const std::int16_t* words, int lastWord, int plane, Named named) {
    int row = 0;
    for (int i = 0; i <= lastWord; ++i) {
        const int w = words[i];
        if (w >= 1000)
            row = w - 999;
        else if (w >= 0 && named(w, row))
            screen.toggleBit(w, row, plane);
    }
}

}  // namespace

void toggleGridList(Raster& screen, const std::int16_t* words, int lastWord, int plane) {
    toggleListWords(screen, words, lastWord, plane, [](int, int) { return true; });
}

void toggleChartGridList(Raster& screen, const std::int16_t* words, int lastWord, int plane) {
    toggleListWords(screen, words, lastWord, plane, [](int x, int y) {
        return x >= kChartLeft && x <= kChartRight && y >= kChartTop && y <= kChartBottom;
    });
}

void toggleQPoint4(Raster& screen, int screenX, int chartY) {
    screen.toggleBit(screenX, chartY + 1, 3);
    screen.toggleBit(screenX, 347 - chartY, 3);
    screen.toggleBit(469 - screenX, chartY + 1, 3);
    screen.toggleBit(469 - screenX, 347 - chartY, 3);
}

void xorSprite(Raster& screen, const Image& sprite, double x, double y) {
    int xPx = 0, yPx = 0;
    if (chartPixel(ChartPoint{x, y}, xPx, yPx)) xorSpriteAtPixel(screen, sprite, xPx, yPx);
}

}  // namespace vdx
