#include "text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

namespace vdx {

namespace {

constexpr int kSignificantDigits = 16;
// Fixed notation holds at most this many digits before the point and places after it.
constexpr int kMaxFixedIntegerDigits = 17;
constexpr int kMaxFixedPlaces = 16;
constexpr double kLargest = std::numeric_limits<double>::max();
// The largest double at 16 significant digits: the text an infinity is shown as, which must read back.
constexpr std::string_view kLargestDigits = "1797693134862316";
constexpr int kLargestExponent = 308;

// A value as its first 16 significant decimal digits: |value| = d0.d1d2... x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // exactly kSignificantDigits digits; all zeros for 0
    int exponent = 0;
    bool isZero() const { return digits.front() == '0'; }
};

// A NaN or an infinity is no number the program can show; it is shown as 0 or the largest double.
double showable(double value) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? kLargest : -kLargest;
    return value;
}

// The digits of a value: its shortest decimal form that reads back as the same double when that has at most
// 16 digits (so a constant typed as 1e23 or 4.7 shows as typed), otherwise the value correctly rounded to 16
// digits (0.1 + 0.2 shows as .3).
Decimal toDecimal(double value) {
    Decimal d;
    d.negative = value < 0;
    const double magnitude = std::fabs(value);
    char buffer[64];
    // Scientific form "d.dddde+XX" or "de+XX"; to_chars ignores the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    if (e > static_cast<std::size_t>(kSignificantDigits) + 1) {
        result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                               kSignificantDigits - 1);
        text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
        e = text.find('e');
    }
    d.digits.assign(1, text[0]);
    if (e > 2) d.digits.append(text.substr(2, e - 2));
    d.digits.resize(kSignificantDigits, '0');
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    d.exponent = text[e + 1] == '-' ? -exponent : exponent;
    if (d.isZero()) {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

std::string exponentText(int exponent, std::size_t minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

struct Template {
    bool plus = false;  // leading "+": the sign is printed, "+" or "-"
    int before = 0;     // "#" positions before the point
    bool point = false;
    int after = 0;          // "#" positions after the point
    bool exponent = false;  // trailing "^^^^"
};

std::optional<Template> parseTemplate(std::string_view tmpl) {
    Template t;
    std::size_t i = 0;
    if (i < tmpl.size() && tmpl[i] == '+') {
        t.plus = true;
        ++i;
    }
    while (i < tmpl.size() && tmpl[i] == '#') ++t.before, ++i;
    if (i < tmpl.size() && tmpl[i] == '.') {
        t.point = true;
        ++i;
        while (i < tmpl.size() && tmpl[i] == '#') ++t.after, ++i;
    }
    if (tmpl.substr(i) == "^^^^") {
        t.exponent = true;
        i += 4;
    }
    if (i != tmpl.size() || t.before + t.after == 0) return std::nullopt;
    // Without "+" an exponent form gives its first position to the sign; it needs a digit besides.
    if (t.exponent && !t.plus && t.before - 1 + t.after < 1) return std::nullopt;
    return t;
}

std::string signText(const Template& t, bool negative) {
    if (negative) return "-";
    return t.plus ? "+" : "";
}

// |value| rounded to `places` decimals: the exact binary value correctly rounded, as printf does, so
// 2.675 (held as 2.67499999...) gives "2.67". Neither rounding twice nor scaling by powers of ten.
// fixedDigits by integer arithmetic, where that is exact: magnitude × 10^places is rounded to a whole
// number on the product as computed, which decides as the exact product would unless the fraction lies
// within the product's rounding error of one half (then nothing: the caller rounds the exact value).
// Screen values (f0 at every step of a sweep) take this path.
std::optional<std::string> quickFixedDigits(double magnitude, int places) {
    constexpr int kMostPlaces = 8;
    constexpr double kLargestProduct = 0x1p43;  // its rounding error is at most 2^-10
    constexpr double kTieBand = 0x1p-8;
    if (places < 0 || places > kMostPlaces || !(magnitude >= 0)) return std::nullopt;
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const double product = magnitude * static_cast<double>(scale);
    if (!(product < kLargestProduct)) return std::nullopt;
    const double whole = std::floor(product);
    const double fraction = product - whole;  // exact below 2^43
    if (std::fabs(fraction - 0.5) < kTieBand) return std::nullopt;
    const auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, rounded / scale).ptr;
    if (places > 0) {
        *end++ = '.';
        char* last = end + places;
        for (std::uint64_t rest = rounded % scale; last > end; rest /= 10)
            *--last = static_cast<char>('0' + rest % 10);
        end += places;
    }
    return std::string(buffer, end);
}

std::string fixedDigits(double magnitude, int places) {
    if (std::optional<std::string> quick = quickFixedDigits(magnitude, places)) return std::move(*quick);
    // The largest double has 309 digits before the point.
    std::string text(static_cast<std::size_t>(320 + places), '\0');
    const auto r =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, places);
    text.resize(static_cast<std::size_t>(r.ptr - text.data()));
    return text;
}

