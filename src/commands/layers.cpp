/*
 * Switches the chart's grid layers on and off by XOR, so drawing a layer a second time erases it.
 * The flags in marks.layersShown flip along with the pixels and are the record of what is visible;
 * switchLayersAgain relies on them to find the layers to change. Three layers come from stored
 * lists, the fourth from a table of points by column.
 */
#include "commands/layers.h"

#include "layout/panel_layout.h"
#include "program/function_keys.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

void switchStoredLayer(Program& p, int list) {
    auto& s = p.state;
    // Labels, places, grid lists and flags share one index, so their order must stay the same: 0
    // for Z, 1 for Y, 2 for R.
    const Image* labels[] = {&s.pictures.labelZ, &s.pictures.labelY, &s.pictures.labelR};
    const PixelPlace places[] = {kLabelZPlace, kLabelYPlace, kLabelRPlace};
    const auto at = static_cast<std::size_t>(list);
    toggleChartGridList(p.screen, s.pictures.gridLists[at].data(), s.pictures.gridListLengths[at], list);
    xorSprite(p.screen, *labels[at], places[at].x, places[at].y);
    s.marks.layersShown[at] = !s.marks.layersShown[at];
}

// F4's steps; `between` runs after each (the dispatch points of the key, or nothing).
template <class Between>
void switchQLayer(Program& p, Between between) {
    auto& s = p.state;
    // Flips before the first call of between, so whatever runs there reads the new state while the
    // arcs are still partly drawn.
    s.marks.layersShown[3] = !s.marks.layersShown[3];
    // 233 columns of four points make 932 steps, with a call of between ahead of each one.
    for (int x = 2; x <= 234; ++x) {
        for (int q = 0; q < 4; ++q) {
            between();
            toggleQPoint4(p.screen, x,
                          s.pictures.qArcTable[static_cast<std::size_t>(x)][static_cast<std::size_t>(q)]);
        }
    }
    between();
    xorSprite(p.screen, s.pictures.labelQ05, kLabelQ05Place.x, kLabelQ05Place.y);
    between();
    xorSprite(p.screen, s.pictures.labelQ1, kLabelQ1Place.x, kLabelQ1Place.y);
    between();
    xorSprite(p.screen, s.pictures.labelQ2, kLabelQ2Place.x, kLabelQ2Place.y);
    between();
    xorSprite(p.screen, s.pictures.labelQ5, kLabelQ5Place.x, kLabelQ5Place.y);
    between();
    xorSprite(p.screen, s.pictures.labelQ, kLabelQPlace.x, kLabelQPlace.y);
    between();
}

}  // namespace

void toggleLayerZ(Program& p) {
    switchStoredLayer(p, 0);
    serviceEvents(p);
}
void toggleLayerY(Program& p) {
    switchStoredLayer(p, 1);
    serviceEvents(p);
}
void toggleLayerR(Program& p) {
    switchStoredLayer(p, 2);
    serviceEvents(p);
}

void toggleLayerQ(Program& p) {
    switchQLayer(p, [&p] { serviceEvents(p); });
}

void switchLayersAgain(Program& p, const std::array<bool, 4>& shown) {
    for (int list = 0; list < 3; ++list)
        if (p.state.marks.layersShown[static_cast<std::size_t>(list)] !=
            shown[static_cast<std::size_t>(list)])
            switchStoredLayer(p, list);
    if (p.state.marks.layersShown[3] != shown[3]) switchQLayer(p, [] {});
}

}  // namespace vdx
