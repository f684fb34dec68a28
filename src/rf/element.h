#pragma once
// One element of the ladder after the start impedance. Kinds and connections are kept as
// character codes inside the numbers, which is how the network file stores them.
#include <array>
#include <memory>

#include "rf/block_data.h"

namespace vdx {

inline constexpr double kKindImpedance = 90;    // "Z": R + jX, value R and ztx X in ohm
inline constexpr double kKindInductor = 76;     // "L": value in uH
inline constexpr double kKindCapacitor = 67;    // "C": value in pF
inline constexpr double kKindLine = 84;         // "T": value length in m, ztx Zt in ohm
inline constexpr double kKindTransformer = 77;  // "M": value turns ratio N
// "B": a measured two-port from a file (rf/block_data), port 2 toward the load; it has no value, and
// is not a row of rf/element_kinds.h, whose kinds all have one, its prompts and its tolerances.
inline constexpr double kKindBlock = 66;
inline constexpr double kConnectionSeries = 83;    // "S"
inline constexpr double kConnectionParallel = 80;  // "P"
inline constexpr double kConnectionBlank = 32;
inline constexpr double kConnectionReversed = 82;  // "R": a block turned round, port 1 toward the load
// Line connections "0".."4": cascade, series open stub, series short stub, parallel open stub,
// parallel short stub; any other code is a cascade.
inline constexpr double kLineCascade = 48;

struct Element {
    double kind = 0;
    double value = 0;
    double connection = 0;
    std::array<double, 3> reserved{};  // never read or set; carried through the network file
    double ztx = 0;
    double speedFactor = 0;
    double attenuation = 0;  // dB per metre
    // Unloaded Q of an L or C, constant over frequency (rf/lossy); 0 is an ideal part. Not one of the
    // network file's lines: the design file keeps it in its extension block.
    double quality = 0;
    // A block's data, shared by the copies of the element (undo, Del, MonteCarlo); nullptr for every
    // other kind. Not one of the network file's lines: the design file names the block's file in its
    // extension block.
    std::shared_ptr<const BlockData> block = nullptr;
};

}  // namespace vdx
