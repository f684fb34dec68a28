/*
 * Reads a two-port network file into S-parameter points and optional noise points. run sorts the
 * lines: keywords go to keywordLine, numbers to numbersLine, which gathers them in pending until
 * completePoint can turn a full set into one matrix. sParametersOf then brings Z, Y, H and G data
 * to S through the small matrix functions. Options, reference, matrix format and data order are
 * Reader members set by earlier lines and used by later ones, so they have to be known before the
 * data arrive. The first fault ends the reading, and the caller then gets no data.
 */
#include "design/touchstone_two_port.h"

#include <array>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "design/touchstone_text.h"
#include "platform/escape.h"

namespace vdx {
namespace {

using namespace touchstone_text;
using Complex = std::complex<double>;

// A 2×2 complex matrix, row by row.
struct Matrix {
    // Initialiser lists throughout rely on this order: first row, then second row.
    Complex m11, m12, m21, m22;
};

Matrix product(const Matrix& a, const Matrix& b) {
    return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
            a.m21 * b.m12 + a.m22 * b.m22};
}

// A singular matrix is not tested here. The division by a zero determinant gives values that are
// not finite, and sParametersOf refuses them.
Matrix inverse(const Matrix& a) {
    const Complex det = a.m11 * a.m22 - a.m12 * a.m21;
    return {a.m22 / det, -a.m12 / det, -a.m21 / det, a.m11 / det};
}

// S of an impedance matrix to the reference r: (Z - rI)(Z + rI)⁻¹.
Matrix sOfZ(const Matrix& z, double r) {
    // For an uncoupled 100 ohm port and r = 50 this gives 50 / 150, or one third.
    return product({z.m11 - r, z.m12, z.m21, z.m22 - r}, inverse({z.m11 + r, z.m12, z.m21, z.m22 + r}));
}

// S of an admittance matrix: (I - rY)(I + rY)⁻¹.
Matrix sOfY(const Matrix& y, double r) {
    // The identity touches only the diagonal, so the terms off it are just -rY on the left and +rY
    // on the right.
    return product({1.0 - r * y.m11, -r * y.m12, -r * y.m21, 1.0 - r * y.m22},
                   inverse({1.0 + r * y.m11, r * y.m12, r * y.m21, 1.0 + r * y.m22}));
}

// Z of a hybrid matrix; the same turns an inverse hybrid (G) matrix into Y.
Matrix fromHybrid(const Matrix& h) {
    // Dividing by m22 means that a hybrid matrix with a zero there has no Z form; the result is
    // not finite and the point is refused later, even if its S-parameters would exist.
    const Complex det = h.m11 * h.m22 - h.m12 * h.m21;
    return {det / h.m22, h.m12 / h.m22, -h.m21 / h.m22, 1.0 / h.m22};
}

// The file's matrix of one point as S-parameters. Version 1 Z, Y, H and G are normalised to r.
std::optional<SParameters> sParametersOf(Matrix n, Parameter parameter, double r, bool normalised) {
    // With k at 1 the scaling below drops out, as version 2.0 values are already in ohm and
    // siemens. In version 1, z = 2 to 50 ohm becomes 100 ohm and y = 2 becomes 0.04 siemens.
    const double k = normalised ? r : 1;
    Matrix s;
    switch (parameter) {
        case Parameter::s:
            s = n;
            break;
        case Parameter::z:
            s = sOfZ({n.m11 * k, n.m12 * k, n.m21 * k, n.m22 * k}, r);
            break;
        case Parameter::y:
            s = sOfY({n.m11 / k, n.m12 / k, n.m21 / k, n.m22 / k}, r);
            break;
        case Parameter::h:
            // In a hybrid matrix m11 is an impedance and m22 an admittance, so they scale in
            // opposite directions. The other two are plain ratios and stay as they are.
            s = sOfZ(fromHybrid({n.m11 * k, n.m12, n.m21, n.m22 / k}), r);
            break;
        case Parameter::g:
            // The inverse hybrid has the units the other way round: m11 is an admittance and m22
            // an impedance.
            s = sOfY(fromHybrid({n.m11 / k, n.m12, n.m21, n.m22 * k}), r);
            break;
    }
    // The one place where singular matrices, zero divisors and overflow from the steps above are
    // caught.
    for (const Complex c : {s.m11, s.m12, s.m21, s.m22})
        if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) return std::nullopt;
    // m21 goes before m12 here, unlike the row order of Matrix.
    return SParameters{s.m11, s.m21, s.m12, s.m22};
}

