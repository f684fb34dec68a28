#pragma once
// The program's π, held to seven digits. Its ω, β and degree conversions all use this value, so the
// reference formulas in the tests use it too; std::numbers::pi would put them 1e-8 apart.

namespace vdx::test {

inline constexpr double kProgramPi = 3.1415927;

}  // namespace vdx::test
