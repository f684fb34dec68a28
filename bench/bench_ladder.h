#pragma once
// The mixed eight-element ladder the engine and export benchmarks share: every kind of element,
// lossy lines and a stub among them.
#include <cstddef>

#include "core/program_state.h"

namespace bench {

inline void setMixedLadder(vdx::ProgramState& s) {
    const double kinds[8][6] = {
        {vdx::kKindInductor, 0.05, vdx::kConnectionSeries, 0, 0, 0},
        {vdx::kKindCapacitor, 20, vdx::kConnectionParallel, 0, 0, 0},
        {vdx::kKindLine, 0.3, 52, 50, 0.66, 0.02},
        {vdx::kKindImpedance, 10, vdx::kConnectionSeries, 5, 0, 0},
        {vdx::kKindLine, 1.1, 48, 75, 0.8, 0.05},
        {vdx::kKindCapacitor, 15, vdx::kConnectionSeries, 0, 0, 0},
        {vdx::kKindInductor, 0.2, vdx::kConnectionParallel, 0, 0, 0},
        {vdx::kKindTransformer, 1.2, vdx::kConnectionBlank, 0, 0, 0},
    };
    for (int i = 0; i < 8; ++i) {
        vdx::Element& e = s.elementTable[static_cast<std::size_t>(i + 1)];
        e.kind = kinds[i][0];
        e.value = kinds[i][1];
        e.connection = kinds[i][2];
        e.ztx = kinds[i][3];
        e.speedFactor = kinds[i][4];
        e.attenuation = kinds[i][5];
    }
    s.elementCount = 8;
}

}  // namespace bench