enum class MatrixFormat { full, lower, upper };
// unnamed lets [Network Data] tell that no order was given. A version 1 file keeps it, and
// completePoint then reads it like 21_12.
enum class DataOrder { unnamed, order12_21, order21_12 };

// Good for one text: run does not reset the members. data is complete only if run returned no
// fault; otherwise it may hold the points read so far.
class Reader {
  public:
    std::optional<Fault> run(std::string_view text);
    BlockData data;

  private:
    // Besides real faults this can return one with line -1, which tells run that [End] was
    // reached.
    std::optional<Fault> keywordLine(int n, std::string_view line);
    std::optional<Fault> numbersLine(int n, std::string_view line);
    // Takes its input from pending, which must hold exactly pointNumbers() values, and empties it
    // on success.
    std::optional<Fault> completePoint();
    std::optional<Fault> noisePoint(int n, const std::array<double, 5>& v);
    // One frequency plus two numbers for each matrix element: 1 + 4 * 2 = 9 for a full matrix, 1 +
    // 3 * 2 = 7 for a triangle.
    std::size_t pointNumbers() const { return matrixFormat == MatrixFormat::full ? 9 : 7; }

    Options options;
    bool optionSeen = false, versionTwo = false, portsSeen = false, inData = false, inNoise = false;
    bool inInformation = false, referencePending = false;
    std::optional<double> reference;
    // -1 stands for "not declared". 0 would not do, since a file may declare 0 noise frequencies.
    long declaredPoints = -1, declaredNoise = -1;
    MatrixFormat matrixFormat = MatrixFormat::full;
    DataOrder order = DataOrder::unnamed;
    std::vector<double> pending;  // the numbers of a point not yet complete (version 2.0)
    // The line on which the pending point began, so that a fault in a point spread over several
    // lines names its start.
    int pendingLine = 0;
    std::string keyword;
    int firstLine = 0;
};

// Lets 0 through for the noise count; the caller for the network points refuses it. The limit of
// 1e9 keeps the cast within a 32-bit long.
std::optional<long> wholeCount(std::string_view text) {
    const std::optional<double> count = numberOf(text);
    if (!count || *count < 0 || *count != std::floor(*count) || *count > 1e9) return std::nullopt;
    return static_cast<long>(*count);
}

