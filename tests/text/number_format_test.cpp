#include "text/number_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vdx {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
    const char* name;
    double value;
    const char* expected;
};

// Expected texts are worked out by hand from the decimal expansion of each double.
TEST(FreeFormat, Table) {
    const FormatCase cases[] = {
        {"zero", 0.0, " 0"},
        {"negativeZero", -0.0, " 0"},
        {"one", 1.0, " 1"},
        {"halfHasNoLeadingZero", 0.5, " .5"},
        {"negativeQuarter", -0.25, "-.25"},
        {"lightSpeed", 299.792, " 299.792"},
        {"negativeInteger", -32768.0, "-32768"},
        {"mixed", 123456.789, " 123456.789"},
        {"smallFraction", 0.000123, " .000123"},
        {"roundedTo16Digits", 0.1 + 0.2, " .3"},
        {"third", 1.0 / 3.0, " .3333333333333333"},
        {"twoThirds", 2.0 / 3.0, " .6666666666666666"},
        {"sixteenDigitsKept", 0.1 + 0.7, " .7999999999999999"},
        {"seventeenDigitsRoundedOnTheValue", 1.0 / 7.0, " .1428571428571428"},
        {"shortestFormKept", 0.1 + 0.2 + 0.3, " .6000000000000001"},
        {"sixteenDigitInteger", 1234567890123456.7, " 1234567890123457"},
        {"singlePrecision4.7", static_cast<double>(4.7f), " 4.699999809265137"},
        {"readoutNines", 49.99999, " 49.99999"},
        {"seventeenDigitsFixed", 1e16, " 10000000000000000"},
        {"seventeenDigitsPadded", 12345678901234567.0, " 12345678901234570"},
        {"eighteenDigitsExponent", 1e17, " 1E+017"},
        {"sixteenPlacesFixed", 1e-16, " .0000000000000001"},
        {"seventeenPlacesExponent", 1.5e-16, " 1.5E-016"},
        {"tinyExponent", 1e-17, " 1E-017"},
        {"manyPlacesExponent", 1.234567890123456e-5, " 1.234567890123456E-005"},
        {"substitute1e23", 1e23, " 1E+023"},
        {"substitute9.99999e24", 9.99999e+24, " 9.99999E+024"},
        {"negativeSmallExponent", -1.5e-20, "-1.5E-020"},
        {"smallestDenormal", 4.9406564584124654e-324, " 5E-324"},
        {"largestDouble", kMax, " 1.797693134862316E+308"},
        {"nanShowsZero", kNan, " 0"},
        {"infinityShowsLargest", kInf, " 1.797693134862316E+308"},
        {"negativeInfinity", -kInf, "-1.797693134862316E+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(freeFormat(c.value), c.expected) << c.name;
}

TEST(FreeFormat, PrintedNumberAddsOneBlank) {
    EXPECT_EQ(printedNumber(0.5), " .5 ");
    EXPECT_EQ(printedNumber(-1.5e-20), "-1.5E-020 ");
    EXPECT_EQ(printedNumber(0), " 0 ");
}

// The counters' form without allocation is printedNumber's text for every whole number.
TEST(FreeFormat, PrintedWholeNumberIsPrintedNumber) {
    std::vector<long long> values = {0, 1, -1, 9, 10, 99999, -99999, 999999999999999, -999999999999999};
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> any(-999999999999999, 999999999999999);
    for (int k = 0; k < 1000; ++k) values.push_back(any(random) >> (k % 48));
    WholeNumberText buffer;
    for (const long long v : values)
        EXPECT_EQ(printedWholeNumber(v, buffer), printedNumber(static_cast<double>(v))) << v;
    EXPECT_EQ(printedWholeNumber(std::numeric_limits<long long>::min(), buffer), "-9223372036854775808 ");
}

// The value correctly rounded to 16 significant digits, by the C library.
double sixteenDigitValue(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.15e", v);
    return std::strtod(text, nullptr);
}

// Writing a number and reading it back gives its 16-digit value over the whole double range (which is the
// value itself whenever 16 digits are enough to tell it from its neighbours).
TEST(FreeFormat, ReadsBackAsSixteenDigitValue) {
    std::mt19937_64 bits(12345);
    int checked = 0;
    while (checked < 20000) {
        const std::uint64_t raw = bits();
        double v;
        std::memcpy(&v, &raw, sizeof v);
        if (!std::isfinite(v)) continue;
        // Half of them of ordinary magnitudes, where fixed notation is used.
        if (checked % 2 == 0)
            v = std::ldexp(static_cast<double>(raw >> 11), -53) * std::pow(10.0, checked % 40 - 20);
        const double expected = sixteenDigitValue(v);
        const std::string text = freeFormat(v);
        ASSERT_LE(text.size(), 24u) << text;
        if (std::fabs(expected) <= kMax) {
            ASSERT_EQ(numericValue(text), expected) << text;
        }
        ++checked;
    }
}

TEST(FreeFormat, LargestDoubleAndItsInfinitySubstituteReadBack) {
    EXPECT_EQ(numericValue(freeFormat(kMax)), kMax);
    EXPECT_EQ(numericValue(freeFormat(-kInf)), -kMax);
}

struct TemplateCase {
    const char* name;
    const char* tmpl;
    double value;
    std::string expected;
};

// The exact value of the largest double (Python: int(Decimal(sys.float_info.max))).
constexpr std::string_view kLargestDoubleDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154"
    "0"
    "45895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513"
    "3"
    "942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";

TEST(FormatUsing, FixedTemplates) {
    const TemplateCase cases[] = {
        {"zeroGetsLeadingZero", "+###.##", 0.0, "  +0.00"},
        {"signBeforeFirstDigit", "+###.##", 53.13, " +53.13"},
        {"negativeSign", "+###.##", -53.13, " -53.13"},
        {"fullField", "+###.##", 999.99, "+999.99"},
        {"fractionOnly", "+###.##", 0.5, "  +0.50"},
        {"smallNegativeKeepsSign", "+###.##", -0.004, "  -0.00"},
        {"halfUpOnDecimalDigits", "+###.##", 0.005, "  +0.01"},
        {"heldBelowTheDecimalTie", "+###.##", 2.675, "  +2.67"},   // 2.67499999999999982236...
        {"heldBelowTheDecimalTie2", "+###.##", 1.005, "  +1.00"},  // 1.00499999999999989341...
        {"overflowShowsPercent", "+###.##", 1234.0, "%+1234.00"},
        {"roundingOverflows", "+###.##", 999.996, "%+1000.00"},
        {"negativeRoundingOverflows", "+###.##", -999.999, "%-1000.00"},
        {"angle", "+###.####", 90.0, " +90.0000"},
        {"angleCarry", "+###.####", -179.99999, "-180.0000"},
        {"impedance", "#######.####", 101.0, "    101.0000"},
        {"lightSpeed", "#######.####", 299.792, "    299.7920"},
        {"belowOne", "#######.####", 0.5, "      0.5000"},
        {"minusTakesADigit", "#######.####", -5.0, "     -5.0000"},
        {"sevenDigits", "#######.####", 1234567.0, "1234567.0000"},
        {"minusOverflows", "#######.####", -1234567.0, "%-1234567.0000"},
        {"tooWide", "#######.####", 12345678.0, "%12345678.0000"},
        {"nanShowsZero", "+###.##", kNan, "  +0.00"},
        {"infinityShowsLargest", "+###.##", -kInf, "%-" + std::string(kLargestDoubleDigits) + ".00"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatUsing(c.tmpl, c.value), c.expected) << c.name;
}

TEST(FormatUsing, ExponentTemplates) {
    const TemplateCase cases[] = {
        {"fifty", "+#.####^^^^", 50.0, "+5.0000E+01"},
        {"zero", "+#.####^^^^", 0.0, "+0.0000E+00"},
        {"substitute1e23", "+#.####^^^^", 1e23, "+1.0000E+23"},
        {"carryRaisesExponent", "+#.####^^^^", 9.99999e+24, "+1.0000E+25"},
        {"negativeSmall", "+#.####^^^^", -0.001234567, "-1.2346E-03"},
        {"threeDigitExponent", "+#.####^^^^", 1e100, "%+1.0000E+100"},
        {"threeDigitNegativeExponent", "+#.####^^^^", 1e-100, "%+1.0000E-100"},
        {"carryToThreeDigitExponent", "+#.####^^^^", 9.99995e99, "%+1.0000E+100"},
        {"infinityShowsLargest", "+#.####^^^^", kInf, "%+1.7977E+308"},
        {"nanShowsZero", "+#.####^^^^", kNan, "+0.0000E+00"},
        {"roundsUpInTheLastPlace", "+#.###^^^^", 4.69994, "+4.700E+00"},
        {"plainValue", "+#.###^^^^", 4.699, "+4.699E+00"},
        {"heldBelowTheDecimalTie", "+#.###^^^^", 4.6995, "+4.699E+00"},  // 4.69949999999999956...
        {"listRow", "+#.##^^^^", 4.7, "+4.70E+00"},
        {"listRowSingle", "+#.##^^^^", static_cast<double>(4.7f), "+4.70E+00"},
        {"listRowNegative", "+#.##^^^^", -0.5, "-5.00E-01"},
        {"thousand", "+#.##^^^^", 1000.0, "+1.00E+03"},
        {"magnitude", "+#.######^^^^", 0.5, "+5.000000E-01"},
        {"twoLeadingDigits", "+##.###^^^^", -1e23, "-10.000E+22"},
        {"twoLeadingDigitsDb", "+##.###^^^^", -20.0, "-20.000E+00"},
        {"twoLeadingDigitsFraction", "+##.###^^^^", 3.0103, "+30.103E-01"},
        {"twoLeadingDigitsZero", "+##.###^^^^", 0.0, " +0.000E+00"},
        {"signPositionWithoutPlus", "##.##^^^^", 234.56, " 2.35E+02"},
        {"minusWithoutPlus", "##.##^^^^", -234.56, "-2.35E+02"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatUsing(c.tmpl, c.value), c.expected) << c.name;
}

// Values at and around the rounding boundaries of every template in use. Each template prints the exact
// binary value of the double correctly rounded, an exact tie to the even digit, with no value scaled first.
// Expected texts: Python's decimal module, Decimal(float) (the exact binary value) quantized with
// ROUND_HALF_EVEN to the template's digits, laid out by hand in the template.
TEST(FormatUsing, CorrectlyRoundedAtBoundaries) {
    const TemplateCase cases[] = {
        // Readout values, "+#.####^^^^".
        {"magnitudeBelowHalfway", "+#.####^^^^", 0.7499964, "+7.5000E-01"},
        {"typedFiveAfterSinglePrecision", "+#.####^^^^", 4.999999999999998, "+5.0000E+00"},
        {"conductance", "+#.####^^^^", 0.0516912, "+5.1691E-02"},
        {"ninesInTheSeventhPlace", "+#.####^^^^", 49.99999, "+5.0000E+01"},
        {"fiveInTheSeventhPlace", "+#.####^^^^", 1.234549, "+1.2345E+00"},
        {"heldAboveTheDecimalTie", "+#.####^^^^", 1.23455, "+1.2346E+00"},    // 1.23455000000000003624...
        {"exactTieGoesToEven", "+#.####^^^^", 1.03125, "+1.0312E+00"},        // 33/32
        {"heldBelowTheTieStaysDown", "+#.####^^^^", 1.03135, "+1.0313E+00"},  // 1.03134999999999998898...
        {"heldBelowCarry", "+#.####^^^^", 0.999995, "+9.9999E-01"},           // 0.99999499999999996724...
        {"negativeCarry", "+#.####^^^^", -0.0999999, "-1.0000E-01"},
        {"smallExponent", "+#.####^^^^", 1.2349e-20, "+1.2349E-20"},
        {"hugeRatioValue", "+#.####^^^^", 9.99999e24, "+1.0000E+25"},
        {"carryToThreeDigitExponent", "+#.####^^^^", 9.99995e99, "%+1.0000E+100"},
        // Parameter box and hardcopy table, "+#.###^^^^".
        {"typed4699", "+#.###^^^^", 4.699, "+4.699E+00"},
        {"typed04999", "+#.###^^^^", 0.04999, "+4.999E-02"},
        {"typed049999", "+#.###^^^^", 0.49999, "+5.000E-01"},
        {"typed06599", "+#.###^^^^", 0.6599, "+6.599E-01"},
        {"boxExactTie", "+#.###^^^^", 2.0625, "+2.062E+00"},
        // List row, "+#.##^^^^".
        {"typed07", "+#.##^^^^", 0.7, "+7.00E-01"},
        {"typed09", "+#.##^^^^", 0.9, "+9.00E-01"},
        {"typed47", "+#.##^^^^", 4.7, "+4.70E+00"},
        {"typed996", "+#.##^^^^", 9.96, "+9.96E+00"},
        {"typed2345", "+#.##^^^^", 2.345, "+2.35E+00"},  // 2.34500000000000019539...
        {"typed1095", "+#.##^^^^", 1.095, "+1.09E+00"},  // 1.09499999999999997335...
        {"typed00995", "+#.##^^^^", 0.0995, "+9.95E-02"},
        {"typed996tens", "+#.##^^^^", 99.6, "+9.96E+01"},
        {"listExactTie", "+#.##^^^^", 1.125, "+1.12E+00"},
        {"typed9995", "+#.##^^^^", 9.995, "+9.99E+00"},  // 9.99499999999999921840...
        // Start magnitude, "+#.######^^^^".
        {"magnitudeHeldAbove", "+#.######^^^^", 0.12345675, "+1.234568E-01"},
        {"magnitudeHeldBelowCarry", "+#.######^^^^", 0.99999995, "+9.999999E-01"},
        // Decibels, "+##.###^^^^".
        {"tenthInDecibels", "+##.###^^^^", -19.99999999985, "-20.000E+00"},
        {"halfPowerInDecibels", "+##.###^^^^", -3.0103, "-30.103E-01"},
        {"decibelsHeldAbove", "+##.###^^^^", -6.02055, "-60.206E-01"},
        // Angles, "+###.##" and "+###.####".
        {"angleBelowBoundary", "+###.##", 359.994999, "+359.99"},
        {"angleHeldAboveBoundary", "+###.##", 359.995, "+360.00"},
        {"angleExactTie", "+###.##", 0.125, "  +0.12"},
        {"fourPlaceAngleHeldAbove", "+###.####", 359.99995, "+360.0000"},
        {"fourPlaceAngleHeldBelow", "+###.####", 12.34565, " +12.3456"},  // 12.34564999999999912461...
        // Z0 and f0, "#######.####".
        {"smallFrequency", "#######.####", 0.00005, "      0.0001"},
        {"frequencyHeldAbove", "#######.####", 299.79205, "    299.7921"},
        {"sevenDigitsAndAFraction", "#######.####", 1234567.00005, "1234567.0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatUsing(c.tmpl, c.value), c.expected) << c.name;
}

TEST(FormatUsing, FixedTemplatesRoundAsPrintfOnValuesNearEveryTie) {
    // glibc's printf rounds the exact binary value: values on, just above and just below the halfway
    // points of every place count, and random ones, all read as the template shows them.
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> spread(0, 1e7);
    struct Shape {
        const char* tmpl;
        int places;
    };
    for (const Shape shape :
         {Shape{"#######.####", 4}, Shape{"#######.##", 2}, Shape{"#######", 0}, Shape{"###.########", 8}}) {
        for (int k = 0; k < 20000; ++k) {
            double v = spread(random);
            if (shape.places == 8) v /= 1e5;
            if (k % 2 == 1) {
                // A halfway point of the last place shown, then a few doubles either side of it.
                const double scale = std::pow(10.0, shape.places);
                v = (std::floor(v * scale) + 0.5) / scale;
                for (int step = k % 7 - 3; step < 0; ++step) v = std::nextafter(v, 0.0);
                for (int step = k % 7 - 3; step > 0; --step) v = std::nextafter(v, kMax);
            }
            char expected[64];
            const int width = shape.places == 8 ? 12 : std::string_view(shape.tmpl).size();
            std::snprintf(expected, sizeof expected, "%*.*f", width, shape.places, v);
            ASSERT_EQ(formatUsing(shape.tmpl, v), expected) << shape.tmpl << " " << std::hexfloat << v;
        }
    }
}

TEST(FormatUsing, ExponentTemplatesRoundAsPrintfOnValuesNearEveryTie) {
    // The mantissa printf gives for the same number of significant digits, on random values over forty
    // decades and on the doubles at and around the halfway points of the last digit.
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> decade(-20, 20), mantissa(1, 10);
    struct Shape {
        const char* tmpl;
        int places;
    };
    for (const Shape shape : {Shape{"+#.####^^^^", 4}, Shape{"+#.##^^^^", 2}, Shape{"+#.######^^^^", 6}}) {
        for (int k = 0; k < 20000; ++k) {
            const double e = std::floor(decade(random));
            double m = mantissa(random);
            if (k % 2 == 1) {
                const double scale = std::pow(10.0, shape.places);
                m = (std::floor(m * scale) + 0.5) / scale;
            }
            double v = m * std::pow(10.0, e);
            for (int step = k % 7 - 3; step < 0; ++step) v = std::nextafter(v, 0.0);
            for (int step = k % 7 - 3; step > 0; --step) v = std::nextafter(v, kMax);
            if (k % 3 == 0) v = -v;
            char printed[64];
            std::snprintf(printed, sizeof printed, "%+.*e", shape.places, v);
            std::string expected(printed);
            expected[expected.find('e')] = 'E';
            ASSERT_EQ(formatUsing(shape.tmpl, v), expected) << shape.tmpl << " " << std::hexfloat << v;
        }
    }
}

// A screen field: the value fills the field with blanks behind it; one too wide for it shows "%" and the
// value rounded to what fits, never more characters than the field has. Expected texts worked by hand.
TEST(FormatInField, FillsTheFieldAndNeverExceedsIt) {
    struct FieldCase {
        const char* name;
        const char* tmpl;
        double value;
        std::size_t width;
        std::string expected;
    } const cases[] = {
        {"readoutRow", "+#.####^^^^", 50.0, 16, "+5.0000E+01     "},
        {"exactWidth", "+#.##^^^^", 4.7, 9, "+4.70E+00"},
        {"wideExponentFitsTheRow", "+#.####^^^^", 1e100, 16, "%+1.0000E+100   "},
        {"wideExponentLosesDigits", "+#.####^^^^", 1.23456e100, 11, "%+1.23E+100"},
        {"wideExponentRoundsToWhatFits", "+#.####^^^^", -1.99999e-150, 11, "%-2.00E-150"},
        {"carryInTheShortenedForm", "+#.####^^^^", 9.99996e99, 11, "%+1.00E+100"},
        {"listCell", "+#.##^^^^", 1e100, 9, "%+1E+100 "},
        {"listCellNegativeSmall", "+#.##^^^^", -4.56e-123, 9, "%-5E-123 "},
        {"angleDropsPlaces", "+###.##", 12345.678, 7, "%+12346"},
        {"angleFitsTheRow", "+###.##", 12345.678, 16, "%+12345.68      "},
        {"frequencyDropsPlaces", "#######.####", 1e9, 12, "%1000000000 "},
        {"frequencyFallsToExponentForm", "#######.####", 1e20, 12, "%1.00000E+20"},
        {"infinityInTheListCell", "+#.##^^^^", -kInf, 9, "%-2E+308 "},
        {"nanIsZero", "+#.####^^^^", kNan, 11, "+0.0000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = formatInField(c.tmpl, c.value, c.width);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(text.size(), c.width);
    }
}

TEST(FormatUsing, FieldWidthHoldsForValuesThatFit) {
    // The panel overwrites cells in place, so every fitting value must fill its template exactly.
    const char* templates[] = {"+#.####^^^^", "+#.###^^^^", "+#.##^^^^", "+#.######^^^^",
                               "+##.###^^^^", "+###.##",    "+###.####", "#######.####"};
    const double values[] = {0.0, 1.0, -1.0, 0.25, -99.5, 123.456, 1e-7, -3e12, 9.99999e+24, 1e23};
    for (const char* t : templates) {
        const std::string tmpl(t);
        for (double v : values) {
            const std::string text = formatUsing(tmpl, v);
            if (text.front() == '%') continue;
            EXPECT_EQ(text.size(), tmpl.size()) << tmpl << " " << v << " -> '" << text << "'";
        }
    }
}

TEST(FormatUsing, UnknownTemplateShapesFallBackToFreeFormat) {
    EXPECT_EQ(formatUsing("", 0.5), " .5");
    EXPECT_EQ(formatUsing("abc", 2.0), " 2");
    EXPECT_EQ(formatUsing("+^^^^", 2.0), " 2");
}

struct ValueCase {
    const char* name;
    const char* text;
    double expected;
};

TEST(NumericValue, Table) {
    const ValueCase cases[] = {
        {"empty", "", 0.0},
        {"loneMinus", "-", 0.0},
        {"lonePoint", ".", 0.0},
        {"notANumber", "abc", 0.0},
        {"integer", "15", 15.0},
        {"stopsAtSecondSign", "1-2", 1.0},
        {"stopsAtSecondPoint", "2.5.1", 2.5},
        {"exponent", "1e3", 1000.0},
        {"exponentCapital", "1E3", 1000.0},
        {"exponentWithoutDigits", "1e", 1.0},
        {"exponentSignWithoutDigits", "1e+", 1.0},
        {"exponentMinusWithoutDigits", "2e-", 2.0},
        {"freeFormatExponent", "1E+023", 1e23},
        {"freeFormatSmall", "-1.5E-020", -1.5e-20},
        {"freeFormatWithBlanks", " 9.99999E+024 ", 9.99999e+24},
        {"leadingPoint", ".5", 0.5},
        {"negativeLeadingPoint", "-.25", -0.25},
        {"trailingPoint", "5.", 5.0},
        {"leadingPlus", "+5", 5.0},
        {"twoSigns", "--1", 0.0},
        {"plusMinus", "+-1", 0.0},
        {"leadingBlanks", "   42", 42.0},
        {"leadingTab", "\t7", 7.0},
        {"stopsAtBlank", "12 34", 12.0},
        {"trailingLetters", "1E-020x", 1e-20},
        {"otherExponentLetter", "1D3", 1.0},
        {"hexIsNotANumber", "0x10", 0.0},
        {"infIsNotANumber", "inf", 0.0},
        {"nanIsNotANumber", "nan", 0.0},
        {"overflowReadsZero", "1e999", 0.0},
        {"negativeOverflowReadsZero", "-1e999", 0.0},
        {"hugeExponent", "1e99999999999", 0.0},
        {"underflowReadsZero", "1e-400", 0.0},
        {"zeroWithHugeExponent", "0e999", 0.0},
        {"denormal", "4.9e-324", 4.9406564584124654e-324},
        {"largestDouble", "1.7976931348623157e308", kMax},
        {"largestAtSixteenDigits", "1.797693134862316E+308", kMax},
        {"largestAtSixteenDigitsNegative", "-1.797693134862316E+308", -kMax},
        {"justBeyondLargest", "1.797693134862317E+308", 0.0},
        {"manyDigits", "3.14159265358979323846264338327950288", 3.14159265358979323846},
    };
    for (const auto& c : cases) EXPECT_EQ(numericValue(c.text), c.expected) << c.name;
    // The largest double at 16 digits written out in full.
    EXPECT_EQ(numericValue("1797693134862316" + std::string(293, '0') + ".0"), kMax);
    EXPECT_EQ(numericValue("1797693134862317" + std::string(293, '0')), 0.0);
}

TEST(RoundHalfEven, TiesGoToEven) {
    const struct {
        const char* name;
        double value;
        int expected;
    } cases[] = {
        {"twoAndAHalf", 2.5, 2},
        {"threeAndAHalf", 3.5, 4},
        {"minusTwoAndAHalf", -2.5, -2},
        {"minusThreeAndAHalf", -3.5, -4},
        {"half", 0.5, 0},
        {"oneAndAHalf", 1.5, 2},
        {"belowTie", 2.4999999, 2},
        {"aboveTie", 2.5000001, 3},
        {"smallNegative", -0.4, 0},
        {"zero", 0.0, 0},
        {"nan", kNan, 0},
        {"huge", 1e300, std::numeric_limits<int>::max()},
        {"hugeNegative", -kInf, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.name;
}

TEST(Integer16, RangeIsCheckedAfterRounding) {
    EXPECT_EQ(integer16(32767.4), 32767);
    EXPECT_EQ(integer16(32766.5), 32766);
    EXPECT_EQ(integer16(32767.5), std::nullopt);  // rounds to 32768
    EXPECT_EQ(integer16(-32768.5), -32768);       // rounds to the even -32768
    EXPECT_EQ(integer16(-32769.0), std::nullopt);
    EXPECT_EQ(integer16(40000.0), std::nullopt);
    EXPECT_EQ(integer16(kNan), std::nullopt);
    EXPECT_EQ(integer16(-kInf), std::nullopt);
}

// The quick exponent text is printf's "%+.<places>E" (correctly rounded, two exponent digits at the least)
// wherever it answers, and between 1e-12 and 1e12, where element values lie, it answers for all but the few
// values near a tie.
TEST(QuickSignedExponentText, IsPrintfsTextWhereItAnswers) {
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-99, 99);
    int answered = 0, asked = 0;  // between 1e-12 and 1e12
    for (int places = 1; places <= 8; ++places) {
        for (int n = 0; n < 4000; ++n) {
            const double value = (n % 2 == 0 ? 1 : -1) * mantissa(random) * std::pow(10.0, exponent(random));
            std::array<char, 16> out{};
            const bool usual = std::fabs(value) >= 1e-12 && std::fabs(value) < 1e12;
            asked += usual ? 1 : 0;
            if (!quickSignedExponentText(value, places, out)) continue;
            answered += usual ? 1 : 0;
            char expected[32];
            std::snprintf(expected, sizeof expected, "%+.*E", places, value);
            const auto width = static_cast<std::size_t>(places + 7);
            ASSERT_EQ(std::string_view(out.data(), width), std::string_view(expected))
                << places << " places of " << value;
            // The field the list and the box print.
            ASSERT_EQ(std::string_view(out.data(), width),
                      formatInField("+#." + std::string(static_cast<std::size_t>(places), '#') + "^^^^",
                                    value, width));
        }
    }
    EXPECT_GT(answered, asked * 99 / 100);
}

TEST(QuickSignedExponentText, LeavesTheRestToTheFullFormatter) {
    struct Case {
        const char* name;
        double value;
        int places;
        std::size_t room;
    } const cases[] = {
        {"zero", 0.0, 2, 9},
        {"negativeZero", -0.0, 2, 9},
        {"nan", kNan, 2, 9},
        {"infinity", kInf, 2, 9},
        {"threeExponentDigits", 1e100, 2, 9},
        {"roundsUpToThreeExponentDigits", 9.9999e99, 2, 9},
        {"tinyThreeExponentDigits", -1.5e-100, 2, 9},
        {"exactTie", 1.125, 2, 9},  // 112.5: the even digit, which the full formatter decides
        {"noPlaces", 4.7, 0, 9},
        {"tooManyPlaces", 4.7, 9, 16},
        {"bufferTooShort", 4.7, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, 16> out{};
        EXPECT_FALSE(quickSignedExponentText(c.value, c.places, std::span(out).first(c.room)));
    }
    // Where it answers at the edges of two exponent digits and of a carry.
    struct Answer {
        double value;
        int places;
        const char* text;
    } const answers[] = {{9.996, 2, "+1.00E+01"},
                         {-9.99e21, 2, "-9.99E+21"},
                         {1e-19, 3, "+1.000E-19"},
                         {4.7, 2, "+4.70E+00"},
                         {-0.001234, 1, "-1.2E-03"}};
    for (const Answer& a : answers) {
        std::array<char, 16> out{};
        ASSERT_TRUE(quickSignedExponentText(a.value, a.places, out)) << a.text;
        EXPECT_EQ(std::string_view(out.data(), std::strlen(a.text)), a.text);
    }
}

}  // namespace
}  // namespace vdx
