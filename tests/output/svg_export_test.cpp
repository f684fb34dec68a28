// The SVG writer: a document XML reads (checked here by a small parser of the subset the writer uses),
// arcs whose end points and centres follow from the SVG arc formulas worked out here, numbers that are
// always finite, and texts escaped whatever bytes they hold.
#include "output/svg_export.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

namespace vdx {
namespace {

constexpr double kPi = std::numbers::pi;
// The panel tests take 350 screen rows as 480 drawing units, so one row is about 1.3714 units high
// while a column stays 1 unit wide. Expected vertical positions are counted in rows first and
// multiplied by this last.
constexpr double kRowHeight = 480.0 / 350.0;  // a screen row at 4:3
constexpr double kNaN = NAN;
constexpr double kInfinite = HUGE_VAL;

// A node of the parsed tree. It owns its children by value, so a pointer to any node holds only
// while the root it came from is alive and unchanged.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    // The pieces before, between and after the children are joined into this one string, so their
    // places among the children are lost.
    std::string text;  // character data directly inside, entities resolved
    std::vector<Element> children;
};

// A parser of the XML the writer produces: one declaration, elements with double-quoted attributes,
// character data with the five predefined entities. Anything else, an unbalanced tag included, is a
// fault, returned as `fault`.
class XmlReader {
  public:
    // Keeps a reference, not a copy: the string must outlive the reader.
    explicit XmlReader(const std::string& text) : s_(text) {}

    // The helpers report a fault by throwing a std::string, which is caught here and given the
    // position where reading stopped. On success `fault` is left as it was, so the caller passes
    // it in empty.
    Element document(std::string& fault) {
        Element root;
        try {
            expect("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
            skipSpace();
            root = element();
            skipSpace();
            // Without this check, a second root or stray bytes after the closing tag would pass as
            // well formed.
            if (i_ != s_.size()) throw std::string("text after the root element");
        } catch (const std::string& why) {
            fault = why + " at " + std::to_string(i_);
        }
        return root;
    }

  private:
    void expect(const std::string& what) {
        // A text that ends too early also compares unequal, so truncation is a fault here and not
        // a read past the end.
        if (s_.compare(i_, what.size(), what) != 0) throw "expected " + what;
        i_ += what.size();
    }
    // Only blanks and line feeds are skipped; a tab or carriage return between tags or attributes
    // becomes a fault at the next expect() or name().
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n')) ++i_;
    }
    std::string name() {
        const std::size_t from = i_;
        // The cast matters because isalnum is undefined for a negative char, which a byte above
        // 0x7F can be. The colon lets prefixed names such as xml:space through as one name.
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                                  s_[i_] == ':' || s_[i_] == '_'))
            ++i_;
        if (i_ == from) throw std::string("expected a name");
        return s_.substr(from, i_ - from);
    }
    // Character data up to `end`, its entities resolved; a raw < or & is a fault.
    std::string characters(char end) {
        // Stops before `end` without consuming it, and also stops quietly at the end of the text;
        // the caller's next step then finds its delimiter missing and throws.
        std::string out;
        while (i_ < s_.size() && s_[i_] != end) {
            // With `end` equal to '<' the loop has already stopped at that character, so the first
            // test bites only inside attribute values. A line feed is likewise refused in an
            // attribute but accepted in element text.
            if (s_[i_] == '<' || (end == '"' && s_[i_] == '\n')) throw std::string("raw < or line end");
            if (s_[i_] == '&') {
                static const std::map<std::string, char> kEntities = {
                    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
                const std::size_t semicolon = s_.find(';', i_);
                if (semicolon == std::string::npos) throw std::string("unended entity");
                // The name between & and the semicolon: for "&amp;" at position 0 the semicolon is
                // at 4, so 4 - 0 - 1 = 3 characters, "amp", are looked up. Numeric references are
                // not in the table and count as faults.
                const auto found = kEntities.find(s_.substr(i_ + 1, semicolon - i_ - 1));
                if (found == kEntities.end()) throw std::string("unknown entity");
                out += found->second;
                // Reading goes on after the semicolon, so a resolved character is never read
                // again: "&amp;lt;" gives the text "&lt;", not "<".
                i_ = semicolon + 1;
            } else {
                out += s_[i_++];
            }
        }
        return out;
    }
    // Reads one element from its "<" to its end, calling itself for each child. The position is
    // left just after the closing bracket.
    Element element() {
        expect("<");
        Element e;
        e.name = name();
        for (;;) {
            skipSpace();
            // An empty element returns here, with no text and no children, since it has no closing
            // tag to look for.
            if (s_.compare(i_, 2, "/>") == 0) {
                i_ += 2;
                return e;
            }
            if (s_.compare(i_, 1, ">") == 0) break;
            const std::string key = name();
            expect("=\"");
            // emplace refuses a key already present, which is how a repeated attribute, not
            // allowed in XML, is noticed.
            if (!e.attributes.emplace(key, characters('"')).second) throw "attribute " + key + " twice";
            expect("\"");
        }
        ++i_;
        for (;;) {
            // After this the position is at a '<' or at the end of the text. At the end, element()
            // below fails on its expect("<"), so an unclosed element ends in a fault and not in an
            // endless loop.
            e.text += characters('<');
            if (s_.compare(i_, 2, "</") == 0) break;
            e.children.push_back(element());
        }
        i_ += 2;
        // Each call compares the closing name with its own opening name, so wrongly nested tags
        // fail at the innermost one.
        if (name() != e.name) throw "unbalanced </" + e.name + ">";
        expect(">");
        return e;
    }

    const std::string& s_;
    // The next unread character. It never passes s_.size(): compare() would throw
    // std::out_of_range for such a position, and document() catches only strings.
    std::size_t i_ = 0;
};