std::optional<Fault> Reader::keywordLine(int n, std::string_view line) {
    const auto fault = [n](std::string reason) { return Fault{n, std::move(reason)}; };
    std::string_view rest;
    if (!keywordOf(line, keyword, rest)) return fault("a keyword without its closing \"]\"");
    if (keyword == "version") {
        if (n != firstLine) return fault("[Version] must come first");
        const std::optional<double> v = numberOf(rest);
        if (!v || *v < 2 || *v >= 3) return fault("Touchstone version " + quoted(rest) + " is not read");
        versionTwo = true;
        return std::nullopt;
    }
    if (!versionTwo)
        return fault(bracketed(keyword) + " belongs to version 2.0 files, which begin with [Version]");
    // Skips every other keyword in the block, known or not, and so also an [End] before [End
    // Information].
    if (inInformation) {
        if (keyword == "end information") inInformation = false;
        return std::nullopt;
    }
    // A keyword may not interrupt a point, and that includes [End]. Without this test the numbers
    // after the keyword would be joined to the half-read point.
    if (!pending.empty()) return Fault{pendingLine, "a point with values missing"};
    if (keyword == "number of ports") {
        const std::optional<double> ports = numberOf(rest);
        if (!ports || *ports != 2)
            return fault("not a two-port file ([Number of Ports] " + terminalSafe(rest) + ")");
        portsSeen = true;
    } else if (keyword == "two-port data order") {
        if (sameText(rest, "12_21")) {
            order = DataOrder::order12_21;
        } else if (sameText(rest, "21_12")) {
            order = DataOrder::order21_12;
        } else {
            return fault("[Two-Port Data Order] must be 12_21 or 21_12");
        }
    } else if (keyword == "number of frequencies") {
        const std::optional<long> count = wholeCount(rest);
        if (!count || *count < 1) return fault("[Number of Frequencies] needs a whole number above 0");
        declaredPoints = *count;
    } else if (keyword == "number of noise frequencies") {
        const std::optional<long> count = wholeCount(rest);
        if (!count) return fault("[Number of Noise Frequencies] needs a whole number");
        declaredNoise = *count;
    } else if (keyword == "reference") {
        const Items items = itemsOf(rest);
        // Also keeps the loop below within the stored items.
        if (items.count > 2) return fault("more than two reference impedances: not a two-port file");
        for (std::size_t i = 0; i < items.count; ++i) {
            const std::optional<double> r = numberOf(items.item[i]);
            if (!r || !(*r > 0)) return fault("the reference impedance must be above 0 ohm");
            // One reference serves the whole file: "50 50" is accepted, "50 75" is refused. The
            // comparison also holds against an earlier [Reference].
            if (reference && *reference != *r) return fault("ports of different reference impedances");
            reference = r;
        }
        // With nothing after the keyword, the values are expected on a following line, which run
        // reads.
        referencePending = items.count == 0;
    } else if (keyword == "matrix format") {
        if (sameText(rest, "full")) {
            matrixFormat = MatrixFormat::full;
        } else if (sameText(rest, "lower")) {
            matrixFormat = MatrixFormat::lower;
        } else if (sameText(rest, "upper")) {
            matrixFormat = MatrixFormat::upper;
        } else {
            return fault("[Matrix Format] must be Full, Lower or Upper");
        }
    } else if (keyword == "network data") {
        if (!portsSeen) return fault("[Network Data] before [Number of Ports]");
        // Demanded even where [Matrix Format] is Lower or Upper, though the order then makes no
        // difference.
        if (order == DataOrder::unnamed) return fault("[Network Data] before [Two-Port Data Order]");
        if (inNoise || !data.points.empty()) return fault("a second [Network Data]");
        inData = true;
    } else if (keyword == "noise data") {
        if (!inData) return fault("[Noise Data] before [Network Data]");
        inNoise = true;
    } else if (keyword == "begin information") {
        inInformation = true;
    } else if (keyword == "end") {
        // Not an error: run recognises -1, leaves its loop and still makes the final checks.
        return Fault{-1, {}};  // the end of the file's content
    } else if (keyword == "mixed-mode order") {
        return fault("[Mixed-Mode Order] belongs to multi-port files");
    } else {
        return fault("unknown keyword " + bracketed(keyword));
    }
    return std::nullopt;
}