// |value| correctly rounded to `digits` significant digits: the digits and the power of ten of the first.
struct Significand {
    std::string digits;
    int exponent = 0;
};
// The significand of scientificDigits as a whole number, where one rounding of magnitude × 10^k decides
// as the exact value would: as quickFixedDigits, nothing when the scaled value lies within its rounding
// error of a tie.
struct RoundedDigits {
    std::uint64_t digits = 0;
    int exponent = 0;
};
std::optional<RoundedDigits> quickRoundedDigits(double magnitude, int digits) {
    constexpr int kMostDigits = 9;
    constexpr int kExactPowers = 22;  // 10^22 is the largest power of ten a double holds exactly
    constexpr double kTieBand = 0x1p-16;
    if (digits < 1 || digits > kMostDigits || !(magnitude > 0) || !std::isfinite(magnitude))
        return std::nullopt;
    const auto power = [](int n) {
        double p = 1;
        for (int i = 0; i < n; ++i) p *= 10;
        return p;
    };
    const double low = power(digits - 1), high = power(digits);
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = digits - 1 - exponent;
        if (k > kExactPowers || -k > kExactPowers) return std::nullopt;
        const double scaled = k >= 0 ? magnitude * power(k) : magnitude / power(-k);
        // log10 may be one off near a power of ten: the exponent is the one that puts the value in range.
        if (scaled < low) {
            --exponent;
            continue;
        }
        if (scaled >= high) {
            ++exponent;
            continue;
        }
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < kTieBand) return std::nullopt;
        auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        if (static_cast<double>(rounded) == high) {
            rounded /= 10;  // 9.99.. rounded up to the next power of ten
            ++exponent;
        }
        return RoundedDigits{rounded, exponent};
    }
    return std::nullopt;
}

std::optional<Significand> quickScientificDigits(double magnitude, int digits) {
    const std::optional<RoundedDigits> quick = quickRoundedDigits(magnitude, digits);
    if (!quick) return std::nullopt;
    return Significand{std::to_string(quick->digits), quick->exponent};
}

Significand scientificDigits(double magnitude, int digits) {
    if (std::optional<Significand> quick = quickScientificDigits(magnitude, digits)) return std::move(*quick);
    char buffer[400];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    const std::size_t e = text.find('e');
    Significand s;
    s.digits.assign(1, text[0]);
    if (e > 2) s.digits.append(text.substr(2, e - 2));
    std::from_chars(text.data() + e + 2, text.data() + text.size(), s.exponent);
    if (text[e + 1] == '-') s.exponent = -s.exponent;
    return s;
}

std::string formatFixed(const Template& t, double value) {
    // Views into the digits, put together once: a screen field is printed at every step of a sweep.
    const std::string text = fixedDigits(std::fabs(value), t.after);
    const std::string_view digits = text;
    const std::size_t point = digits.find('.');
    std::string_view integerPart = withoutLeadingZeros(digits.substr(0, point));
    const std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    const std::string_view sign = value < 0 ? "-" : t.plus ? "+" : "";
    const auto width = static_cast<std::size_t>(t.before + (t.plus ? 1 : 0));
    std::string out;
    if (sign.size() + integerPart.size() > width) {
        out = "%";
    } else {
        if (integerPart.empty() && sign.size() < width) integerPart = "0";
        out.assign(width - sign.size() - integerPart.size(), ' ');
    }
    out += sign;
    out += integerPart;
    if (t.point) {
        out += '.';
        out += fraction;
    }
    return out;
}

