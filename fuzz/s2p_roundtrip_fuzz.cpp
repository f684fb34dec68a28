// The two-port Touchstone writer read back: a random ladder (every kind, lossy parts, blocks, any Z0)
// over a random band is written as --export-s2p writes it, then read by the program's own two-port
// reader. A ladder with finite S-parameters at every frequency is written, and the file gives the same
// rows: the frequencies and S-parameters as written, 17 digits parsing back to the very doubles. One
// without them is refused, naming the frequency.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/touchstone_two_port.h"
#include "fuzz_check.h"
#include "output/network_export.h"
#include "random_design.h"
#include "rf/scattering.h"

namespace {

bool finite(std::complex<double> c) {
    return std::isfinite(c.real()) && std::isfinite(c.imag());
}
bool finite(const vdx::SParameters& s) {
    return finite(s.s11) && finite(s.s21) && finite(s.s12) && finite(s.s22);
}
bool same(std::complex<double> a, std::complex<double> b) {
    return a.real() == b.real() && a.imag() == b.imag();
}
bool same(const vdx::SParameters& a, const vdx::SParameters& b) {
    return same(a.s11, b.s11) && same(a.s21, b.s21) && same(a.s12, b.s12) && same(a.s22, b.s22);
}

// The numbers of one data line, as the text has them; none when a field is no number.
std::vector<double> numbersOf(std::string_view line) {
    std::vector<double> v;
    while (!line.empty()) {
        const std::size_t end = std::min(line.find(' '), line.size());
        double x = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + end, x);
        if (end == 0 || ec != std::errc() || ptr != line.data() + end) return {};
        v.push_back(x);
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // The start table makes a design large; only its ladder is used here.
    static vdx::Design design;
    vdx::Settings settings;
    fuzz::randomSettings(in, settings);
    fuzz::randomLadder(in, design, true);
    vdx::ExportRequest request;
    request.fromMhz = in.positive();
    request.toMhz = *request.fromMhz + (in.flag() ? in.positive() : 0.0);
    request.points = in.below(40) + 1;
    const vdx::ExportHeading heading{in.text(24), ""};
    const vdx::Result<std::vector<double>> band =
        vdx::requestedBand(request, settings.workingFrequency, "d.vdx");
    if (!band) {
        FUZZ_CHECK(!band.message().empty());
        return 0;
    }
    const std::vector<double>& freqs = *band;

    // The ladder's own S-parameters, which the file must hold.
    const double z0 = settings.referenceImpedance;
    std::vector<vdx::SParameters> s;
    bool allFinite = true;
    for (const double f : freqs) {
        const vdx::ElementContext ctx{z0, f, settings.lightSpeed};
        s.push_back(vdx::scatteringParameters(
            vdx::ladderChainMatrix(std::span(design.elementTable).subspan(1, design.elementCount), ctx), z0));
        allFinite = allFinite && finite(s.back());
    }

    const vdx::Result<std::string> text = vdx::twoPortFileText(design, settings, freqs, heading, "d.vdx");
    FUZZ_CHECK(text.ok() == allFinite);
    if (!text) {
        FUZZ_CHECK(text.message().find("d.vdx: the network has no finite S-parameters at ") == 0);
        return 0;
    }

    // The text itself: comment lines, the option line, then one line of nine numbers a frequency.
    std::string_view rest = *text;
    std::size_t row = 0;
    bool optionSeen = false;
    while (!rest.empty()) {
        const std::size_t eol = rest.find('\n');
        FUZZ_CHECK(eol != std::string_view::npos);
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 1);
        for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
        if (!optionSeen && line.starts_with("! ")) continue;
        if (!optionSeen) {
            FUZZ_CHECK(line.starts_with("# MHz S RI R "));
            const std::vector<double> r = numbersOf(line.substr(13));
            FUZZ_CHECK(r.size() == 1 && r[0] == z0);
            optionSeen = true;
            continue;
        }
        const std::vector<double> v = numbersOf(line);
        FUZZ_CHECK(v.size() == 9 && row < freqs.size());
        FUZZ_CHECK(v[0] == freqs[row]);
        FUZZ_CHECK(same({{v[1], v[2]}, {v[3], v[4]}, {v[5], v[6]}, {v[7], v[8]}}, s[row]));
        ++row;
    }
    FUZZ_CHECK(optionSeen && row == freqs.size());

    // And the program's reader takes it back whole.
    const vdx::Result<vdx::BlockData> read = vdx::readTouchstoneTwoPort(*text);
    if (!read) std::fprintf(stderr, "refused: %s\n", read.message().c_str());
    FUZZ_CHECK(read.ok());
    FUZZ_CHECK(read->referenceOhm == z0 && read->points.size() == freqs.size() && read->noise.empty());
    for (std::size_t i = 0; i < freqs.size(); ++i)
        FUZZ_CHECK(read->points[i].freqMhz == freqs[i] && same(read->points[i].s, s[i]));
    return 0;
}
