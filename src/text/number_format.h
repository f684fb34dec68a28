#pragma once

// Text forms of numbers: the free number format, format templates, the numeric value of a typed or read
// text, and the rounding of integer items. Pure functions; no locale is consulted.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vdx {

// Sign position (blank or "-") and the value's digits to 16 significant digits, trailing zeros after the
// point removed and no "0" before the point below 1 (0.5 -> " .5"). Exponent form (" 1E+023") when the
// value needs more than 17 digits before the point or more than 16 places after it. No trailing blank.
// A NaN reads " 0" and an infinity as the largest double, so no "nan"/"inf" text ever appears.
std::string freeFormat(double value);

// How a number is printed or written to a file: its free format followed by one blank.
std::string printedNumber(double value);

// printedNumber of a whole number, written into `buffer` without allocating (counters printed at
// every step). The view points into the buffer.
using WholeNumberText = std::array<char, 24>;
std::string_view printedWholeNumber(long long value, WholeNumberText& buffer);

// Formatted print with a template of an optional leading "+", "#" digit positions, an optional "." and an
// optional "^^^^" exponent ("+###.##", "+#.####^^^^", "#######.####"). The digits are those of the exact
// binary value correctly rounded to the template's places (as printf rounds: an exact tie goes to the even
// digit); no value is scaled or nudged first. A value too wide for the field, or whose exponent needs three
// digits, is printed in full behind a "%". A template outside that shape prints the free format.
std::string formatUsing(std::string_view tmpl, double value);

// formatUsing for a screen field of `width` cells: exactly `width` characters, blanks after the value, so
// printing it leaves nothing of an earlier value behind and writes nothing beyond the field. A value too
// wide for the field shows as "%" and the value rounded to what fits (fewer places, then exponent form).
std::string formatInField(std::string_view tmpl, double value, std::size_t width);

// formatInField's text for the template "+#." and `places` "#" then "^^^^" (1 to 8 places) in a field of
// its own width, places + 7, written into the first places + 7 characters of out without allocating, as
// for a value shown at every step of a tuning run. Only where that is quick: a finite nonzero value whose
// digits one rounding decides and whose exponent has two digits; false otherwise (out is then left
// unspecified), and formatInField gives the text.
bool quickSignedExponentText(double value, int places, std::span<char> out);

// Value of the longest leading part of the text that reads as a decimal number (after leading blanks):
// optional sign, digits with at most one point, optional exponent "E"/"e" with optional sign and digits.
// Anything else reads as 0, and so does a value beyond the double range.
double numericValue(std::string_view text);

// Nearest integer, ties to even. Callers check the range they need first; a NaN gives 0 and values
// beyond int are clamped.
int roundHalfEven(double value);

// An integer item: the value rounded half to even if the result fits 16 bits, otherwise nothing.
std::optional<int> integer16(double value);

}  // namespace vdx
