#include "commands/layers.h"

#include "layout/panel_layout.h"
#include "program/function_keys.h"
#include "view/raster_primitives.h"

namespace vdx {
namespace {

void toggleStoredLayer(Program& p, int list, const Image& label, double labelX, double labelY) {
    auto& s = p.state;
    toggleChartGridList(p.screen, s.pictures.gridLists[static_cast<std::size_t>(list)].data(),
                        s.pictures.gridListLengths[static_cast<std::size_t>(list)], list);
    xorSprite(p.screen, label, labelX, labelY);
    s.marks.layersShown[static_cast<std::size_t>(list)] =
        !s.marks.layersShown[static_cast<std::size_t>(list)];
    serviceEvents(p);
}

}  // namespace

void toggleLayerZ(Program& p) {
    toggleStoredLayer(p, 0, p.state.pictures.labelZ, kLabelZPlace.x, kLabelZPlace.y);
}
void toggleLayerY(Program& p) {
    toggleStoredLayer(p, 1, p.state.pictures.labelY, kLabelYPlace.x, kLabelYPlace.y);
}
void toggleLayerR(Program& p) {
    toggleStoredLayer(p, 2, p.state.pictures.labelR, kLabelRPlace.x, kLabelRPlace.y);
}

void toggleLayerQ(Program& p) {
    auto& s = p.state;
    s.marks.layersShown[3] = !s.marks.layersShown[3];
    for (int x = 2; x <= 234; ++x) {
        for (int q = 0; q < 4; ++q) {
            serviceEvents(p);
            toggleQPoint4(p.screen, x,
                          s.pictures.qArcTable[static_cast<std::size_t>(x)][static_cast<std::size_t>(q)]);
        }
    }
    serviceEvents(p);
    xorSprite(p.screen, s.pictures.labelQ05, kLabelQ05Place.x, kLabelQ05Place.y);
    serviceEvents(p);
    xorSprite(p.screen, s.pictures.labelQ1, kLabelQ1Place.x, kLabelQ1Place.y);
    serviceEvents(p);
    xorSprite(p.screen, s.pictures.labelQ2, kLabelQ2Place.x, kLabelQ2Place.y);
    serviceEvents(p);
    xorSprite(p.screen, s.pictures.labelQ5, kLabelQ5Place.x, kLabelQ5Place.y);
    serviceEvents(p);
    xorSprite(p.screen, s.pictures.labelQ, kLabelQPlace.x, kLabelQPlace.y);
    serviceEvents(p);
}

}  // namespace vdx
