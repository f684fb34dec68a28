#pragma once
// How many points of an element's arc the arc store keeps: the engine draws them, the marked-point
// list looks beneath them.

namespace vdx {

inline constexpr int kMaxPointsPerArc = 104;  // what one row of the arc store holds

// The whole part of a points-per-arc setting, within what the arc store holds.
inline int wholePointsPerArc(double pointsPerArc) {
    if (!(pointsPerArc >= 1)) return 1;
    if (pointsPerArc >= kMaxPointsPerArc) return kMaxPointsPerArc;
    // Positive and within int: truncation is the floor (std::floor would be a library call).
    return static_cast<int>(pointsPerArc);
}

}  // namespace vdx
