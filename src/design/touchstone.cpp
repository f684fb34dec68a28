#include "design/touchstone.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

#include "design/touchstone_text.h"
#include "layout/constants.h"
#include "platform/escape.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

using namespace touchstone_text;
using Complex = std::complex<double>;

Complex impedanceOf(Complex v, Parameter parameter, double referenceOhm, bool normalised) {
    switch (parameter) {
        case Parameter::s:
            return referenceOhm * (1.0 + v) / (1.0 - v);
        case Parameter::z:
            return normalised ? v * referenceOhm : v;
        case Parameter::y:
            return normalised ? referenceOhm / v : 1.0 / v;
        case Parameter::h:
        case Parameter::g:
            break;  // refused by the option line of a load
    }
    return {};
}

// Walks the file once; every point goes to sink(index, row). Returns the point count or the fault.
template <class Sink>
std::optional<Fault> parse(std::string_view text, std::size_t capacity, std::size_t& points, Sink&& sink) {
    Options options;
    bool optionSeen = false, versionTwo = false, portsSeen = false, inData = false;
    bool inInformation = false, referencePending = false;
    std::optional<double> reference;
    long declaredPoints = -1;
    double lastMhz = 0;
    points = 0;

    LineCursor lines(text);
    std::string_view raw;
    std::string keyword;
    int firstLine = 0;  // first line that is not blank or a comment
    while (lines.next(raw)) {
        const int n = lines.number();
        const auto fault = [n](std::string reason) { return Fault{n, std::move(reason)}; };
        const std::string_view line = trimmed(raw.substr(0, raw.find('!')));
        if (line.empty()) continue;
        if (firstLine == 0) firstLine = n;

        if (line.front() == '[') {
            std::string_view rest;
            if (!keywordOf(line, keyword, rest)) return fault("a keyword without its closing \"]\"");
            if (keyword == "version") {
                if (n != firstLine) return fault("[Version] must come first");
                const std::optional<double> v = numberOf(rest);
                if (!v || *v < 2 || *v >= 3)
                    return fault("Touchstone version " + quoted(rest) + " is not read");
                versionTwo = true;
                continue;
            }
            if (!versionTwo)
                return fault(bracketed(keyword) +
                             " belongs to version 2.0 files, which begin with [Version]");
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
                if (!count || *count < 1 || *count != std::floor(*count) || *count > 1e9)
                    return fault("[Number of Frequencies] needs a whole number above 0");
                declaredPoints = static_cast<long>(*count);
            } else if (keyword == "reference") {
                const Items items = itemsOf(rest);
                if (items.count > 1) return fault("more than one reference impedance: not a one-port file");
                if (items.count == 1) {
                    reference = numberOf(items.item[0]);
                    if (!reference || !(*reference > 0))
                        return fault("the reference impedance must be above 0 ohm");
                } else {
                    referencePending = true;
                }
            } else if (keyword == "network data") {
                if (!portsSeen) return fault("[Network Data] before [Number of Ports]");
                inData = true;
            } else if (keyword == "begin information") {
                inInformation = true;
            } else if (keyword == "end") {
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
        if (inInformation) continue;

        if (line.front() == '#') {
            if (points > 0) return fault("an option line after the data");
            if (optionSeen) continue;  // only the first one counts
            if (const Status read = readOptionLine(line, options, false); !read) return fault(read.message());
            optionSeen = true;
            continue;
        }

        if (referencePending) {
            const Items items = itemsOf(line);
            reference = items.count == 1 ? numberOf(items.item[0]) : std::nullopt;
            if (!reference || !(*reference > 0)) return fault("[Reference] needs one impedance above 0 ohm");
            referencePending = false;
            continue;
        }

        if (versionTwo && !inData) return fault("data before [Network Data]");
        const Items items = itemsOf(line);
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
        if (points > 0 && !(mhz > lastMhz)) return fault("a frequency not above the one before it");
        if (points >= capacity) return fault("more than " + std::to_string(capacity) + " points");
        const double referenceOhm = reference.value_or(options.referenceOhm);
        const Complex z =
            impedanceOf(valueOf(v[1], v[2], options.format), options.parameter, referenceOhm, !versionTwo);
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            return fault("a point without a finite impedance (an ideal open circuit)");
        sink(points, ImpedanceRow{mhz, z.real(), z.imag()});
        lastMhz = mhz;
        ++points;
    }
    if (versionTwo && !portsSeen) return Fault{0, "a version 2.0 file without [Number of Ports]"};
    if (points == 0) return Fault{0, "no data"};
    if (declaredPoints >= 0 && static_cast<std::size_t>(declaredPoints) != points)
        return Fault{0, "[Number of Frequencies] says " + std::to_string(declaredPoints) + ", the file has " +
                            std::to_string(points)};
    return {};
}

}  // namespace

Result<std::size_t> readTouchstone(std::string_view text, std::span<ImpedanceRow> rows) {
    const std::size_t capacity = std::min(rows.size(), static_cast<std::size_t>(kMaxTablePoints));
    std::size_t points = 0;
    // The first pass only checks, so that a refused file leaves the rows as they were.
    if (const std::optional<Fault> fault =
            parse(text, capacity, points, [](std::size_t, const ImpedanceRow&) {}))
        return Status::failureAtLine(fault->line, fault->reason);
    parse(text, capacity, points, [rows](std::size_t i, const ImpedanceRow& row) { rows[i] = row; });
    return points;
}

std::string commentSafe(std::string_view text) {
    std::string safe(text);
    for (char& ch : safe)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return safe;
}

std::string touchstoneExportText(std::span<const double> freqsMhz, std::span<const Gamma> gammas,
                                 double z0Ohm, const ExportHeading& heading, ExportPart part) {
    std::string out;
    out.reserve(freqsMhz.size() * 64 + 256);
    if (part == ExportPart::withHeading) {
        out += "! ";
        out += kProductName;
        out += " band export\n! design: " + commentSafe(heading.design) + "\n";
        if (!heading.load.empty()) out += "! load: " + commentSafe(heading.load) + "\n";
        out += "# MHz S RI R " + seventeenDigits(z0Ohm) + "\n";
    }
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
