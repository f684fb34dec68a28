// Typed texts and what each field stores for them, or that it refuses them.
#include "text/number_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vdx {
namespace {

struct Taken {
    const char* text;
    const NumberField* field;
    double expected;
};

// Every expected value is the decimal number the text means, worked by hand (prefix power plus unit
// power minus the field's power) and written as a literal, so the comparison is exact: the field
// stores the double nearest that decimal, not a product rounded twice.
TEST(NumberEntry, StoresWhatTheTextMeansInTheFieldsUnit) {
    const Taken cases[] = {
        // Plain numbers, as every field took them before.
        {"50", &kOhmField, 50},
        {"-3", &kOhmField, -3},
        {"1e3", &kMegahertzField, 1000},
        {"1E-3", &kUnitlessField, 0.001},
        {".5", &kUnitlessField, 0.5},
        {"5.", &kUnitlessField, 5},
        {"-.25", &kUnitlessField, -0.25},
        {"007", &kUnitlessField, 7},
        {"12345678901", &kUnitlessField, 12345678901},
        {"47", &kPicofaradField, 47},  // a number alone is in the field's unit
        {"0.66", &kPlainNumberField, 0.66},
        // The decimal comma.
        {"4,7", &kOhmField, 4.7},
        {",5", &kUnitlessField, 0.5},
        {"4,7e3", &kOhmField, 4700},
        {"0,66", &kPlainNumberField, 0.66},
        // SI prefixes, scaled into the field's unit.
        {"87.5n", &kMicrohenryField, 0.0875},  // 87.5e-9 H = 0.0875 uH
        {"2.2n", &kPicofaradField, 2200},      // 2.2e-9 F = 2200 pF
        {"1u", &kMicrohenryField, 1},
        {"10\xE6", &kPicofaradField, 1e7},  // the micro sign of code page 437
        {"3p", &kPicofaradField, 3},
        {"3p", &kMicrohenryField, 3e-6},
        {"4.7k", &kOhmField, 4700},
        {"1K", &kOhmField, 1000},
        {"-1.5m", &kOhmField, -0.0015},
        {"0.3m", &kUnitlessField, 0.0003},
        {".1n", &kPicofaradField, 100},
        {"1e3k", &kOhmField, 1e6},  // an exponent and a prefix add up
        {"1m", &kOhmField, 0.001},
        {"1M", &kOhmField, 1e6},
        {"1meg", &kOhmField, 1e6},
        {"1MEG", &kOhmField, 1e6},
        {"2.2G", &kOhmField, 2.2e9},
        {"2.4G", &kMegahertzField, 2400},
        {"10M", &kMegahertzField, 10},
        {"1k", &kMegahertzField, 0.001},
        {"20m", &kSiemensField, 0.02},
        {"10k", &kUnitlessField, 10000},
        // The resistor code: the letter is the decimal mark.
        {"2k2", &kOhmField, 2200},
        {"4k7", &kOhmField, 4700},
        {"4K7", &kOhmField, 4700},
        {"-2k2", &kOhmField, -2200},
        {"R47", &kOhmField, 0.47},
        {"0R47", &kOhmField, 0.47},
        {"1M5", &kOhmField, 1.5e6},
        {"4p7", &kPicofaradField, 4.7},
        {"2n2", &kPicofaradField, 2200},
        {"4R7", &kMicrohenryField, 4.7},
        {"4\xE6\x37", &kMicrohenryField, 4.7},  // 4µ7
        {"1G5", &kMegahertzField, 1500},
        // Unit names, alone or behind a prefix.
        {"10pF", &kPicofaradField, 10},
        {"2.2nF", &kPicofaradField, 2200},
        {"1uF", &kPicofaradField, 1e6},
        {"10uH", &kMicrohenryField, 10},
        {"100nH", &kMicrohenryField, 0.1},
        {"1mH", &kMicrohenryField, 1000},
        {"1H", &kMicrohenryField, 1e6},
        {"4p7F", &kPicofaradField, 4.7},
        {"50ohm", &kOhmField, 50},
        {"50\xEA", &kOhmField, 50},  // the omega of code page 437
        {"2.5kohm", &kOhmField, 2500},
        {"4k7ohm", &kOhmField, 4700},
        {"1Mohm", &kOhmField, 1e6},
        {"1megohm", &kOhmField, 1e6},
        {"1mohm", &kOhmField, 0.001},
        {"2.4GHz", &kMegahertzField, 2400},
        {"100kHz", &kMegahertzField, 0.1},
        {"14.2MHz", &kMegahertzField, 14.2},
        {"1Hz", &kMegahertzField, 1e-6},
        {"20mS", &kSiemensField, 0.02},
        // Lengths: "m" right after the number is milli, as "150m" always was; metres are named
        // behind a prefix.
        {"150m", &kMetreField, 0.15},
        {"7m", &kMetreField, 0.007},
        {"7mm", &kMetreField, 0.007},
        {"7cm", &kMetreField, 0.07},
        {"0.5km", &kMetreField, 500},
        {"7um", &kMetreField, 7e-6},
        {"1m5", &kMetreField, 0.0015},
        {"2", &kMetreField, 2},
        // Beyond the range of doubles a number reads as 0, as a plain number always has.
        {"1e400", &kUnitlessField, 0},
        {"1e-400", &kUnitlessField, 0},
        {"1e300G", &kOhmField, 0},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = numberEntry(c.text, *c.field);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
}

struct Refused {
    const char* text;
    const NumberField* field;
};

TEST(NumberEntry, RefusesAnythingElse) {
    const Refused cases[] = {
        // No number at all.
        {"", &kOhmField},
        {"-", &kOhmField},
        {".", &kOhmField},
        {",", &kOhmField},
        {"k", &kOhmField},
        {"R", &kOhmField},
        {"E5", &kUnitlessField},
        // Two decimal marks, or something after the number.
        {"4.7.1", &kOhmField},
        {"2.5.1", &kUnitlessField},
        {"4,7.1", &kOhmField},
        {"1,000.5", &kUnitlessField},
        {"1-2", &kUnitlessField},
        {"--5", &kUnitlessField},
        {"5-", &kUnitlessField},
        {"1e", &kOhmField},
        {"1e-", &kOhmField},
        {"10 pF", &kPicofaradField},
        // A letter that is neither a prefix nor the field's unit.
        {"7c", &kMetreField},
        {"7x", &kOhmField},
        {"1kk", &kOhmField},
        {"4R", &kOhmField},
        {"50ohms", &kOhmField},
        {"10pF", &kMicrohenryField},
        {"1H", &kOhmField},
        {"1ohm", &kUnitlessField},
        {"1mhz", &kMegahertzField},
        {"1cm", &kOhmField},
        {"1c", &kUnitlessField},
        // The code form takes one letter and no exponent, point or second letter.
        {"2k2e3", &kOhmField},
        {"2k2.5", &kOhmField},
        {"2.2k2", &kOhmField},
        {"1meg5", &kOhmField},
        {"2k2k", &kOhmField},
        // The velocity factor takes no prefix.
        {"0.66m", &kPlainNumberField},
        {"2k2", &kPlainNumberField},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = numberEntry(c.text, *c.field);
        EXPECT_FALSE(value.has_value()) << '"' << c.text << "\" gave " << value.value_or(0);
    }
}

TEST(NumberEntry, FieldsTakeTheKeysOfTheirForms) {
    for (const NumberField* field : {&kPlainNumberField, &kUnitlessField, &kOhmField, &kMetreField}) {
        for (char c : std::string("0123456789.,-Ee")) EXPECT_TRUE(fieldTakesKey(*field, c)) << c;
        // As before: a plus sign, a blank and punctuation are never typed.
        for (char c : std::string("+ /*%")) EXPECT_FALSE(fieldTakesKey(*field, c)) << c;
    }
    // A field with prefixes takes every letter, so that a wrong one shows and is refused.
    for (char c : std::string("pnumkMGRcxzH\xE6\xEA")) {
        EXPECT_TRUE(fieldTakesKey(kOhmField, c)) << c;
        EXPECT_TRUE(fieldTakesKey(kUnitlessField, c)) << c;
        EXPECT_FALSE(fieldTakesKey(kPlainNumberField, c)) << c;
    }
}

}  // namespace
}  // namespace vdx
