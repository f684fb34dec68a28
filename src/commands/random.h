#pragma once
// The program's one pseudo-random generator: splitmix64 over a 64-bit state that the caller keeps.
// Pure functions; the same state always gives the same sequence.
#include <cstdint>

namespace vdx {

// Inline: MonteCarlo draws a dozen of them for every trial.

// Advances the state and returns the next 64 random bits.
inline std::uint64_t nextRandomBits(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The top 53 bits as a double in [0, 1): every value a multiple of 2^-53, never 1.
inline double uniformFromBits(std::uint64_t bits) {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(bits >> 11) * kTwoToMinus53;
}

// Advances the state and returns a uniform double in [0, 1).
inline double nextUniform(std::uint64_t& state) {
    return uniformFromBits(nextRandomBits(state));
}

// What a MonteCarlo trial multiplies a value by: 1 + 2 (r - 0.5) t, uniform in [1 - t, 1 + t) for r
// in [0, 1).
inline double toleranceFactor(double r, double tolerance) {
    return 1 + 2 * (r - 0.5) * tolerance;
}

}  // namespace vdx
