#include "text/exact_number.h"

#include <charconv>

namespace vdx {

void appendSeventeenDigits(std::string& out, double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

std::string seventeenDigits(double value) {
    std::string text;
    appendSeventeenDigits(text, value);
    return text;
}

void appendShortest(std::string& out, double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string shortestText(double value) {
    std::string text;
    appendShortest(text, value);
    return text;
}

}  // namespace vdx
