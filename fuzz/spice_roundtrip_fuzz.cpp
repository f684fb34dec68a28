// The SPICE netlist writer read back: a random design (every kind, lossy parts, every start mode, any
// design and file names) over a random band is written as --export-spice writes it, and a small reader
// here takes its lines back. Every line is printable ASCII; outside the comments and the control block
// each is a part (a unique name, nodes that are plain words, finite numbers where numbers go) or one of
// the netlist's dot lines; the ladder's subcircuit opens once, closes once, and uses its ports and its
// own nodes only; a source a part refers to is one of the subcircuit's. A design with a measured block
// is refused, naming the first, and one that needs a number no netlist holds is refused, naming whose.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "output/band_export.h"
#include "output/spice_netlist.h"
#include "random_design.h"

namespace {

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

bool finiteNumber(std::string_view text) {
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(v);
}

bool plainWord(std::string_view w) {
    if (w.empty()) return false;
    for (const char c : w)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '+' || c == '-'))
            return false;
    return true;
}

bool innerNode(std::string_view n) {
    if (n.size() < 2 || n[0] != 'n') return false;
    for (const char c : n.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}
// A node of the ladder: its ports, ground, or one of its own "n<k>".
bool ladderNode(std::string_view n) {
    return n == "p1" || n == "p2" || n == "0" || innerNode(n);
}
// A node of the start: the ladder's load end, ground, or one between its R and its L or C.
bool startNode(std::string_view n) {
    return n == "load" || n == "0" || innerNode(n);
}

// How many node fields a part of that letter has before its value fields.
std::size_t nodesOf(char letter) {
    switch (letter) {
        case 'T':
        case 'E':
            return 4;
        default:
            return 2;
    }
}

// One part line with nodes that node() takes; sources are the names of the V parts seen, controlled
// those that F parts sense.
void checkPart(const std::vector<std::string_view>& f, bool (*node)(std::string_view),
               std::set<std::string>& names, std::set<std::string>& sources,
               std::vector<std::string>& controlled) {
    FUZZ_CHECK(!f.empty() && f[0].size() >= 2);
    const char letter = f[0][0];
    FUZZ_CHECK(std::string_view("RLCTEFV").find(letter) != std::string_view::npos);
    for (const char c : f[0].substr(1)) FUZZ_CHECK(c >= '0' && c <= '9');
    FUZZ_CHECK(names.insert(std::string(f[0])).second);
    const std::size_t nodes = nodesOf(letter);
    FUZZ_CHECK(f.size() >= nodes + 2);
    for (std::size_t i = 1; i <= nodes; ++i) FUZZ_CHECK(node(f[i]));
    FUZZ_CHECK(f[1] != f[2] || letter == 'T');  // a part between one node and itself does nothing
    switch (letter) {
        case 'T':  // Z0=... TD=...
            FUZZ_CHECK(f.size() == 7 && f[5].starts_with("Z0=") && f[6].starts_with("TD="));
            FUZZ_CHECK(finiteNumber(f[5].substr(3)) && finiteNumber(f[6].substr(3)));
            break;
        case 'F':  // the sensing source, then the gain
            FUZZ_CHECK(f.size() == 5 && finiteNumber(f[4]));
            controlled.emplace_back(f[3]);
            break;
        case 'V':
            FUZZ_CHECK(f.size() == 4 && f[3] == "0");
            sources.insert(std::string(f[0]));
            break;
        default:
            FUZZ_CHECK(f.size() == nodes + 2 && finiteNumber(f.back()));
    }
}

void checkNetlist(std::string_view text, std::size_t points) {
    enum class Part { head, ladder, after, control, end } part = Part::head;
    std::set<std::string> names, sources;
    std::vector<std::string> controlled;
    bool analysis = false, write = false;
    FUZZ_CHECK(!text.empty() && text.back() == '\n');
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        FUZZ_CHECK(!line.empty() && part != Part::end);
        for (const char c : line) FUZZ_CHECK(c >= 0x20 && c <= 0x7e);
        if (line[0] == '*') continue;
        const std::vector<std::string_view> f = fieldsOf(line);
        for (const std::string_view field : f) FUZZ_CHECK(!field.empty());  // no doubled or trailing blank
        switch (part) {
            case Part::head:
                FUZZ_CHECK(line == ".subckt ladder p1 p2");
                part = Part::ladder;
                break;
            case Part::ladder:
                if (line == ".ends ladder") {
                    for (const std::string& c : controlled) FUZZ_CHECK(sources.count(c) == 1);
                    part = Part::after;
                } else {
                    checkPart(f, ladderNode, names, sources, controlled);
                }
                break;
            case Part::after:
                if (line == ".control") {
                    part = Part::control;
                } else if (line.starts_with(".ac lin ")) {
                    FUZZ_CHECK(f.size() == 5 && f[2] == std::to_string(points) && finiteNumber(f[3]) &&
                               finiteNumber(f[4]) && !analysis);
                    analysis = true;
                } else if (line != "X1 port load ladder" && line != "I1 0 port DC 0 AC 1") {
                    // The start, from the ladder's load end to ground.
                    FUZZ_CHECK(std::string_view("RLCV").find(line[0]) != std::string_view::npos);
                    checkPart(f, startNode, names, sources, controlled);
                }
                break;
            case Part::control:
                if (line == ".endc") {
                    part = Part::end;
                    FUZZ_CHECK(write);
                    FUZZ_CHECK(text == ".end\n");
                    text = {};
                } else if (f[0] == "wrdata") {
                    FUZZ_CHECK(f.size() == 3 && plainWord(f[1]) && f[2] == "v(port)");
                    write = true;
                } else if (f[0] == "ac") {
                    FUZZ_CHECK(f.size() == 5 && f[1] == "lin" && f[2] == "1" && finiteNumber(f[3]) &&
                               f[3] == f[4]);
                    FUZZ_CHECK(points == 2);
                } else {
                    FUZZ_CHECK(line == "set numdgt=17" || line == "run" || line == "set appendwrite" ||
                               line == "quit 0");
                }
                break;
            case Part::end:
                break;
        }
    }
    FUZZ_CHECK(part == Part::end);
    FUZZ_CHECK(analysis == (points != 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    in.finiteOnly = true;
    // The start table makes a design large: made once, its rows written over.
    static vdx::Design design;
    vdx::Settings settings;
    fuzz::randomSettings(in, settings);
    fuzz::randomLadder(in, design, true);
    const vdx::Gamma stored = fuzz::randomStart(in, design);
    vdx::ExportRequest request;
    request.fromMhz = in.positive();
    request.toMhz = *request.fromMhz + (in.flag() ? in.positive() : 0.0);
    request.points = in.below(40) + 1;
    const vdx::SpiceNames names{in.text(24), vdx::spiceDataFileName(in.text(24))};
    const vdx::Result<std::vector<double>> band =
        vdx::requestedBand(request, settings.workingFrequency, "d.vdx");
    if (!band) return 0;

    int firstBlock = 0;
    for (int i = design.elementCount; i >= 1; --i)
        if (design.elementTable[static_cast<std::size_t>(i)].kind == vdx::kKindBlock) firstBlock = i;
    const std::optional<std::string> refused = vdx::spiceRefusal(design);
    FUZZ_CHECK(refused.has_value() == (firstBlock != 0));
    if (refused) {
        FUZZ_CHECK(*refused == "element " + std::to_string(firstBlock) +
                                   " is a measured block, which a netlist cannot hold");
        return 0;
    }
    const vdx::Result<std::string> text = vdx::spiceNetlistText(design, settings, stored, *band, names);
    if (!text) {
        // What the refused number belongs to.
        const std::string& m = text.message();
        constexpr std::string_view kWhy = " has a netlist value that is not finite";
        FUZZ_CHECK(m.ends_with(kWhy));
        const std::string_view owner = std::string_view(m).substr(0, m.size() - kWhy.size());
        bool element = false;
        for (int i = 1; i <= design.elementCount; ++i)
            element = element || owner == "element " + std::to_string(i);
        FUZZ_CHECK(element || owner == "the start" || owner == "the band");
        return 0;
    }
    checkNetlist(*text, band->size());
    return 0;
}
