#pragma once
// Matching networks in closed form: from the impedance at the ladder's output to a target, every
// classic network that reaches it at the working frequency, as elements ready to be appended to the
// ladder. Pure functions; docs/matching.md gives the formulas and the order of the list.
//
// The target is the impedance the network's output shows, the point on the chart the ladder must
// end on. A conjugate match to a generator of impedance Zg takes the target Zg* (R, -X).
#include <array>
#include <string_view>
#include <vector>

#include "rf/conversions.h"
#include "rf/element.h"

namespace vdx {

struct MatchRequest {
    Impedance load;    // ohm: where the network starts, the ladder's output at f0
    Impedance target;  // ohm: where it must end; Z0 + j0 is the chart centre
    double z0Ohm = 50;
    double freqMhz = 1;
    double loadedQ = 0;           // of the Pi and T networks; minimumLoadedQ gives the default
    double lineOhm = 50;          // Zt of the stub and quarter-wave solutions' lines
    double speedFactor = 1;       // of those lines
    double lightSpeed = 299.792;  // m*MHz
};

// In the order of the list.
enum class MatchTopology { lSeriesFirst, lShuntFirst, pi, tee, stubOpen, stubShort, quarterWave };
inline constexpr std::array kMatchTopologies = {
    MatchTopology::lSeriesFirst, MatchTopology::lShuntFirst, MatchTopology::pi,          MatchTopology::tee,
    MatchTopology::stubOpen,     MatchTopology::stubShort,   MatchTopology::quarterWave,
};

// "L series-first", "Pi", "stub open", ...
std::string_view matchTopologyLabel(MatchTopology topology);

// Why there is no solution of a topology, or none at all.
enum class MatchReason {
    none,
    noSolution,  // the topology cannot reach the target from this load
    alreadyMatched,
    invalidInput,  // Z0, f0 or the light speed not above 0, or an impedance not finite
    loadReactive,  // within 1e-12 of the rim: nothing lossless can match it
    loadNegative,
    targetReactive,
    targetNegative,
    qOutOfRange,  // below 0 or above kMaxLoadedQ
    qBelowMinimum,
    lineInvalid,    // line impedance or velocity factor not above 0
    targetNotReal,  // a quarter-wave section ends on a real impedance only
    valueOutOfRange,
};
std::string_view matchReasonText(MatchReason reason);

inline constexpr double kMaxLoadedQ = 1e6;

struct MatchSolution {
    MatchTopology topology;
    // Load side first, as the ladder takes them: L in uH, C in pF (connection "S" or "P"), lines in m
    // with Zt in ztx and their velocity factor (connection "0", "3" or "4"), no loss.
    std::vector<Element> elements;
};

struct MatchGap {
    MatchTopology topology;
    MatchReason reason;
};

struct MatchResult {
    MatchReason refused = MatchReason::none;  // not none: nothing was computed
    std::vector<MatchSolution> solutions;     // by topology in the order of kMatchTopologies
    std::vector<MatchGap> gaps;               // each topology without a solution, and why
};

MatchResult matchNetworks(const MatchRequest& request);

// The default loaded Q: the lowest at which both a Pi and a T network exist. With a real load and
// target it is the Q of the L networks, √(Rhigh / Rlow - 1). 0 for ends that matchNetworks refuses.
double minimumLoadedQ(const MatchRequest& request);

}  // namespace vdx