std::optional<Fault> Reader::completePoint() {
    const auto fault = [this](std::string reason) { return Fault{pendingLine, std::move(reason)}; };
    const double mhz = pending[0] * options.mhzPerUnit;
    if (pending[0] < 0) return fault("a negative frequency");
    // Also refuses a repeated frequency, so the points are strictly increasing.
    if (!data.points.empty() && !(mhz > data.points.back().freqMhz))
        return fault("a frequency not above the one before it");
    if (data.points.size() >= kMaxBlockPoints)
        return fault("more than " + std::to_string(kMaxBlockPoints) + " points");
    std::array<Complex, 4> v;
    // Pairs begin at index 1, after the frequency. Nine numbers give four values and seven give
    // three, which leaves v[3] at zero and unused.
    for (std::size_t i = 0; 2 * i + 2 < pending.size(); ++i)
        v[i] = valueOf(pending[2 * i + 1], pending[2 * i + 2], options.format);
    Matrix m;  // N11 N21 N12 N22 in version 1 and in 21_12 order
    // Lower lists N11, N21, N22 and upper N11, N12, N22. Either way the middle value fills both
    // places off the diagonal.
    if (matrixFormat != MatrixFormat::full) {
        m = {v[0], v[1], v[1], v[2]};  // N11, N21 or N12, N22 of a reciprocal block
    } else if (order == DataOrder::order12_21) {
        m = {v[0], v[1], v[2], v[3]};
    } else {
        // The file has N21 second and N12 third, while Matrix wants m12 before m21, so the two
        // change places.
        m = {v[0], v[2], v[1], v[3]};
    }
    const std::optional<SParameters> s = sParametersOf(m, options.parameter, data.referenceOhm, !versionTwo);
    if (!s) return fault("a point without finite S-parameters");
    data.points.push_back({mhz, *s});
    // Only reached on success; the next number then starts a new point.
    pending.clear();
    return std::nullopt;
}

std::optional<Fault> Reader::noisePoint(int n, const std::array<double, 5>& v) {
    const auto fault = [n](std::string reason) { return Fault{n, std::move(reason)}; };
    const double mhz = v[0] * options.mhzPerUnit;
    if (v[0] < 0) return fault("a negative frequency");
    // Noise frequencies are compared among themselves only, since they start again below the last
    // network point.
    if (!data.noise.empty() && !(mhz > data.noise.back().freqMhz))
        return fault("a noise frequency not above the one before it");
    if (data.noise.size() >= kMaxBlockPoints)
        return fault("more than " + std::to_string(kMaxBlockPoints) + " noise points");
    if (v[2] < 0 || v[4] < 0) return fault("a negative |Γopt| or noise resistance");
    // The optimum reflection is read as magnitude and angle whatever format the option line names.
    // The resistance is taken as normalised: 0.4 to 50 ohm is stored as 20 ohm. data.referenceOhm
    // was set by numbersLine just before.
    data.noise.push_back({mhz, v[1], valueOf(v[2], v[3], Format::ma), v[4] * data.referenceOhm});
    return std::nullopt;
}

std::optional<Fault> Reader::numbersLine(int n, std::string_view line) {
    const auto fault = [n](std::string reason) { return Fault{n, std::move(reason)}; };
    const Items items = itemsOf(line);
    // The loop below indexes the stored items up to count, so a longer line has to be refused
    // first.
    if (items.count > Items::kKept) return fault("too many values on a line: not a two-port file");
    std::vector<double> v;
    for (std::size_t i = 0; i < items.count; ++i) {
        const std::optional<double> value = numberOf(items.item[i]);
        if (!value) return fault(quoted(items.item[i]) + " is not a number");
        v.push_back(*value);
    }
    // Set before any use in completePoint and noisePoint. [Reference] wins over the option line's
    // R.
    data.referenceOhm = reference.value_or(options.referenceOhm);
    // Version 1: noise lines follow the points, beginning at a frequency not above the last point's.
    const bool noiseStarts = !versionTwo && !inNoise && v.size() == 5 && !data.points.empty() &&
                             v[0] * options.mhzPerUnit <= data.points.back().freqMhz;
    // After points at 1, 2 and 3 GHz, a line of five numbers at 1 GHz starts the noise part. At 4
    // GHz it would not, and would be refused below for not having nine numbers. Once set, the flag
    // stays set.
    if (noiseStarts) inNoise = true;
    if (inNoise) {
        if (v.size() != 5)
            return fault(versionTwo || v.size() != 9 ? "a noise line needs a frequency and four values"
                                                     : "network data after the noise data");
        return noisePoint(n, {v[0], v[1], v[2], v[3], v[4]});
    }
    // In version 1 each line has to hold one whole point, so pending is filled and used up in a
    // single call.
    if (!versionTwo) {
        if (v.size() != 9)
            return fault("a two-port data line needs a frequency and eight values, this one has " +
                         std::to_string(v.size()) + " numbers");
        pending = v;
        pendingLine = n;
        return completePoint();
    }
    if (!inData) return fault("data before [Network Data]");
    // In version 2.0 line breaks carry no meaning: a point may be spread as 3 + 2 + 2 + 2 numbers
    // over four lines, or share a line with the next one.
    for (const double x : v) {
        if (pending.empty()) pendingLine = n;
        pending.push_back(x);
        if (pending.size() == pointNumbers())
            if (std::optional<Fault> f = completePoint()) return f;
    }
    return std::nullopt;
}

