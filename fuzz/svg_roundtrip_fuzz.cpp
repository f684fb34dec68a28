// The SVG writer read back: a random chart scene (grid layers of any numbers and texts, or the
// program's own grids; an overlay of any numbers, or one described from a random engine and marks)
// with random options (layers, background, palette, panel rows and title of any bytes) is written, and
// a small XML reader here checks the text: valid UTF-8, no byte below 0x20 but tab and line ends, tags
// balanced under one root, attributes quoted and not repeated, entities only &amp; &lt; &gt; &quot;
// &apos; or numeric, and every number of a coordinate attribute a plain finite decimal.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "output/svg_export.h"

namespace {

vdx::ChartPoint randomPoint(fuzz::Input& in) {
    return {in.value(), in.value()};
}

std::string randomText(fuzz::Input& in) {
    // Mostly plain digits and letters; the rest any bytes.
    return in.below(4) == 0 ? in.text(12) : std::string(static_cast<std::size_t>(in.below(6)), '7');
}

vdx::SceneArc randomArc(fuzz::Input& in) {
    return {randomPoint(in), in.value(), in.value(), in.value(), in.value()};
}

vdx::SceneLabel randomLabel(fuzz::Input& in) {
    return {randomText(in), in.flag() ? vdx::LabelFont::gridDigits : vdx::LabelFont::text, randomPoint(in),
            in.value(), in.value()};
}

vdx::SceneLayer randomLayer(fuzz::Input& in, int k) {
    vdx::SceneLayer layer;
    layer.layer = static_cast<vdx::ChartLayer>(k);
    layer.colour = in.byte();
    for (int n = in.below(4); n > 0; --n) layer.arcs.push_back(randomArc(in));
    for (int n = in.below(4); n > 0; --n) layer.lines.push_back({randomPoint(in), randomPoint(in)});
    for (int n = in.below(3); n > 0; --n) layer.labels.push_back(randomLabel(in));
    layer.name = randomLabel(in);
    return layer;
}

vdx::ChartOverlay randomOverlay(fuzz::Input& in) {
    vdx::ChartOverlay o;
    if (in.flag()) o.start = randomPoint(in);
    if (in.flag()) o.end = randomPoint(in);
    o.cursor = randomPoint(in);
    for (int n = in.below(4); n > 0; --n) o.marks.push_back(randomPoint(in));
    for (int n = in.below(4); n > 0; --n) {
        vdx::SceneTrajectory t;
        t.element = in.below(12);
        if (in.flag()) t.from = randomPoint(in);
        for (int k = in.below(5); k > 0; --k) t.points.push_back(randomPoint(in));
        o.trajectories.push_back(t);
    }
    if (in.flag()) {
        vdx::SceneConstruction c;
        c.centre = randomPoint(in);
        c.waitingForPoint = in.flag();
        if (in.flag()) c.circle = randomArc(in);
        for (int n = in.below(3); n > 0; --n) c.dots.push_back(randomPoint(in));
        o.construction = c;
    }
    return o;
}

// The overlay the program describes from an engine and marks of random numbers.
vdx::ChartOverlay describedOverlay(fuzz::Input& in) {
    static vdx::EngineCache engine;
    static vdx::Marks marks;
    for (auto& row : engine.arcPointStore) row.fill(0);
    marks.markParity.fill(0);
    for (auto& node : engine.gammaTable) node = {in.value(), in.value(), static_cast<double>(in.below(3))};
    const int rows = in.below(vdx::kElementRows);
    for (int i = 0; i < rows; ++i)
        for (int k = 0; k < 12; ++k)
            engine.arcPointStore[static_cast<std::size_t>(in.below(vdx::kElementRows))]
                                [static_cast<std::size_t>(in.below(vdx::kArcStoreNumbers))] = in.value();
    engine.drawnPointsPerArc = in.value();
    engine.endPointX = in.value();
    engine.endPointY = in.value();
    for (int n = in.below(8); n > 0; --n) {
        const std::size_t bit = static_cast<std::size_t>(in.byte() << 16 | in.byte() << 8 | in.byte()) %
                                (marks.markParity.size() * 64);
        marks.markParity[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    marks.circleState = in.below(3);
    marks.circle = {{in.value(), in.value()}, in.value(), in.below(40)};
    return vdx::describeOverlay(engine, marks, randomPoint(in));
}

// The reader of what was written.

std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // No overlong form, nothing beyond U+10FFFF.
    const auto next = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if ((lead == 0xE0 && next < 0xA0) || (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next >= 0x90))
        return 0;
    return n;
}

// An entity after "&" at s[i]: its length up to and with ";", 0 when it is none XML predefines.
std::size_t entityLength(std::string_view s, std::size_t i) {
    for (const std::string_view e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (s.substr(i, e.size()) == e) return e.size();
    if (s.substr(i, 2) != "&#") return 0;
    std::size_t k = i + 2;
    const bool hex = k < s.size() && s[k] == 'x';
    if (hex) ++k;
    const std::size_t digits = k;
    while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) ||
                            (hex && std::isxdigit(static_cast<unsigned char>(s[k])))))
        ++k;
    return k > digits && k < s.size() && s[k] == ';' ? k + 1 - i : 0;
}

