#pragma once
// The sizes of the network's tables, shared by the program state and the design records.

namespace vdx {

inline constexpr int kMaxElements = 8;
inline constexpr int kElementRows = 11;       // rows 0..10; elements live in 1..elementCount
inline constexpr int kSpareRow = 9;           // shown by the parameter box when nothing is selected
inline constexpr int kArcStoreNumbers = 211;  // per row: x, y of point k at 2k, 2k + 1

}  // namespace vdx