std::optional<Fault> Reader::run(std::string_view text) {
    LineCursor lines(text);
    std::string_view raw;
    while (lines.next(raw)) {
        const int n = lines.number();
        const std::string_view line = trimmed(raw.substr(0, raw.find('!')));
        if (line.empty()) continue;
        // Set before the keyword test, because keywordLine compares [Version] with it.
        if (firstLine == 0) firstLine = n;
        if (line.front() == '[') {
            std::optional<Fault> f = keywordLine(n, line);
            if (f && f->line == -1) break;
            if (f) return f;
            continue;
        }
        // Comes after the keyword test, which has to see [End Information], and before the others,
        // which would misread free text.
        if (inInformation) continue;
        if (line.front() == '#') {
            // pending counts as data too: the frequency unit is applied only when a point is
            // complete, so a new option line would rescale one already begun.
            if (!data.points.empty() || !pending.empty()) return Fault{n, "an option line after the data"};
            if (optionSeen) continue;  // only the first one counts
            if (const Status read = readOptionLine(line, options, true); !read)
                return Fault{n, read.message()};
            optionSeen = true;
            continue;
        }
        // Has to precede numbersLine, which would take the reference values for data.
        if (referencePending) {
            const Items items = itemsOf(line);
            // One value stands for both ports; two must be equal. A longer line is refused after
            // the loop.
            for (std::size_t i = 0; i < items.count && i < 2; ++i) {
                const std::optional<double> r = numberOf(items.item[i]);
                if (!r || !(*r > 0) || (reference && *reference != *r))
                    return Fault{n, "[Reference] needs one impedance above 0 ohm for both ports"};
                reference = r;
            }
            if (items.count == 0 || items.count > 2)
                return Fault{n, "[Reference] needs one impedance above 0 ohm for both ports"};
            referencePending = false;
            continue;
        }
        if (std::optional<Fault> f = numbersLine(n, line)) return f;
    }
    // The text can end without [End] in the middle of a point, which no keyword has then reported.
    if (!pending.empty()) return Fault{pendingLine, "a point with values missing"};
    if (versionTwo && !portsSeen) return Fault{0, "a version 2.0 file without [Number of Ports]"};
    if (data.points.empty()) return Fault{0, "no data"};
    if (declaredPoints >= 0 && static_cast<std::size_t>(declaredPoints) != data.points.size())
        return Fault{0, "[Number of Frequencies] says " + std::to_string(declaredPoints) + ", the file has " +
                            std::to_string(data.points.size())};
    // A declared 0 agrees with a file that has no noise part, while a missing declaration accepts
    // any number of noise points.
    if (declaredNoise >= 0 && static_cast<std::size_t>(declaredNoise) != data.noise.size())
        return Fault{0, "[Number of Noise Frequencies] says " + std::to_string(declaredNoise) +
                            ", the file has " + std::to_string(data.noise.size())};
    return std::nullopt;
}

}  // namespace

Result<BlockData> readTouchstoneTwoPort(std::string_view text) {
    Reader reader;
    if (const std::optional<Fault> fault = reader.run(text))
        return Status::failureAtLine(fault->line, fault->reason);
    // The Reader ends here, so its points are moved out instead of copied.
    return std::move(reader.data);
}

}  // namespace vdx
