#pragma once
// The start impedance as it was entered: its kind, the values typed, and the impedance table of a file
// with the interpolation between its rows. Data and pure arithmetic, shared by the readers of the table
// files, the start commands and the band response.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "rf/conversions.h"

namespace vdx {

// One row of an impedance table file.
struct ImpedanceRow {
    double freqMhz = 0, rOhm = 0, xOhm = 0;
};
inline constexpr int kMaxImpedanceRows = 100;   // rows an ".inp" file may give
inline constexpr int kMaxTablePoints = 100000;  // points a measured load (".s1p") may give

// Memory the system hands out zeroed, where a row made without values is left as it is: a table of
// all-zero rows then costs no time until rows are written in it (zeroing 2.4 MB was a fifth of the start).
template <class T>
struct ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_aggregate_v<T>);
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    explicit ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* memory = std::calloc(n, sizeof(T));
        if (memory == nullptr) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
    template <class U>
    void construct(U*) noexcept {}  // calloc's zero bytes are the row of zeros
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};

// How the start impedance was entered, kept so that a frequency change can re-derive it.
struct StartEntry {
    double firstValue = 0;   // R in ohm or G in siemens
    double secondValue = 0;  // as typed: X ohm, B siemens, C pF or L uH
    char unitLetter = 0;     // 'X', 'B', 'C' or 'L'
    char menuLetter = 0;     // 'C', 'I', 'A' or 'F'
    double polarMagnitude = 0, polarAngleDeg = 0;
    double derivedReactance = 0;
    // Rows 1..tableRows; sized once here so that reading a table never allocates.
    std::vector<ImpedanceRow, ZeroedAllocator<ImpedanceRow>> table =
        std::vector<ImpedanceRow, ZeroedAllocator<ImpedanceRow>>(kMaxTablePoints + 1);
    int tableRows = 0;
};

// startImpedanceMode: how the start point was given.
enum StartImpedanceMode : int {
    kStartReflection = 0,           // |r| and phi (F9, menu "C")
    kStartFixed = 1,                // R + jX, or G + jB
    kStartSeriesCapacitance = 2,    // R with a series C
    kStartSeriesInductance = 3,     // R with a series L
    kStartParallelCapacitance = 4,  // G with a parallel C
    kStartParallelInductance = 5,   // G with a parallel L
    kStartFromTable = 6,            // the impedance table of a file, at f0
};

// R and X in ohm at freqMhz from rows in ascending frequency: a row at exactly that frequency (the last
// of several), row 1 below the first frequency, the last row above the last one, and otherwise the
// straight line between the two rows around it. Empty rows give R = X = 0. Finite for finite rows.
Impedance impedanceAtFrequency(std::span<const ImpedanceRow> rows, double freqMhz);

}  // namespace vdx
