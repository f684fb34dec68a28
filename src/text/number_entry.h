#pragma once
// Numbers as a person types them into a field: the text of the field and what the field is in give
// the value to store, or a refusal. Nothing is guessed: a text that is not wholly one of the forms
// below is refused, never read as far as it goes.
//
// Forms (a sign "-" may come first):
//   plain      digits with "." or "," as the decimal mark ("4.7", "4,7", ".5", "5."), optionally an
//              exponent "e"/"E" with sign and digits ("1e3", "2.2E-9");
//   prefixed   a plain number followed by an SI prefix: p n u µ m k K M meg G ("87.5n", "1e3k",
//              "1meg"); case matters: "m" is milli, "M" and "meg" (any case) are mega;
//   code       the resistor code of IEC 60062, where the prefix letter, or "R" for none, stands in
//              for the decimal mark: "2k2" 2200, "4p7", "R47" and "0R47" 0.47, "1M5";
//   unit       any of these may end in one of the field's unit names, also behind a prefix: "10pF",
//              "100nH" in a µH field, "2.4GHz" in an MHz field, "4k7ohm", "7cm" in metres.
// A prefix and a unit name scale the number into the field's unit.
//
// In a field in metres a bare "m" after the number is milli, as in every other field ("150m" is
// 0.15 m, as the line length has always been typed); the unit metre is named only behind a prefix
// ("7mm", "7cm"), and a number without a suffix is metres already.
#include <optional>
#include <span>
#include <string_view>

namespace vdx {

// A name of a unit that may end a number, and its power of ten against the base unit the field's
// prefixes scale (the metre field's "cm" is -2).
struct UnitName {
    std::string_view name;
    int exponent = 0;
};

// What one field takes.
struct NumberField {
    int unitExponent = 0;             // the field's unit as a power of ten of its base unit: µH -6
    std::span<const UnitName> units;  // names allowed after the number, with or without a prefix
    bool prefixes = true;             // false: plain numbers only
};

// The value of `text` in the field's unit, or nothing when it is no number of that field (the
// field says so with msgBadNumber; the text itself is the user's to look at). The empty text is
// refused too: whether an empty field means "nothing entered" is the caller's to say.
std::optional<double> numberEntry(std::string_view text, const NumberField& field);

// Whether the field takes key `c` at all (code page 437). Digits, ".", ",", "-", "E" and "e" always;
// every letter, "µ" and "Ω" where a prefix or a unit may follow, so that a wrong letter is typed,
// seen and refused rather than left out unnoticed.
bool fieldTakesKey(const NumberField& field, char c);

inline constexpr UnitName kOhmNames[] = {{"ohm", 0}, {"\xEA", 0}};  // 0xEA: Ω in code page 437
inline constexpr UnitName kHenryNames[] = {{"H", 0}};
inline constexpr UnitName kFaradNames[] = {{"F", 0}};
inline constexpr UnitName kSiemensNames[] = {{"S", 0}};
inline constexpr UnitName kHertzNames[] = {{"Hz", 0}};
inline constexpr UnitName kMetreNames[] = {{"m", 0}, {"cm", -2}};

// The fields of the program, by what they hold.
inline constexpr NumberField kOhmField{0, kOhmNames};
inline constexpr NumberField kSiemensField{0, kSiemensNames};
inline constexpr NumberField kMicrohenryField{-6, kHenryNames};
inline constexpr NumberField kPicofaradField{-12, kFaradNames};
inline constexpr NumberField kMegahertzField{6, kHertzNames};
inline constexpr NumberField kMetreField{0, kMetreNames};
// A number without a unit (ratios, degrees, percent, counts, the calculator's terms).
inline constexpr NumberField kUnitlessField{0, {}};
// No prefix either: the velocity factor, where a letter after "0.66" is a slip and is not taken.
inline constexpr NumberField kPlainNumberField{0, {}, false};

}  // namespace vdx