// Parses and reports a fault together with the whole document. The check is not fatal, so the test
// goes on with whatever root was read.
Element parsed(const std::string& svg) {
    std::string fault;
    Element root = XmlReader(svg).document(fault);
    EXPECT_EQ(fault, "") << svg;
    return root;
}

// Visits a node before its children, so the results are in document order; the starting node
// itself counts if its name matches.
void collect(const Element& e, const std::string& name, std::vector<const Element*>& out) {
    if (e.name == name) out.push_back(&e);
    for (const Element& c : e.children) collect(c, name, out);
}
// The pointers lead into `root`, so callers must keep the tree in a variable and not pass a
// temporary.
std::vector<const Element*> all(const Element& root, const std::string& name) {
    std::vector<const Element*> out;
    collect(root, name, out);
    return out;
}
// Depth first, giving the first match in document order, or null when no node has the id. The
// tests use null to show that a layer was left out.
const Element* withId(const Element& e, const std::string& id) {
    if (const auto found = e.attributes.find("id"); found != e.attributes.end() && found->second == id)
        return &e;
    for (const Element& c : e.children)
        if (const Element* hit = withId(c, id)) return hit;
    return nullptr;
}

// Every number in the text: none may be NaN, infinite or written in another form.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    // The command letters and commas of path data match nothing and so act as separators. Words
    // such as "nan" are passed over too, so they have to be searched for separately.
    static const std::regex kNumber(R"([-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kNumber); it != std::sregex_iterator();
         ++it)
        numbers.push_back(std::stod(it->str()));
    return numbers;
}

