/*
 * Reads one-port measurement text into impedance rows and writes reflection coefficients back out
 * as text. parse does the reading: it takes lines from LineCursor, cuts off comments, and sorts
 * each line into keyword, option line, pending reference or data. What earlier lines set (units,
 * format, parameter, reference, version) decides how each later data line becomes R and X.
 * readTouchstone runs parse twice over the same text, first to check and then to store.
 * touchstoneExportText is independent of the reader and shares no state with it.
 */
#include "design/touchstone.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

#include "layout/constants.h"
#include "platform/escape.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

using Complex = std::complex<double>;

enum class Parameter { s, y, z };
enum class Format { ri, ma, db };

// The initial values stand for every field the option line leaves out, and for a file with no
// option line at all. readOptionLine overwrites only what it finds.
struct Options {
    double mhzPerUnit = 1e3;  // GHz
    Parameter parameter = Parameter::s;
    Format format = Format::ma;
    double referenceOhm = 50;
};

// A line of 0 means that the fault concerns the file as a whole, such as a wrong point count.
struct Fault {
    int line = 0;
    std::string reason;
};

// Works on ASCII letters only and does not depend on the locale; other bytes pass unchanged.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because std::equal is given no end for b and would otherwise read
// past it.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// CR and LF need no test here, since LineCursor has already cut them off.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result points into the caller's text, so it lives only as long as that text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The items of a line split at blanks. Only the first few are kept; `count` says how many there were.
struct Items {
    // The count can exceed kKept, so a caller must check it before using it as a bound for the
    // array. "MHz S RI R 50" takes 5 places.
    static constexpr std::size_t kKept = 12;
    std::array<std::string_view, kKept> item{};
    std::size_t count = 0;
};

Items itemsOf(std::string_view line) {
    Items items;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Blanks at the end of the line leave start equal to i, which must not count as an item.
        if (i > start) {
            if (items.count < Items::kKept) items.item[items.count] = line.substr(start, i - start);
            ++items.count;
        }
    }
    return items;
}

// A whole item as a finite decimal number ("1", "-.5", "+2.5E-3").
std::optional<double> numberOf(std::string_view item) {
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed by hand.
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        // Without this, "+-5" would lose its plus and be read as -5.
        if (!item.empty() && (item.front() == '+' || item.front() == '-')) return {};
    }
    double value = 0;
    const char* end = item.data() + item.size();
    const auto [ptr, ec] = std::from_chars(item.data(), end, value, std::chars_format::general);
    // The whole item must be used up, which refuses "50ohm". The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return {};
    return value;
}

// Text of the file in a message: cut short, and safe to show on a terminal.
std::string quoted(std::string_view item) {
    // The cut comes before the escaping, so an escape sequence is not split in the middle.
    return "\"" + terminalSafe(item.substr(0, 40)) + "\"";
}

std::string bracketed(std::string_view keyword) {
    return "[" + terminalSafe(keyword) + "]";
}