std::string formatExponent(const Template& t, double value) {
    const int beforeDigits = t.plus ? t.before : t.before - 1;
    const int keep = beforeDigits + t.after;  // at least 1 for every template parseTemplate accepts
    std::string m;
    int exponent = 0;
    if (value == 0) {
        m.assign(static_cast<std::size_t>(keep), '0');
    } else {
        Significand s = scientificDigits(std::fabs(value), keep);
        m = std::move(s.digits);
        exponent = s.exponent - (beforeDigits - 1);
    }
    // Views into the digits, put together once, as formatFixed does.
    const std::string_view digits = m;
    const auto split = static_cast<std::size_t>(std::max(beforeDigits, 0));
    std::string_view integerPart = withoutLeadingZeros(digits.substr(0, split));
    if (integerPart.empty() && split > 0) integerPart = "0";
    std::string_view sign = value < 0 ? "-" : t.plus ? "+" : "";
    if (!t.plus && value >= 0 && t.before > 0) sign = " ";
    const auto width = static_cast<std::size_t>(t.before + (t.plus ? 1 : 0));
    std::string out;
    if (exponent <= -100 || exponent >= 100) out += '%';
    if (sign.size() + integerPart.size() < width) out.append(width - sign.size() - integerPart.size(), ' ');
    out += sign;
    out += integerPart;
    if (t.point) {
        out += '.';
        out += digits.substr(split);
    }
    out += exponentText(exponent, 2);
    return out;
}

std::string formatTemplate(const Template& t, double value) {
    return t.exponent ? formatExponent(t, value) : formatFixed(t, value);
}

