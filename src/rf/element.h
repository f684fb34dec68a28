#pragma once
// One element of the ladder after the start impedance. Kinds and connections are kept as
// character codes inside the numbers, which is how the network file stores them.
#include <array>

namespace vdx {

inline constexpr double kKindImpedance = 90;       // "Z": R + jX, value R and ztx X in ohm
inline constexpr double kKindInductor = 76;        // "L": value in uH
inline constexpr double kKindCapacitor = 67;       // "C": value in pF
inline constexpr double kKindLine = 84;            // "T": value length in m, ztx Zt in ohm
inline constexpr double kKindTransformer = 77;     // "M": value turns ratio N
inline constexpr double kConnectionSeries = 83;    // "S"
inline constexpr double kConnectionParallel = 80;  // "P"
inline constexpr double kConnectionBlank = 32;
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
};

}  // namespace vdx
