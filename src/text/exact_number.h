#pragma once
// Number texts that read back as the same double, for the files other programs read: no locale, no
// blanks, the forms of std::to_chars.
#include <string>

namespace vdx {

// 17 significant digits, in fixed or exponent form as printf's "%.17g" chooses.
void appendSeventeenDigits(std::string& out, double value);
std::string seventeenDigits(double value);

// The shortest text that reads back as the same double: exact, and quicker to write than 17 digits.
void appendShortest(std::string& out, double value);
std::string shortestText(double value);

}  // namespace vdx