// "%", the sign and |value| in exponent form with as many digits as fit in width characters.
std::string overflowInExponentForm(const Template& t, double value, std::size_t width) {
    const std::string sign = signText(t, value < 0);
    std::string text;
    for (int digits = kSignificantDigits; digits >= 1; --digits) {
        const Significand s = scientificDigits(std::fabs(value), digits);
        std::string mantissa = s.digits.substr(0, 1);
        if (s.digits.size() > 1) mantissa += "." + s.digits.substr(1);
        text = "%" + sign + mantissa + exponentText(s.exponent, 2);
        if (text.size() <= width) break;
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reading beyond the double range: the text of the largest double at 16 digits (what an infinity is shown
// as) reads back as the largest double; anything larger is no number.
double overflowValue(std::string_view significant, int exponent10, bool negative) {
    if (exponent10 != kLargestExponent) return 0.0;
    const std::size_t length = std::max(significant.size(), kLargestDigits.size());
    std::string a(significant), b(kLargestDigits);
    a.resize(length, '0');
    b.resize(length, '0');
    if (a > b) return 0.0;
    return negative ? -kLargest : kLargest;
}

double roundedHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The sign position and the digits of a whole number; returns the end of the text. The buffer
// keeps one place free behind the longest number.
char* wholeDigits(long long value, WholeNumberText& buffer) {
    buffer[0] = value < 0 ? '-' : ' ';
    const auto magnitude =
        value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return std::to_chars(buffer.data() + 1, buffer.data() + buffer.size() - 1, magnitude).ptr;
}

}  // namespace

std::string freeFormat(double value) {
    // Whole numbers below 1e15 are their digits: the counters printed at every step take this path.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && value != 0) {
        WholeNumberText buffer;
        return std::string(buffer.data(), wholeDigits(static_cast<long long>(value), buffer));
    }
    const Decimal d = toDecimal(showable(value));
    if (d.isZero()) return " 0";
    const std::string digits = d.digits.substr(0, d.digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());
    const int places = std::max(0, count - d.exponent - 1);
    std::string out = d.negative ? "-" : " ";
    if (d.exponent + 1 > kMaxFixedIntegerDigits || places > kMaxFixedPlaces) {
        out += digits.front();
        if (count > 1) out += "." + digits.substr(1);
        return out + exponentText(d.exponent, 3);
    }
    if (d.exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(d.exponent + 1);
        std::string integerPart = digits.substr(0, std::min(integerDigits, digits.size()));
        integerPart.resize(integerDigits, '0');
        out += integerPart;
        if (digits.size() > integerDigits) out += "." + digits.substr(integerDigits);
        return out;
    }
    return out + "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
}

std::string printedNumber(double value) {
    return freeFormat(value) + " ";
}

std::string_view printedWholeNumber(long long value, WholeNumberText& buffer) {
    // Zero has its own form in freeFormat, the same text.
    char* end = wholeDigits(value, buffer);
    *end++ = ' ';
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

std::string formatUsing(std::string_view tmpl, double value) {
    const std::optional<Template> t = parseTemplate(tmpl);
    if (!t) return freeFormat(value);
    return formatTemplate(*t, showable(value));
}

std::string formatInField(std::string_view tmpl, double value, std::size_t width) {
    // formatUsing, with the template parsed once.
    const std::optional<Template> t = parseTemplate(tmpl);
    std::string text = t ? formatTemplate(*t, showable(value)) : freeFormat(value);
    if (text.size() > width && t) {
        const double v = showable(value);
        // Fewer places first, so a large value keeps the template's fixed form while it can.
        for (Template fewer = *t; text.size() > width && !t->exponent && fewer.after > 0;) {
            --fewer.after;
            fewer.point = fewer.after > 0;
            text = formatTemplate(fewer, v);
        }
        if (text.size() > width) text = overflowInExponentForm(*t, v, width);
    }
    text.resize(width, ' ');
    return text;
}

bool quickSignedExponentText(double value, int places, std::span<char> out) {
    constexpr int kMostPlaces = 8;
    const int digits = places + 1;
    const auto width = static_cast<std::size_t>(places + 7);
    if (places < 1 || places > kMostPlaces || out.size() < width) return false;
    const std::optional<RoundedDigits> quick = quickRoundedDigits(std::fabs(value), digits);
    if (!quick || quick->exponent <= -100 || quick->exponent >= 100) return false;
    // Sign, first digit, point, places, "E", the exponent's sign and its two digits.
    std::uint64_t rest = quick->digits;
    for (int i = digits; i >= 1; --i, rest /= 10)
        out[static_cast<std::size_t>(i == 1 ? 1 : i + 1)] = static_cast<char>('0' + rest % 10);
    out[0] = value < 0 ? '-' : '+';
    out[2] = '.';
    const int magnitude = std::abs(quick->exponent);
    out[width - 4] = 'E';
    out[width - 3] = quick->exponent < 0 ? '-' : '+';
    out[width - 2] = static_cast<char>('0' + magnitude / 10);
    out[width - 1] = static_cast<char>('0' + magnitude % 10);
    return true;
}

double numericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    std::string significant;  // mantissa digits from the first non-zero one
    int exponent10 = 0;       // power of ten of that first digit, before the exponent part
    bool seenPoint = false;
    std::size_t digitCount = 0;
    int integerDigits = 0;
    int leadingFractionZeros = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (isDigit(c)) {
            ++digitCount;
            if (!significant.empty() || c != '0') significant.push_back(c);
            if (!seenPoint && !significant.empty()) ++integerDigits;
            if (seenPoint && significant.empty()) ++leadingFractionZeros;
        } else {
            break;
        }
    }
    if (digitCount == 0) return 0.0;
    exponent10 = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    std::size_t end = i;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        const std::size_t exponentStart = j;
        for (; j < text.size() && isDigit(text[j]); ++j)
            if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        if (j > exponentStart) {
            end = j;
            if (negativeExponent) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (exponent10 + exponent < 0) return 0.0;  // below the smallest double
        return overflowValue(significant.substr(0, significant.find_last_not_of('0') + 1),
                             exponent10 + exponent, negative);
    }
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

int roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    const double r = roundedHalfEven(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

std::optional<int> integer16(double value) {
    if (std::isnan(value)) return std::nullopt;
    const double r = roundedHalfEven(value);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int>(r);
}

}  // namespace vdx
