#include "text/si_prefix.h"

#include "text/number_format.h"

namespace vdx {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of a prefix character, or false when c is none.
bool prefixExponent(char c, int& exponent) {
    switch (c) {
        case 'p':
            exponent = -12;
            return true;
        case 'n':
            exponent = -9;
            return true;
        case 'u':
        case '\xE6':
            exponent = -6;
            return true;
        case 'm':
            exponent = -3;
            return true;
        case 'k':
            exponent = 3;
            return true;
        default:
            return false;
    }
}

}  // namespace

double prefixedValue(std::string_view text, int unitExponent) {
    // The extent of the number, by the grammar numericValue reads.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool point = false;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return numericValue(text);
    const std::size_t mantissaEnd = i;
    std::size_t end = i;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        const std::size_t start = j;
        for (; j < text.size() && isDigit(text[j]); ++j)
            if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        if (j > start) {
            end = j;
            if (negative) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    int prefix = 0;
    if (end >= text.size() || !prefixExponent(text[end], prefix)) return numericValue(text);
    const std::string scaled =
        std::string(text.substr(0, mantissaEnd)) + "E" + std::to_string(exponent + prefix - unitExponent);
    return numericValue(scaled);
}

}  // namespace vdx
