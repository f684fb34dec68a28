#pragma once
// The eight-element ladders the benchmarks run on, one row an element: kind, value, connection,
// ztx, speed factor, attenuation (dB/m).
#include <cstddef>

#include "design/program_state.h"

namespace bench {

using LadderRows = double[8][6];

// Every kind of element, two lossy lines: the engine and export benchmarks.
inline constexpr LadderRows kMixedLadder = {
    {vdx::kKindInductor, 0.05, vdx::kConnectionSeries, 0, 0, 0},
    {vdx::kKindCapacitor, 20, vdx::kConnectionParallel, 0, 0, 0},
    {vdx::kKindLine, 0.3, 52, 50, 0.66, 0.02},
    {vdx::kKindImpedance, 10, vdx::kConnectionSeries, 5, 0, 0},
    {vdx::kKindLine, 1.1, 48, 75, 0.8, 0.05},
    {vdx::kKindCapacitor, 15, vdx::kConnectionSeries, 0, 0, 0},
    {vdx::kKindInductor, 0.2, vdx::kConnectionParallel, 0, 0, 0},
    {vdx::kKindTransformer, 1.2, vdx::kConnectionBlank, 0, 0, 0},
};

// The reference network the numpy yardstick computes (two stubs, lossy lines).
inline constexpr LadderRows kReferenceLadder = {
    {vdx::kKindInductor, 0.05, vdx::kConnectionSeries, 0, 1, 0},
    {vdx::kKindCapacitor, 15, vdx::kConnectionParallel, 0, 1, 0},
    {vdx::kKindLine, 0.4, '0', 75, 0.66, 0.3},
    {vdx::kKindLine, 0.2, '3', 50, 0.8, 0.1},
    {vdx::kKindImpedance, 5, vdx::kConnectionSeries, 10, 1, 0},
    {vdx::kKindTransformer, 1.3, vdx::kConnectionBlank, 0, 1, 0},
    {vdx::kKindLine, 0.15, '2', 100, 0.9, 0},
    {vdx::kKindCapacitor, 40, vdx::kConnectionSeries, 0, 1, 0},
};

inline void setLadder(vdx::ProgramState& s, const LadderRows& rows) {
    for (int i = 0; i < 8; ++i) {
        vdx::Element& e = s.design.elementTable[static_cast<std::size_t>(i + 1)];
        e.kind = rows[i][0];
        e.value = rows[i][1];
        e.connection = rows[i][2];
        e.ztx = rows[i][3];
        e.speedFactor = rows[i][4];
        e.attenuation = rows[i][5];
    }
    s.design.elementCount = 8;
}

}  // namespace bench