// The screen's palette as the program sets it: the display's defaults, layer colours 1, 2, 4, 56.
std::array<std::uint32_t, 16> screenPalette() {
    // Indexed by colour number, each entry as 0xRRGGBB: entry 1 is 0x0000AA, which the document
    // shows as "#0000AA".
    return {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}

// A scene with one of everything, in chart pixels.
ChartScene sampleScene() {
    ChartScene scene;
    for (int k = 0; k < kChartLayers; ++k) {
        SceneLayer& layer = scene.layers[static_cast<std::size_t>(k)];
        layer.layer = static_cast<ChartLayer>(k);
        // Gives colours 1, 2, 4 and 8, a different palette entry for each layer, so a mix-up of
        // layers shows in the stroke colour.
        layer.colour = 1 << k;
        layer.arcs.push_back({{234, 173}, 232, 172, 0, 2 * kPi});
        layer.lines.push_back({{2, 173}, {466, 173}});
        layer.labels.push_back({".5", LabelFont::gridDigits, {151, 167}, 5, 5});
        // One letter of the string per layer. As the label comes before the name, the texts of a
        // layer read ".5" and then its letter.
        layer.name = {std::string(1, "ZYRQ"[k]), LabelFont::text, {398, 17}, 8, 14};
    }
    ChartOverlay& o = scene.overlay;
    o.start = ChartPoint{100, 200};
    o.end = ChartPoint{150, 150};
    o.cursor = {234, 173};
    o.marks = {{10, 20}, {11, 20}};
    o.trajectories.push_back({1, ChartPoint{100, 200}, {{110, 190}, {120, 180}}});
    // Starts at the last point of the first trajectory, so the two share a node: (100, 200), (120,
    // 180) and (150, 150) make three nodes, not four.
    o.trajectories.push_back({2, ChartPoint{120, 180}, {{150, 150}}});
    o.construction = SceneConstruction{{300, 100}, false, SceneArc{{300, 100}, 40, 30, 0, 2 * kPi}, {}};
    return scene;
}

SvgChartOptions allLayers(SvgBackground background) {
    SvgChartOptions options;
    options.layers = {true, true, true, true};
    options.background = background;
    options.palette = screenPalette();
    // The leading blanks are part of the rows; they show whether the writer keeps white space.
    options.panelRows = {"     50.0000 Ohm", "    100.0000 MHz", " R = +5.0000E+01"};
    options.title = "chart of 3.vdx";
    return options;
}

TEST(SvgExport, AWellFormedSvgDocumentWithEveryPart) {
    for (const SvgBackground background : {SvgBackground::white, SvgBackground::black}) {
        const std::string svg = chartSvgText(sampleScene(), allLayers(background));
        const Element root = parsed(svg);
        EXPECT_EQ(root.name, "svg");
        EXPECT_EQ(root.attributes.at("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(root.attributes.at("version"), "1.1");
        EXPECT_EQ(root.attributes.at("viewBox"), "0 0 640 480");
        // Fatal, because the next line indexes the first title.
        ASSERT_EQ(all(root, "title").size(), 1u);
        EXPECT_EQ(all(root, "title")[0]->text, "chart of 3.vdx");
        for (const char* id :
             {"grid-impedance", "grid-admittance", "grid-polar", "grid-constant-q", "arcs", "nodes", "marks",
              "start", "end", "cursor", "construction-circle", "construction-centre", "readout", "frame"})
            EXPECT_NE(withId(root, id), nullptr) << id;
        // Every drawn thing is clipped to the chart viewport but the frame and the panel.
        ASSERT_EQ(all(root, "clipPath").size(), 1u);
        // The layer groups each hold the whole circle and the line; the labels the digits and the name.
        EXPECT_EQ(all(*withId(root, "grid-polar"), "path").size(), 1u);
        EXPECT_EQ(all(*withId(root, "grid-polar"), "line").size(), 1u);
        std::vector<std::string> texts;
        for (const Element* t : all(root, "text")) texts.push_back(t->text);
        // Pins the order as well as the content: label and name layer by layer, then the panel
        // rows.
        EXPECT_EQ(texts,
                  (std::vector<std::string>{".5", "Z", ".5", "Y", ".5", "R", ".5", "Q", "     50.0000 Ohm",
                                            "    100.0000 MHz", " R = +5.0000E+01"}));
        // Panel rows keep their leading blanks.
        EXPECT_EQ(all(*withId(root, "readout"), "text")[0]->attributes.at("xml:space"), "preserve");
        // The nodes: each arc's input and the last arc's output.
        EXPECT_EQ(all(*withId(root, "nodes"), "circle").size(), 3u);
        EXPECT_EQ(all(*withId(root, "marks"), "rect").size(), 2u);
        // The end marker is made of four rectangles.
        EXPECT_EQ(all(*withId(root, "end"), "rect").size(), 4u);
    }
}

TEST(SvgExport, OnlyTheLayersShown) {
    SvgChartOptions options = allLayers(SvgBackground::white);
    // The flags follow the layer order impedance, admittance, polar, constant Q. Two are shown and
    // two hidden, alternating, so a shift by one place would fail.
    options.layers = {false, true, false, true};
    const Element root = parsed(chartSvgText(sampleScene(), options));
    EXPECT_EQ(withId(root, "grid-impedance"), nullptr);
    EXPECT_NE(withId(root, "grid-admittance"), nullptr);
    EXPECT_EQ(withId(root, "grid-polar"), nullptr);
    EXPECT_NE(withId(root, "grid-constant-q"), nullptr);
}

// The centre of an SVG elliptical arc from its end points, radii and flags (no rotation), by the
// conversion of the SVG 1.1 implementation notes (F.6.5).
struct Centre {
    double x, y;
};
// The end points must differ and the radii be nonzero, or the divisions fail. From (1, 0) to (0,
// 1) with radii 1 and the small arc, num and den are both 0.5, so the root is 1 in size: sweep set
// gives the centre (0, 0), sweep clear gives (1, 1).
Centre arcCentre(double x1, double y1, double rx, double ry, bool large, bool sweep, double x2, double y2) {
    const double xp = (x1 - x2) / 2, yp = (y1 - y2) / 2;
    const double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
    const double den = rx * rx * yp * yp + ry * ry * xp * xp;
    // For a half turn the numerator is zero in theory, and rounding can push it just below; the
    // clamp keeps the square root from giving NaN.
    const double root = std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1);
    const double cxp = root * rx * yp / ry, cyp = -root * ry * xp / rx;
    return {cxp + (x1 + x2) / 2, cyp + (y1 + y2) / 2};
}

TEST(SvgExport, ArcsAreEllipticalArcsOnTheirEllipseTurningAsTheSceneSays) {
    struct Case {
        const char* what;
        SceneArc arc;
        int pieces;
    };
    // The expected pieces are the angle divided by a quarter turn, rounded up: from -2.5 to 1.0 is
    // 3.5 rad, 3.5 / 1.571 = 2.23, hence 3. The whole rim must be split because SVG draws nothing
    // for an arc whose end points coincide.
    const Case cases[] = {
        {"a quarter of a resistance circle", {{350, 173}, 116, 86, 0.3, 0.3 + kPi / 2}, 1},
        {"past half a turn, below the axis", {{234, 300}, 50, 36.45, -2.5, 1.0}, 3},
        {"the whole rim", {{234, 173}, 232, 172, 0, 2 * kPi}, 4},
        {"a Q arc", {{233, 120}, 300, 218.7, 2.0, 2.9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartScene scene;
        scene.layers[0].arcs = {c.arc};
        const Element root = parsed(chartSvgText(scene, SvgChartOptions{}));
        const auto paths = all(*withId(root, "grid-impedance"), "path");
        ASSERT_EQ(paths.size(), 1u);
        const std::string d = paths[0]->attributes.at("d");
        ASSERT_EQ(d[0], 'M');
        // M x,y then pieces of A rx ry rotation large sweep x,y.
        const std::vector<double> n = numbersIn(d);
        // Two numbers for the start and seven for each piece, so 9 for one piece and 30 for four.
        // Fatal, since the indexing below relies on it.
        ASSERT_EQ(n.size(), 2u + 7u * static_cast<std::size_t>(c.pieces)) << d;
        // One for the offset from chart pixel to screen pixel and a half to reach the pixel's
        // centre. In y the sine is subtracted because scene angles turn upwards while rows count
        // downwards.
        const auto screenX = [&](double t) { return c.arc.centre.x + c.arc.radiusX * std::cos(t) + 1.5; };
        const auto screenY = [&](double t) {
            return (c.arc.centre.y - c.arc.radiusY * std::sin(t) + 1.5) * kRowHeight;
        };
        EXPECT_NEAR(n[0], screenX(c.arc.startAngle), 1e-3);
        EXPECT_NEAR(n[1], screenY(c.arc.startAngle), 1e-3);
        // An arc command holds only its end point, so the start of each piece is carried over from
        // the piece before.
        double x = n[0], y = n[1];
        for (int k = 0; k < c.pieces; ++k) {
            const double* a = &n[2 + 7 * static_cast<std::size_t>(k)];
            EXPECT_NEAR(a[0], c.arc.radiusX, 1e-3);
            EXPECT_NEAR(a[1], c.arc.radiusY * kRowHeight, 1e-3);
            EXPECT_EQ(a[2], 0);
            // The flags give the centre the scene's arc turns about (the wrong sweep would mirror it).
            const Centre centre = arcCentre(x, y, a[0], a[1], a[3] != 0, a[4] != 0, a[5], a[6]);
            // Looser than the other tolerances, as the centre is worked out from several written
            // numbers whose errors add up.
            EXPECT_NEAR(centre.x, c.arc.centre.x + 1.5, 0.01);
            EXPECT_NEAR(centre.y, (c.arc.centre.y + 1.5) * kRowHeight, 0.01);
            x = a[5], y = a[6];
        }
        EXPECT_NEAR(x, screenX(c.arc.endAngle), 1e-3);
        EXPECT_NEAR(y, screenY(c.arc.endAngle), 1e-3);
        // The first piece ends where the angle has grown by its share, on the ellipse.
        const double t = c.arc.startAngle + (c.arc.endAngle - c.arc.startAngle) / c.pieces;
        // Indices 7 and 8 are the end point of the first piece: 2 for the start, then 5 numbers
        // for radii, rotation and flags.
        EXPECT_NEAR(n[7], screenX(t), 1e-3);
        EXPECT_NEAR(n[8], screenY(t), 1e-3);
    }
}

TEST(SvgExport, PointsAndPixelsWhereTheScreenHasThem) {
    ChartScene scene;
    scene.overlay.trajectories.push_back({1, ChartPoint{100, 200}, {{110.25, 190.5}, {120, 180}}});
    scene.overlay.marks = {{10, 20}};
    scene.overlay.start = ChartPoint{49.6, 60.4};  // the raster rounds it to pixel (50, 60)
    const Element root = parsed(chartSvgText(scene, SvgChartOptions{}));
    const auto polylines = all(*withId(root, "arcs"), "polyline");
    ASSERT_EQ(polylines.size(), 1u);
    const std::vector<double> points = numbersIn(polylines[0]->attributes.at("points"));
    // The trajectory's starting point comes first, then its own points: 110.25 + 1.5 = 111.75 and
    // 190.5 + 1.5 = 192 rows. Fractions stay, unlike in the start box below.
    const std::vector<double> expected = {100 + 1.5, 201.5 * kRowHeight, 111.75, 192 * kRowHeight,
                                          121.5,     181.5 * kRowHeight};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], expected[i], 1e-3) << i;
    // A pixel is the screen pixel: chart pixel (10, 20) is screen pixel (11, 21).
    const Element& mark = *all(*withId(root, "marks"), "rect")[0];
    // Compared as a string, so a whole number must be written without decimals.
    EXPECT_EQ(mark.attributes.at("x"), "11");
    EXPECT_NEAR(std::stod(mark.attributes.at("y")), 21 * kRowHeight, 1e-3);
    EXPECT_EQ(mark.attributes.at("width"), "1");
    EXPECT_NEAR(std::stod(mark.attributes.at("height")), kRowHeight, 1e-3);
    // The start box runs through the centres of the pixels about (50, 60).
    const Element& box = *all(*withId(root, "start"), "rect")[0];
    // Chart pixel 50 is screen pixel 51 with its centre at 51.5; the box reaches one pixel to each
    // side, from 50.5 to 52.5. Without rounding 49.6 to 50 first, it would start at 50.1.
    EXPECT_EQ(box.attributes.at("x"), "50.5");
    EXPECT_NEAR(std::stod(box.attributes.at("y")), 60.5 * kRowHeight, 1e-3);
    EXPECT_EQ(box.attributes.at("width"), "2");
}

TEST(SvgExport, ScreenColoursAndTheBackground) {
    const ChartScene scene = sampleScene();
    struct Case {
        SvgBackground background;
        const char* fill;
        const char* arcs;  // colour 15, the inverted pixels
    };
    // Only the fill and the colour 15 parts differ between the two cases; the palette colours
    // checked below must be the same on both backgrounds.
    for (const Case& c : {Case{SvgBackground::white, "#FFFFFF", "#000000"},
                          Case{SvgBackground::black, "#000000", "#FFFFFF"}}) {
        SvgChartOptions options = allLayers(c.background);
        // Entry 8 is the constant Q layer's colour, 1 << 3, so the changed value must turn up in
        // that group and nowhere else among those checked.
        options.palette[8] = 0x00AAAA;  // a configured layer colour as the palette register holds it
        const Element root = parsed(chartSvgText(scene, options));
        // Found by position, as the third child of the root: an element added before it in the
        // document moves this index.
        EXPECT_EQ(root.children[2].attributes.at("fill"), c.fill);  // the background rect
        EXPECT_EQ(withId(root, "arcs")->attributes.at("stroke"), c.arcs);
        EXPECT_EQ(withId(root, "readout")->attributes.at("fill"), c.arcs);
        EXPECT_EQ(withId(root, "grid-impedance")->attributes.at("stroke"), "#0000AA");
        EXPECT_EQ(withId(root, "grid-constant-q")->attributes.at("stroke"), "#00AAAA");
        EXPECT_EQ(withId(root, "start")->attributes.at("stroke"), "#FF5555");
        EXPECT_EQ(withId(root, "marks")->attributes.at("fill"), "#55FF55");
        EXPECT_EQ(withId(root, "construction-circle")->attributes.at("stroke"), "#00AA00");
    }
}

// Bad items are added to a good scene, and the counts must stay those of the good items alone.
TEST(SvgExport, NumbersThatAreNotFiniteOrFarOffLeaveTheirItemOut) {
    ChartScene scene = sampleScene();
    SceneLayer& z = scene.layers[0];
    z.arcs.push_back({{kNaN, 173}, 10, 10, 0, 1});
    z.arcs.push_back({{234, 173}, kInfinite, 10, 0, 1});
    z.arcs.push_back({{234, 173}, 10, 10, 0, kNaN});
    z.arcs.push_back({{234, 173}, 10, 10, 1, 1});  // no length
    // Finite, but far outside the 1e7 bound checked at the end, so being finite is not enough to
    // be drawn.
    z.arcs.push_back({{234, 173}, 1e300, 1e300, 0, 1});
    z.lines.push_back({{0, kNaN}, {1, 1}});
    z.labels.push_back({"9", LabelFont::gridDigits, {kInfinite, 0}, 3, 5});
    scene.overlay.trajectories[0].points.push_back({kNaN, 3});
    // Also finite and beyond 1e7. It and the NaN point before it drop out singly, and the rest of
    // the polyline stays.
    scene.overlay.trajectories[0].points.push_back({2e7, 3});
    scene.overlay.trajectories.push_back({3, std::nullopt, {{kNaN, kNaN}, {5, 5}}});  // one point: no line
    scene.overlay.marks.push_back({kNaN, 1});
    scene.overlay.cursor = {kInfinite, 0};
    scene.overlay.construction->circle->radiusX = kNaN;
    const std::string svg = chartSvgText(scene, allLayers(SvgBackground::white));
    const Element root = parsed(svg);
    EXPECT_EQ(all(*withId(root, "grid-impedance"), "path").size(), 1u);
    EXPECT_EQ(all(*withId(root, "grid-impedance"), "line").size(), 1u);
    EXPECT_EQ(all(*withId(root, "arcs"), "polyline").size(), 2u);
    // Three good points, the start and two more, make six numbers.
    EXPECT_EQ(numbersIn(all(*withId(root, "arcs"), "polyline")[0]->attributes.at("points")).size(), 6u);
    EXPECT_EQ(all(*withId(root, "marks"), "rect").size(), 2u);
    // The cursor's group is still there, but empty.
    EXPECT_EQ(all(*withId(root, "cursor"), "rect").size(), 0u);
    EXPECT_EQ(all(*withId(root, "construction-circle"), "path").size(), 0u);
    // Four layers with a label and a name each, plus three panel rows: 4 * 2 + 3 = 11.
    EXPECT_EQ(all(root, "text").size(), 11u);
    // numbersIn() finds digits only and would pass over these words, so they are searched for in
    // the raw text.
    for (const char* word : {"nan", "NaN", "inf"}) EXPECT_EQ(svg.find(word), std::string::npos) << word;
    for (const double v : numbersIn(svg)) EXPECT_LT(std::abs(v), 1e7);
}

TEST(SvgExport, TextsAreEscapedWhateverBytesTheyHold) {
    struct Case {
        const char* what;
        // Held as std::string because one case contains a NUL, which a plain character pointer
        // would take as the end; that case gives its length, 3, explicitly.
        std::string text, escaped;
    };
    // The number of U+FFFD follows how far the bytes could still be a valid sequence. E2 82 is a
    // good beginning and is replaced once. C0 can never lead, ED allows only 80 to 9F next and F4
    // only 80 to 8F, so in those cases each byte is replaced by itself.
    const Case cases[] = {
        {"markup", "<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
        {"UTF-8 kept", "|z|= Ω ░ 😀", "|z|= Ω ░ 😀"},
        {"tab and line ends kept", "a\tb\nc\r", "a\tb\nc\r"},
        {"control characters", "a\x01\x1B[0m\x7F", "a\uFFFD\uFFFD[0m\x7F"},
        {"a NUL", std::string("a\0b", 3), "a\uFFFDb"},
        {"a lone continuation byte and a cut sequence", "\x80x\xC3", "\uFFFDx\uFFFD"},
        {"a lead byte without its continuation", "\xC3(", "\uFFFD("},
        {"a cut sequence, once", "\xE2\x82", "\uFFFD"},
        {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"the non-characters XML refuses", "\xEF\xBF\xBE\xEF\xBF\xBF", "\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(xmlEscaped(c.text), c.escaped) << c.what;

    // In the document: a title and panel rows that try to end their element stay text.
    SvgChartOptions options;
    options.title = "</title><script>x</script>\xFF";
    // Already looks escaped, so its & must be escaped again: the parser resolves one level, and
    // the row has to come back with "&amp;" intact.
    options.panelRows = {"]]></text>&amp;"};
    const Element root = parsed(chartSvgText(ChartScene{}, options));
    EXPECT_EQ(all(root, "title")[0]->text, "</title><script>x</script>\uFFFD");
    // The title's text alone could match by chance of parsing; this shows that no element came out
    // of it.
    EXPECT_EQ(all(root, "script").size(), 0u);
    EXPECT_EQ(all(*withId(root, "readout"), "text")[0]->text, "]]></text>&amp;");
}

}  // namespace
}  // namespace vdx
