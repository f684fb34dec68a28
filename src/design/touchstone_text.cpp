/*
 * Splits and interprets the small parts of Touchstone text: items, numbers, the option line,
 * keywords and value pairs. trimmed and itemsOf hand out views into the caller's text, numberOf
 * and sameText judge single items, and readOptionLine builds on them to fill an Options that
 * valueOf's caller then uses for the format. No state is kept between calls, and the caller
 * decides the order in which lines are handled.
 */
#include "design/touchstone_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/escape.h"

namespace vdx::touchstone_text {

using Complex = std::complex<double>;

// Leaves bytes outside A to Z alone, whatever the locale.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal sizes are a precondition of the std::equal call, which does not know where b ends.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The views in the result are valid only while the text behind line is.
Items itemsOf(std::string_view line) {
    Items items;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) {
            // Items past kKept are counted but not stored, so callers compare count with kKept
            // before they loop up to it.
            if (items.count < Items::kKept) items.item[items.count] = line.substr(start, i - start);
            ++items.count;
        }
    }
    return items;
}

// A whole item as a finite decimal number ("1", "-.5", "+2.5E-3").
std::optional<double> numberOf(std::string_view item) {
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        // A second sign is refused here because from_chars would accept the minus left over from
        // "+-3".
        if (!item.empty() && (item.front() == '+' || item.front() == '-')) return {};
    }
    double value = 0;
    const char* end = item.data() + item.size();
    const auto [ptr, ec] = std::from_chars(item.data(), end, value, std::chars_format::general);
    // "inf" and "nan" parse without error, so finiteness is tested separately; ptr must reach end,
    // or "10MHz" would pass as 10.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return {};
    return value;
}

// Text of the file in a message: cut short, and safe to show on a terminal.
std::string quoted(std::string_view item) {
    return "\"" + terminalSafe(item.substr(0, 40)) + "\"";
}

std::string bracketed(std::string_view keyword) {
    return "[" + terminalSafe(keyword) + "]";
}

// The line must begin with "#", which is dropped unseen. On failure options may already hold some
// of the new fields.
Status readOptionLine(std::string_view line, Options& options, bool twoPort) {
    line.remove_prefix(1);  // "#"
    const Items items = itemsOf(line);
    if (items.count > Items::kKept) return Status::failure("too many fields in the option line");
    for (std::size_t i = 0; i < items.count; ++i) {
        const std::string_view f = items.item[i];
        if (sameText(f, "hz")) {
            options.mhzPerUnit = 1e-6;
        } else if (sameText(f, "khz")) {
            options.mhzPerUnit = 1e-3;
        } else if (sameText(f, "mhz")) {
            options.mhzPerUnit = 1;
        } else if (sameText(f, "ghz")) {
            options.mhzPerUnit = 1e3;
        } else if (sameText(f, "s")) {
            options.parameter = Parameter::s;
        } else if (sameText(f, "y")) {
            options.parameter = Parameter::y;
        } else if (sameText(f, "z")) {
            options.parameter = Parameter::z;
        } else if ((sameText(f, "h") || sameText(f, "g")) && !twoPort) {
            return Status::failure("H and G parameters describe two-port networks, not a load");
        } else if (sameText(f, "h")) {
            // Only a two-port caller gets here with an H or G, as the branch above has refused
            // them for a one-port file.
            options.parameter = Parameter::h;
        } else if (sameText(f, "g")) {
            options.parameter = Parameter::g;
        } else if (sameText(f, "ri")) {
            options.format = Format::ri;
        } else if (sameText(f, "ma")) {
            options.format = Format::ma;
        } else if (sameText(f, "db")) {
            options.format = Format::db;
        } else if (sameText(f, "r")) {
            // R takes the next item as its value: in "R 75" the 75 is read here and then stepped
            // over, so the loop does not meet it as an option.
            const std::optional<double> r = i + 1 < items.count ? numberOf(items.item[i + 1]) : std::nullopt;
            if (!r || !(*r > 0))
                return Status::failure("R must be followed by a reference resistance above 0 ohm");
            options.referenceOhm = *r;
            ++i;
        } else {
            return Status::failure("unknown option " + quoted(f));
        }
    }
    return Status::success();
}

// One point's two numbers as a complex value of the file's format; angles in degrees.
Complex valueOf(double a, double b, Format format) {
    if (format == Format::ri) return {a, b};
    // 20 per decade of amplitude, so 40 dB is 100. In the magnitude format the first number is
    // used as it stands.
    const double magnitude = format == Format::db ? std::pow(10.0, a / 20) : a;
    // Measured angles are true degrees, so the exact pi here, not the program's seven-digit one.
    return std::polar(magnitude, b * std::numbers::pi / 180);
}

// The keyword of a "[...]" line in lower case with single blanks, and what follows it.
bool keywordOf(std::string_view line, std::string& keyword, std::string_view& rest) {
    // Expects "[" as the first character; the keyword is what lies between it and the first "]".
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    keyword.clear();
    for (char c : trimmed(line.substr(1, close - 1))) {
        if (isBlank(c)) {
            // Skips a blank that follows another, so that callers can compare with single-spaced
            // names.
            if (!keyword.empty() && keyword.back() != ' ') keyword += ' ';
        } else {
            keyword += lowerAscii(c);
        }
    }
    rest = trimmed(line.substr(close + 1));
    return true;
}

}  // namespace vdx::touchstone_text
