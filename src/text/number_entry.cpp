#include "text/number_entry.h"

#include <cstddef>
#include <string>

#include "text/number_format.h"

namespace vdx {
namespace {

constexpr char kMicroSign = '\xE6';  // µ in code page 437
constexpr char kOhmSign = '\xEA';    // Ω in code page 437
// Exponents are summed as long; a longer run of exponent digits saturates here, far beyond any double.
constexpr long kExponentCap = 100000;

struct Prefix {
    std::string_view text;
    int exponent;
    bool caseless = false;
};

// Longest first, so that "meg" is found before "m".
constexpr Prefix kPrefixes[] = {
    {"meg", 6, true}, {"p", -12}, {"n", -9}, {"u", -6}, {"\xE6", -6},
    {"m", -3},        {"k", 3},   {"K", 3},  {"M", 6},  {"G", 9},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isDecimalMark(char c) {
    return c == '.' || c == ',';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWith(std::string_view text, const Prefix& prefix) {
    if (text.size() < prefix.text.size()) return false;
    for (std::size_t i = 0; i < prefix.text.size(); ++i) {
        const char a = prefix.caseless ? lower(text[i]) : text[i];
        if (a != prefix.text[i]) return false;
    }
    return true;
}

// The power of ten of a resistor-code letter: a one-character prefix, or "R" for none.
std::optional<int> codeLetterExponent(char c) {
    if (c == 'R') return 0;
    for (const Prefix& p : kPrefixes)
        if (p.text.size() == 1 && p.text[0] == c) return p.exponent;
    return std::nullopt;
}

std::optional<int> unitExponent(std::string_view text, const NumberField& field) {
    for (const UnitName& u : field.units)
        if (text == u.name) return u.exponent;
    return std::nullopt;
}

// The power of ten of the base unit that what follows the number stands for: a prefix, a unit
// name, or a prefix and a unit name. A reading with a prefix goes first, so a bare "m" is milli even
// where "m" is also a unit.
std::optional<int> suffixExponent(std::string_view suffix, const NumberField& field, bool prefixAllowed) {
    if (prefixAllowed) {
        for (const Prefix& p : kPrefixes) {
            if (!startsWith(suffix, p)) continue;
            const std::string_view rest = suffix.substr(p.text.size());
            if (rest.empty()) return p.exponent;
            if (const auto unit = unitExponent(rest, field)) return p.exponent + *unit;
        }
    }
    return unitExponent(suffix, field);
}

}  // namespace

std::optional<double> numberEntry(std::string_view text, const NumberField& field) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;

    std::string whole, fraction;
    while (i < text.size() && isDigit(text[i])) whole.push_back(text[i++]);
    long exponent = 0;
    bool code = false;
    // A number alone is in the field's unit; a prefix or a unit name counts from the base unit.
    bool fromBaseUnit = false;
    if (i < text.size() && isDecimalMark(text[i])) {
        ++i;
    } else if (field.prefixes && i + 1 < text.size() && isDigit(text[i + 1])) {
        // "2k2": the letter is the decimal mark and the prefix at once; "R" stands for no prefix,
        // so "4R7" is 4.7 of the field's unit (an inductor's 4.7 uH).
        if (const auto letter = codeLetterExponent(text[i])) {
            code = true;
            fromBaseUnit = text[i] != 'R';
            exponent = *letter;
            ++i;
        }
    }
    while (i < text.size() && isDigit(text[i])) fraction.push_back(text[i++]);
    if (whole.empty() && fraction.empty()) return std::nullopt;          // no digits
    if (i < text.size() && isDecimalMark(text[i])) return std::nullopt;  // a second decimal mark

    if (!code && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) negativeExponent = text[j++] == '-';
        const std::size_t digitsStart = j;
        long e = 0;
        for (; j < text.size() && isDigit(text[j]); ++j)
            if (e < kExponentCap) e = e * 10 + (text[j] - '0');
        if (j == digitsStart) return std::nullopt;  // an exponent without digits
        exponent += negativeExponent ? -e : e;
        i = j;
    }

    if (i < text.size()) {
        const auto suffix = suffixExponent(text.substr(i), field, field.prefixes && !code);
        if (!suffix) return std::nullopt;  // neither a prefix nor a unit of the field
        exponent += *suffix;
        fromBaseUnit = true;
    }
    if (fromBaseUnit) exponent -= field.unitExponent;

    // The scaled number as decimal text, so the double is the correctly rounded one (87.5n in µH is
    // exactly the double nearest 0.0875, not 87.5 * 1e-3). Beyond the range of doubles it reads as
    // 0, as a plain number always has.
    return numericValue((negative ? "-" : "") + whole + "." + fraction + "E" + std::to_string(exponent));
}

bool fieldTakesKey(const NumberField& field, char c) {
    if (isDigit(c) || isDecimalMark(c) || c == '-' || c == 'E' || c == 'e') return true;
    if (!field.prefixes && field.units.empty()) return false;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == kMicroSign || c == kOhmSign;
}

}  // namespace vdx