// Lines of a content: LF, CR LF and a lone CR each end one.
class LineCursor {
  public:
    // Holds a view only; the text must outlive the cursor and the lines it hands out.
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        // The last line may have no line end; find_first_of then returns npos, and the minimum
        // turns that into the end of the text.
        const std::size_t stop = std::min(text_.find_first_of("\r\n", pos_), text_.size());
        line = text_.substr(pos_, stop - pos_);
        // CR LF must be taken as one line end, or every line of such a file would be followed by
        // an empty one and the line numbers in messages would be doubled.
        const bool crLf = stop + 1 < text_.size() && text_[stop] == '\r' && text_[stop + 1] == '\n';
        // After a last line without a line end this is one past the size, which the test at the
        // top of next accepts as the end.
        pos_ = stop + (crLf ? 2 : 1);
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Fields are stored as they are met, so after a failure options may be partly changed; parse gives
// up at that point and does not use them.
Status readOptionLine(std::string_view line, Options& options) {
    line.remove_prefix(1);  // "#"
    const Items items = itemsOf(line);
    // Must come before the loop, which indexes the kept items up to count.
    if (items.count > Items::kKept) return Status::failure("too many fields in the option line");
    for (std::size_t i = 0; i < items.count; ++i) {
        const std::string_view f = items.item[i];
        if (sameText(f, "hz")) {
            // The factor turns the file's unit into MHz: 5000000 Hz times 1e-6 is 5 MHz.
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
        } else if (sameText(f, "h") || sameText(f, "g")) {
            return Status::failure("H and G parameters describe two-port networks, not a load");
        } else if (sameText(f, "ri")) {
            options.format = Format::ri;
        } else if (sameText(f, "ma")) {
            options.format = Format::ma;
        } else if (sameText(f, "db")) {
            options.format = Format::db;
        } else if (sameText(f, "r")) {
            // The value is the item after the R, so an R at the end of the line has none and is
            // refused.
            const std::optional<double> r = i + 1 < items.count ? numberOf(items.item[i + 1]) : std::nullopt;
            if (!r || !(*r > 0))
                return Status::failure("R must be followed by a reference resistance above 0 ohm");
            options.referenceOhm = *r;
            // Steps over the resistance, which would otherwise be looked up as an option and
            // refused as unknown.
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
    // Decibels here are of amplitude, hence the 20: -20 dB is a magnitude of 0.1.
    const double magnitude = format == Format::db ? std::pow(10.0, a / 20) : a;
    // Measured angles are true degrees, so the exact pi here, not the program's seven-digit one.
    return std::polar(magnitude, b * std::numbers::pi / 180);
}

// Turns one value into ohm. An S value of 0.5 to 50 ohm gives 50 * 1.5 / 0.5 = 150. Normalised
// data are scaled by the reference: z = 2 to 50 ohm is 100 ohm, and y = 2 is 25 ohm. S = 1 or y =
// 0 divides by zero here, and parse refuses the result because it is not finite.
Complex impedanceOf(Complex v, Parameter parameter, double referenceOhm, bool normalised) {
    switch (parameter) {
        case Parameter::s:
            return referenceOhm * (1.0 + v) / (1.0 - v);
        case Parameter::z:
            return normalised ? v * referenceOhm : v;
        case Parameter::y:
            return normalised ? referenceOhm / v : 1.0 / v;
    }
    return {};
}

// The keyword of a "[...]" line in lower case with single blanks, and what follows it.
bool keywordOf(std::string_view line, std::string& keyword, std::string_view& rest) {
    // The line is known to begin with "[", so close is at least 1 and the length below cannot wrap
    // around.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    keyword.clear();
    for (char c : trimmed(line.substr(1, close - 1))) {
        if (isBlank(c)) {
            // Runs of blanks shrink to one, so "[Number   of Ports]" still compares equal to
            // "number of ports".
            if (!keyword.empty() && keyword.back() != ' ') keyword += ' ';
        } else {
            keyword += lowerAscii(c);
        }
    }
    rest = trimmed(line.substr(close + 1));
    return true;
}

// Walks the file once; every point goes to sink(index, row). Returns the point count or the fault.
template <class Sink>
std::optional<Fault> parse(std::string_view text, std::size_t capacity, std::size_t& points, Sink&& sink) {
    Options options;
    // These flags carry what earlier lines have established; the checks below use them to enforce
    // the order of a version 2.0 file.
    bool optionSeen = false, versionTwo = false, portsSeen = false, inData = false;
    bool inInformation = false, referencePending = false;
    std::optional<double> reference;
    // -1 means that the file has not declared a count, so there is nothing to compare at the end.
    long declaredPoints = -1;
    double lastMhz = 0;
    // The caller passes the same variable to both passes, so the count has to start again from 0.
    points = 0;

    LineCursor lines(text);
    std::string_view raw;
    std::string keyword;
    int firstLine = 0;  // first line that is not blank or a comment
    while (lines.next(raw)) {
        const int n = lines.number();
        const auto fault = [n](std::string reason) { return Fault{n, std::move(reason)}; };
        // A line without "!" makes find return npos, and substr then keeps all of it. The comment
        // goes first, so blanks before it are trimmed too.
        const std::string_view line = trimmed(raw.substr(0, raw.find('!')));
        if (line.empty()) continue;
        if (firstLine == 0) firstLine = n;

        if (line.front() == '[') {
            std::string_view rest;
            if (!keywordOf(line, keyword, rest)) return fault("a keyword without its closing \"]\"");
            if (keyword == "version") {
                // Blank and comment lines may come before [Version], since firstLine skips them;
                // an option line may not.
                if (n != firstLine) return fault("[Version] must come first");
                const std::optional<double> v = numberOf(rest);
                // Accepts 2.0 up to but not including 3; an explicit "[Version] 1.0" is refused,
                // because version 1 files are known by having no keyword.
                if (!v || *v < 2 || *v >= 3)
                    return fault("Touchstone version " + quoted(rest) + " is not read");
                versionTwo = true;
                continue;
            }
            if (!versionTwo)
                return fault(bracketed(keyword) +
                             " belongs to version 2.0 files, which begin with [Version]");
            // Inside an information block the other keywords are skipped unread, even [End], until
            // [End Information] closes it. [Version] is dealt with before this test.
            if (inInformation) {
                if (keyword == "end information") inInformation = false;
                continue;
            }
            if (keyword == "number of ports") {
                const std::optional<double> ports = numberOf(rest);
                if (!ports || *ports != 1)
                    return fault("not a one-port file ([Number of Ports] " + terminalSafe(rest) + ")");
                portsSeen = true;
            } else if (keyword == "number of frequencies") {
                const std::optional<double> count = numberOf(rest);
                // The upper bound keeps the cast below within a 32-bit long.
                if (!count || *count < 1 || *count != std::floor(*count) || *count > 1e9)
                    return fault("[Number of Frequencies] needs a whole number above 0");
                declaredPoints = static_cast<long>(*count);
            } else if (keyword == "reference") {
                const Items items = itemsOf(rest);
                if (items.count > 1) return fault("more than one reference impedance: not a one-port file");
                if (items.count == 1) {
                    // Later data lines use this in place of the option line's R.
                    reference = numberOf(items.item[0]);
                    if (!reference || !(*reference > 0))
                        return fault("the reference impedance must be above 0 ohm");
                } else {
                    // The value may stand on the next line that is neither a keyword nor an option
                    // line; the branch further down picks it up.
                    referencePending = true;
                }
            } else if (keyword == "network data") {
                if (!portsSeen) return fault("[Network Data] before [Number of Ports]");
                inData = true;
            } else if (keyword == "begin information") {
                inInformation = true;
            } else if (keyword == "end") {
                // Leaves the line loop, not just this chain, so text after [End] is not read. The
                // checks after the loop still run.
                break;
            } else if (keyword == "two-port data order" || keyword == "matrix format") {
                // Nothing to arrange in a one-port file.
            } else if (keyword == "number of noise frequencies" || keyword == "noise data" ||
                       keyword == "mixed-mode order") {
                return fault(bracketed(keyword) + " belongs to multi-port files, not a load");
            } else {
                return fault("unknown keyword " + bracketed(keyword));
            }
            continue;
        }
        // Comes before the tests for "#" and data because free text in the block may look like
        // either.
        if (inInformation) continue;

        if (line.front() == '#') {
            // Points already passed to sink were scaled with the earlier options, so a change now
            // would mix units within one table.
            if (points > 0) return fault("an option line after the data");
            // Later option lines are skipped without being checked, so an unknown field in them is
            // no fault.
            if (optionSeen) continue;  // only the first one counts
            if (const Status read = readOptionLine(line, options); !read) return fault(read.message());
            optionSeen = true;
            continue;
        }

        // Has to come before the data checks, where a lone number would be refused for having too
        // few values.
        if (referencePending) {
            const Items items = itemsOf(line);
            reference = items.count == 1 ? numberOf(items.item[0]) : std::nullopt;
            if (!reference || !(*reference > 0)) return fault("[Reference] needs one impedance above 0 ohm");
            referencePending = false;
            continue;
        }

        if (versionTwo && !inData) return fault("data before [Network Data]");
        const Items items = itemsOf(line);
        // Tested apart from the lower limit so that a multi-port file gets a message of its own.
        if (items.count > 3) return fault("more than one port's data on a line: not a one-port file");
        if (items.count < 3) return fault("a data line needs a frequency and two values");
        std::array<double, 3> v{};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<double> value = numberOf(items.item[i]);
            if (!value) return fault(quoted(items.item[i]) + " is not a number");
            v[i] = *value;
        }
        const double mhz = v[0] * options.mhzPerUnit;
        if (v[0] < 0) return fault("a negative frequency");
        // The negated comparison refuses equal frequencies as well as falling ones. lastMhz has no
        // meaning until one point has been read, hence the test of points.
        if (points > 0 && !(mhz > lastMhz)) return fault("a frequency not above the one before it");
        // Checked before sink is called, so an index passed to it is always below capacity.
        if (points >= capacity) return fault("more than " + std::to_string(capacity) + " points");
        // [Reference] takes precedence over the option line, wherever the two stand relative to
        // each other before the data.
        const double referenceOhm = reference.value_or(options.referenceOhm);
        const Complex z =
            impedanceOf(valueOf(v[1], v[2], options.format), options.parameter, referenceOhm, !versionTwo);
        // Catches the divisions by zero in impedanceOf and overflow from very large values.
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            return fault("a point without a finite impedance (an ideal open circuit)");
        sink(points, ImpedanceRow{mhz, z.real(), z.imag()});
        lastMhz = mhz;
        ++points;
    }
    if (versionTwo && !portsSeen) return Fault{0, "a version 2.0 file without [Number of Ports]"};
    if (points == 0) return Fault{0, "no data"};
    // A shorter count than declared usually means a file cut off in the middle, which the line
    // checks alone would not notice.
    if (declaredPoints >= 0 && static_cast<std::size_t>(declaredPoints) != points)
        return Fault{0, "[Number of Frequencies] says " + std::to_string(declaredPoints) + ", the file has " +
                            std::to_string(points)};
    return {};
}

}  // namespace

Result<std::size_t> readTouchstone(std::string_view text, std::span<ImpedanceRow> rows) {
    // The smaller of the two limits, so that rows[i] in the second pass stays inside the span.
    const std::size_t capacity = std::min(rows.size(), static_cast<std::size_t>(kMaxTablePoints));
    std::size_t points = 0;
    // The first pass only checks, so that a refused file leaves the rows as they were.
    if (const std::optional<Fault> fault =
            parse(text, capacity, points, [](std::size_t, const ImpedanceRow&) {}))
        return Status::failureAtLine(fault->line, fault->reason);
    // Text and capacity are the same as in the first pass, so this one takes the same path and
    // meets no fault; its return value is therefore not looked at.
    parse(text, capacity, points, [rows](std::size_t i, const ImpedanceRow& row) { rows[i] = row; });
    return points;
}

namespace {

// A name as a comment may hold it: no line break or other control character can end the comment.
std::string commentSafe(std::string_view text) {
    std::string safe(text);
    // The cast matters where char is signed: the bytes of a UTF-8 name would be negative, compare
    // below 0x20 and all turn into "?". A line feed in "A\nB" gives "A?B", which stays within the
    // comment.
    for (char& ch : safe)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return safe;
}

}  // namespace

std::string touchstoneExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                                 double z0Ohm, const ExportHeading& heading) {
    std::string out;
    // An estimate to save reallocations, not a limit; the string grows if it is exceeded.
    out.reserve(freqsMhz.size() * 64 + 256);
    out += "! ";
    out += kProductName;
    out += " band export\n! design: " + commentSafe(heading.design) + "\n";
    if (!heading.load.empty()) out += "! load: " + commentSafe(heading.load) + "\n";
    // The gammas are written as they come, without conversion, so z0Ohm must be the reference they
    // were computed to.
    out += "# MHz S RI R " + seventeenDigits(z0Ohm) + "\n";
    // Stops at the shorter of the two spans, so a surplus frequency or gamma is left out.
    for (std::size_t i = 0; i < freqsMhz.size() && i < gammas.size(); ++i) {
        appendSeventeenDigits(out, freqsMhz[i]);
        out += ' ';
        appendSeventeenDigits(out, gammas[i].re);
        out += ' ';
        appendSeventeenDigits(out, gammas[i].im);
        out += '\n';
    }
    return out;
}

}  // namespace vdx