// Character data or an attribute's value: the characters XML allows, "&" only in an entity, no "<".
void checkCharacters(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        FUZZ_CHECK(c >= 0x20 || c == '\t' || c == '\n' || c == '\r');
        FUZZ_CHECK(c != '<');
        if (c == '&') {
            const std::size_t n = entityLength(s, i);
            FUZZ_CHECK(n > 0);
            i += n;
            continue;
        }
        const std::size_t n = utf8Length(s, i);
        FUZZ_CHECK(n > 0);
        if (n == 3) {  // no surrogates, no U+FFFE or U+FFFF
            const auto b1 = static_cast<unsigned char>(s[i + 1]);
            FUZZ_CHECK(!(c == 0xED && b1 >= 0xA0));
            FUZZ_CHECK(!(c == 0xEF && b1 == 0xBF && static_cast<unsigned char>(s[i + 2]) >= 0xBE));
        }
        i += n;
    }
}

// A number as the picture writes them: "-"?digits("."digits)?, finite.
bool plainNumber(std::string_view t) {
    std::size_t i = t.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i == digits) return false;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        if (i == fraction) return false;
    }
    double v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return i == t.size() && ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(v);
}

// The attributes of one number. (A table searched by name cost more than the writer.)
bool singleNumber(std::string_view name) {
    switch (name.size()) {
        case 1:
            return name[0] == 'x' || name[0] == 'y' || name[0] == 'r';
        case 2:
            return name == "x1" || name == "y1" || name == "x2" || name == "y2" || name == "cx" ||
                   name == "cy" || name == "rx" || name == "ry";
        default:
            return name == "width" || name == "height" || name == "font-size" || name == "stroke-width";
    }
}

// The numbers of a coordinate attribute: one, or a list (points, path data) between commas, blanks
// and the path's command letters.
void checkCoordinates(std::string_view name, std::string_view value) {
    if (singleNumber(name)) {
        FUZZ_CHECK(plainNumber(value) || value == "100%");
        return;
    }
    if (name != "points" && name != "d" && name != "viewBox") return;
    FUZZ_CHECK(!value.empty());
    std::size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (c == ' ' || c == ',' || (name == "d" && (c == 'M' || c == 'A' || c == 'L' || c == 'Z'))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < value.size() && value[end] != ' ' && value[end] != ',' &&
               !(name == "d" && std::isalpha(static_cast<unsigned char>(value[end]))))
            ++end;
        FUZZ_CHECK(plainNumber(value.substr(i, end - i)));
        i = end;
    }
}

bool nameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

void checkDocument(std::string_view doc) {
    constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    FUZZ_CHECK(doc.starts_with(kProlog));
    std::size_t i = kProlog.size();
    std::vector<std::string_view> open;
    int roots = 0;
    while (i < doc.size()) {
        const std::size_t lt = doc.find('<', i);
        const std::string_view text = doc.substr(i, std::min(lt, doc.size()) - i);
        checkCharacters(text);
        if (open.empty())
            for (const char c : text) FUZZ_CHECK(c == '\n');  // nothing but line ends outside the root
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        const bool closing = i < doc.size() && doc[i] == '/';
        if (closing) ++i;
        const std::size_t nameAt = i;
        while (i < doc.size() && nameCharacter(doc[i])) ++i;
        const std::string_view name = doc.substr(nameAt, i - nameAt);
        FUZZ_CHECK(!name.empty());
        if (closing) {
            FUZZ_CHECK(!open.empty() && open.back() == name && i < doc.size() && doc[i] == '>');
            open.pop_back();
            ++i;
            continue;
        }
        std::vector<std::string_view> attributes;
        for (;;) {
            FUZZ_CHECK(i < doc.size());
            if (doc[i] == '>' || doc.substr(i, 2) == "/>") break;
            FUZZ_CHECK(doc[i] == ' ');
            ++i;
            const std::size_t attributeAt = i;
            while (i < doc.size() && nameCharacter(doc[i])) ++i;
            const std::string_view attribute = doc.substr(attributeAt, i - attributeAt);
            FUZZ_CHECK(!attribute.empty() &&
                       std::find(attributes.begin(), attributes.end(), attribute) == attributes.end());
            attributes.push_back(attribute);
            FUZZ_CHECK(doc.substr(i, 2) == "=\"");
            i += 2;
            const std::size_t close = doc.find('"', i);
            FUZZ_CHECK(close != std::string_view::npos);
            const std::string_view value = doc.substr(i, close - i);
            checkCharacters(value);
            checkCoordinates(attribute, value);
            i = close + 1;
        }
        if (open.empty()) {
            FUZZ_CHECK(name == "svg" && ++roots == 1);
        }
        if (doc[i] == '>') {
            open.push_back(name);
            ++i;
        } else {
            FUZZ_CHECK(!open.empty());
            i += 2;
        }
    }
    FUZZ_CHECK(open.empty() && roots == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // The program's grids are the same for every design: described once, and shown now and then only,
    // as their thousands of curves would make every input slow.
    static const std::array<vdx::SceneLayer, vdx::kChartLayers> grids = vdx::describeGrids();
    vdx::ChartScene scene;
    vdx::SvgChartOptions options;
    const std::uint8_t gridChoice = in.byte();
    for (int k = 0; k < vdx::kChartLayers; ++k) {
        const auto layer = static_cast<std::size_t>(k);
        options.layers[layer] = in.flag();
        if (options.layers[layer])
            scene.layers[layer] = gridChoice == 0xA5 ? grids[layer] : randomLayer(in, k);
    }
    scene.overlay = in.flag() ? describedOverlay(in) : randomOverlay(in);
    options.background = in.flag() ? vdx::SvgBackground::black : vdx::SvgBackground::white;
    for (auto& colour : options.palette)
        colour = static_cast<std::uint32_t>(in.byte() << 16 | in.byte() << 8 | in.byte());
    for (int n = in.below(5); n > 0; --n) options.panelRows.push_back(in.text(24));
    options.title = in.text(24);
    checkDocument(vdx::chartSvgText(scene, options));
    return 0;
}
