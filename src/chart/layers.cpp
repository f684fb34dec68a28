#include "chart/layers.h"

#include "core/function_keys.h"
#include "screen/raster_primitives.h"

namespace vdx {
namespace {

void toggleStoredLayer(Program& p, int list, const Image& label, double labelX, double labelY) {
    auto& s = p.state;
    toggleChartGridList(p.screen, s.gridLists[static_cast<std::size_t>(list)].data(),
                        s.gridListLengths[static_cast<std::size_t>(list)], list);
    xorSprite(p, label, labelX, labelY);
    serviceEvents(p);
}

}  // namespace

void toggleLayerZ(Program& p) {
    toggleStoredLayer(p, 0, p.state.labelZ, 398, 18);
}
void toggleLayerY(Program& p) {
    toggleStoredLayer(p, 1, p.state.labelY, 398, 28);
}
void toggleLayerR(Program& p) {
    toggleStoredLayer(p, 2, p.state.labelR, 408, 28);
}

void toggleLayerQ(Program& p) {
    auto& s = p.state;
    for (int x = 2; x <= 234; ++x) {
        for (int q = 0; q < 4; ++q) {
            serviceEvents(p);
            toggleQPoint4(p.screen, x, s.qArcTable[static_cast<std::size_t>(x)][static_cast<std::size_t>(q)]);
        }
    }
    serviceEvents(p);
    xorSprite(p, s.labelQ05, 240, 120);
    serviceEvents(p);
    xorSprite(p, s.labelQ1, 248, 90);
    serviceEvents(p);
    xorSprite(p, s.labelQ2, 248, 55);
    serviceEvents(p);
    xorSprite(p, s.labelQ5, 248, 20);
    serviceEvents(p);
    xorSprite(p, s.labelQ, 408, 18);
    serviceEvents(p);
}

}  // namespace vdx
