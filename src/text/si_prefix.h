#pragma once
// Numbers with an SI prefix, as the element editor's value fields take them: "87.5n" in a field in
// µH is 0.0875, "4.7k" in ohm is 4700.
#include <string>
#include <string_view>

namespace vdx {

// Powers of ten of the units the editor's fields are in.
inline constexpr int kUnitOne = 0;          // ohm, metre, a ratio
inline constexpr int kUnitMicrohenry = -6;  // inductance
inline constexpr int kUnitPicofarad = -12;  // capacitance

// The characters a prefixed field accepts beyond the number's own: p n u m k and µ (code page 437 0xE6).
inline constexpr std::string_view kSiPrefixCharacters = "pnumk\xE6";

// The numeric value of text (as numericValue reads it), scaled from the prefix that directly follows
// the number into the unit 10^unitExponent; whatever follows the prefix is ignored. Without a prefix
// the value is numericValue's. The scaling is exact in decimal: the result is the correctly rounded
// double of the scaled decimal number.
double prefixedValue(std::string_view text, int unitExponent);

}  // namespace vdx
