#include "output/svg_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "platform/cp437.h"
#include "view/chart_mapping.h"

namespace vdx {
namespace {

// Far beyond any picture: an item reaching this far is left out rather than written as a number
// no renderer takes.
constexpr double kFarOff = 1e6;
constexpr double kQuarterTurn = std::numbers::pi / 2;

// A sans-serif face's digits are about 0.72 em tall; the 3 x 5 digits are matched by height.
constexpr double kDigitEm = 1 / 0.72;
// The 8 x 14 text cells: a monospaced or sans-serif letter of 13 units is about 7.8 units wide, within
// the cell's 8, and stands on the cell's baseline, 11 rows below its top.
constexpr double kTextFontSize = 13;
constexpr double kCellBaseline = 11;
constexpr double kNodeRadius = 1.5;
constexpr const char* kClipId = "chart-viewport";

const char* const kLayerIds[kChartLayers] = {"grid-impedance", "grid-admittance", "grid-polar",
                                             "grid-constant-q"};

bool drawable(double v) {
    return std::isfinite(v) && std::abs(v) <= kFarOff;
}
bool drawable(ChartPoint p) {
    return drawable(p.x) && drawable(p.y);
}

// Picture units of a chart position: chart pixel (0, 0) is screen pixel (1, 1), its centre half a
// pixel in; rows are kSvgRowHeight units tall.
double unitsX(double chartX) {
    return chartX + kChartLeft + 0.5;
}
double unitsY(double chartY) {
    return (chartY + kChartTop + 0.5) * kSvgRowHeight;
}

// At most three decimals, no trailing zeros, never "-0": a thousandth of a pixel is below what any
// renderer shows. to_chars ignores the locale.
void appendNumber(std::string& out, double value) {
    value = std::round(value * 1000) / 1000;
    if (value == 0) value = 0;  // -0
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    out += text;
}

std::string number(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

void appendPoint(std::string& out, double x, double y) {
    appendNumber(out, x);
    out += ',';
    appendNumber(out, y);
}

std::string attribute(std::string_view name, double value) {
    return std::string(" ") + std::string(name) + "=\"" + number(value) + "\"";
}

std::string hexColour(std::uint32_t rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(rgb >> shift) & 15];
    return text;
}

// Surrogates never decode; the rest of the characters XML 1.0 refuses.
bool allowedInXml(long c) {
    if (c < 0) return false;
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// The picture being written, with the colours of its background.
class SvgWriter {
  public:
    explicit SvgWriter(const SvgChartOptions& options) : options_(options) {
        background_ = options.background == SvgBackground::white ? 0xFFFFFFu : 0x000000u;
    }

    std::string colour(int index) const {
        const std::uint32_t rgb = options_.palette[static_cast<std::size_t>(index & 15)] & 0xFFFFFFu;
        return hexColour(rgb == background_ ? (background_ ^ 0xFFFFFFu) : rgb);
    }

    void document(const ChartScene& scene) {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"" + attribute("width", kSvgWidth) +
                attribute("height", kSvgHeight) + " viewBox=\"0 0 " + number(kSvgWidth) + " " +
                number(kSvgHeight) + "\">\n";
        out_ += "<title>" + xmlEscaped(options_.title) + "</title>\n";
        out_ += "<defs><clipPath id=\"" + std::string(kClipId) + "\"><rect" + attribute("x", kChartLeft) +
                attribute("y", kChartTop * kSvgRowHeight) + attribute("width", kChartRight - kChartLeft + 1) +
                attribute("height", (kChartBottom - kChartTop + 1) * kSvgRowHeight) +
                "/></clipPath></defs>\n";
        out_ += "<rect width=\"100%\" height=\"100%\" fill=\"" + hexColour(background_) + "\"/>\n";
        frame();
        out_ += "<g clip-path=\"url(#" + std::string(kClipId) + ")\">\n";
        for (std::size_t k = 0; k < scene.layers.size(); ++k)
            if (options_.layers[k]) grid(scene.layers[k], kLayerIds[k]);
        overlay(scene.overlay);
        out_ += "</g>\n";
        panel();
        out_ += "</svg>\n";
    }

    std::string take() { return std::move(out_); }

  private:
    // The frame box about the chart, on its pixel centres.
    void frame() {
        out_ += "<rect id=\"frame\" fill=\"none\" stroke-width=\"1\" stroke=\"" + colour(kFrameColour) +
                "\"" + attribute("x", 0.5) + attribute("y", 0.5 * kSvgRowHeight) +
                attribute("width", kFrameRight) + attribute("height", kFrameBottom * kSvgRowHeight) + "/>\n";
    }

    // The arc as elliptical-arc commands of at most a quarter turn each: below half a turn the
    // end points fix each piece on its ellipse, with the large-arc flag 0. A growing angle turns
    // anticlockwise on the screen, which is sweep flag 0 with y downwards.
    static bool appendArc(std::string& d, const SceneArc& a) {
        if (!drawable(a.centre) || !drawable(a.radiusX) || !drawable(a.radiusY) || !(a.radiusX > 0) ||
            !(a.radiusY > 0) || !std::isfinite(a.startAngle) || !std::isfinite(a.endAngle))
            return false;
        const double span = std::min(a.endAngle - a.startAngle, 4 * kQuarterTurn);
        if (!(span > 0)) return false;
        const int pieces = std::clamp(static_cast<int>(std::ceil(span / kQuarterTurn - 1e-9)), 1, 4);
        const auto at = [&](double t) { return pointOn(a, t); };
        const ChartPoint first = at(a.startAngle);
        d += 'M';
        appendPoint(d, unitsX(first.x), unitsY(first.y));
        for (int k = 1; k <= pieces; ++k) {
            const ChartPoint p = at(a.startAngle + span * k / pieces);
            d += 'A';
            appendNumber(d, a.radiusX);
            d += ' ';
            appendNumber(d, a.radiusY * kSvgRowHeight);
            d += " 0 0 0 ";
            appendPoint(d, unitsX(p.x), unitsY(p.y));
        }
        return true;
    }

    void path(const std::string& d) {
        if (!d.empty()) out_ += "<path d=\"" + d + "\"/>\n";
    }

    void grid(const SceneLayer& layer, const char* id) {
        const std::string stroke = colour(layer.colour);
        out_ +=
            "<g id=\"" + std::string(id) + "\" fill=\"none\" stroke-width=\"1\" stroke=\"" + stroke + "\">\n";
        for (const SceneArc& a : layer.arcs) {
            std::string d;
            if (appendArc(d, a)) path(d);
        }
        for (const SceneLine& l : layer.lines) {
            if (!drawable(l.from) || !drawable(l.to)) continue;
            out_ += "<line" + attribute("x1", unitsX(l.from.x)) + attribute("y1", unitsY(l.from.y)) +
                    attribute("x2", unitsX(l.to.x)) + attribute("y2", unitsY(l.to.y)) + "/>\n";
        }
        out_ += "</g>\n<g font-family=\"sans-serif\" stroke=\"none\" fill=\"" + stroke + "\">\n";
        for (const SceneLabel& label : layer.labels) text(label);
        text(layer.name);
        out_ += "</g>\n";
    }

    // A label in its box: the digits centred and as tall as the box, a text-font label from the
    // left of its cells on their baseline.
    void text(const SceneLabel& label) {
        if (label.text.empty() || !drawable(label.topLeft) || !drawable(label.width) ||
            !drawable(label.height))
            return;
        const double left = unitsX(label.topLeft.x - 0.5);
        const double top = unitsY(label.topLeft.y - 0.5);
        if (label.font == LabelFont::gridDigits) {
            const double height = label.height * kSvgRowHeight;
            out_ += "<text text-anchor=\"middle\"" + attribute("x", left + label.width / 2) +
                    attribute("y", top + height) + attribute("font-size", height * kDigitEm) + ">" +
                    xmlEscaped(label.text) + "</text>\n";
        } else {
            out_ += "<text xml:space=\"preserve\"" + attribute("x", left) +
                    attribute("y", top + kCellBaseline * kSvgRowHeight) +
                    attribute("font-size", kTextFontSize) + ">" + xmlEscaped(label.text) + "</text>\n";
        }
    }

    // One screen pixel, at the pixel the raster rounds the position to.
    void pixel(ChartPoint p, int dx = 0, int dy = 0) {
        int x = 0, y = 0;
        if (!chartPixel(p, x, y)) return;
        out_ += "<rect" + attribute("x", unitsX(x + dx) - 0.5) + attribute("y", unitsY(y + dy - 0.5)) +
                attribute("width", 1) + attribute("height", kSvgRowHeight) + "/>\n";
    }

    void dot(ChartPoint p) {
        if (!drawable(p)) return;
        out_ += "<circle" + attribute("cx", unitsX(p.x)) + attribute("cy", unitsY(p.y)) +
                attribute("r", kNodeRadius) + "/>\n";
    }

    void group(const std::string& id, int colourIndex, bool stroked) {
        const std::string c = colour(colourIndex);
        out_ +=
            "<g id=\"" + id + "\"" +
            (stroked ? " fill=\"none\" stroke-width=\"1\" stroke-linejoin=\"round\" stroke=\"" + c + "\">\n"
                     : " stroke=\"none\" fill=\"" + c + "\">\n");
    }

    void overlay(const ChartOverlay& o) {
        if (o.construction) {
            const SceneConstruction& c = *o.construction;
            group("construction-circle", kCircleDotColour, true);
            if (c.circle) {
                std::string d;
                if (appendArc(d, *c.circle)) path(d);
            }
            out_ += "</g>\n";
            group("construction-centre", kCircleDotColour, false);
            pixel(c.centre);
            out_ += "</g>\n";
        }

        // Each element's arc from its input through the points the engine stored.
        group("arcs", kTrajectoryColour, true);
        for (const SceneTrajectory& t : o.trajectories) {
            std::string points;
            int count = 0;
            const auto add = [&](ChartPoint p) {
                if (!drawable(p)) return;
                if (count++ > 0) points += ' ';
                appendPoint(points, unitsX(p.x), unitsY(p.y));
            };
            if (t.from) add(*t.from);
            for (const ChartPoint& p : t.points) add(p);
            if (count >= 2)
                out_ +=
                    "<polyline id=\"arc-" + std::to_string(t.element) + "\" points=\"" + points + "\"/>\n";
        }
        out_ += "</g>\n";
        // The nodes: each arc's input, and the last arc's output.
        group("nodes", kTrajectoryColour, false);
        for (const SceneTrajectory& t : o.trajectories)
            if (t.from) dot(*t.from);
        if (!o.trajectories.empty() && !o.trajectories.back().points.empty())
            dot(o.trajectories.back().points.back());
        out_ += "</g>\n";

        group("marks", kMarkColour, false);
        for (const ChartPoint& m : o.marks) pixel(m);
        out_ += "</g>\n";

        if (o.start) {
            int x = 0, y = 0;
            if (chartPixel(*o.start, x, y)) {
                group("start", kStartMarkerColour, true);
                out_ += "<rect" + attribute("x", unitsX(x - 1)) + attribute("y", unitsY(y - 1)) +
                        attribute("width", 2) + attribute("height", 2 * kSvgRowHeight) + "/>\n";
                out_ += "</g>\n";
            }
        }
        if (o.end) {
            group("end", kEndMarkerColour, false);
            for (const auto& [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) pixel(*o.end, dx, dy);
            out_ += "</g>\n";
        }
        group("cursor", kCursorColour, false);
        pixel(o.cursor);
        out_ += "</g>\n";
    }

    // The panel rows in the text font's cells, from the panel's column.
    void panel() {
        out_ += "<g id=\"readout\" font-family=\"monospace\" stroke=\"none\" fill=\"" + colour(kTextColour) +
                "\"" + attribute("font-size", kTextFontSize) + ">\n";
        for (std::size_t i = 0; i < options_.panelRows.size(); ++i) {
            std::string_view row = options_.panelRows[i];
            while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
            if (row.empty()) continue;
            const double top = static_cast<double>(i) * kCellHeight;
            out_ += "<text xml:space=\"preserve\"" + attribute("x", (kPanelColumn - 1) * kCellWidth) +
                    attribute("y", (top + kCellBaseline) * kSvgRowHeight) + ">" + xmlEscaped(row) +
                    "</text>\n";
        }
        out_ += "</g>\n";
    }

    const SvgChartOptions& options_;
    std::uint32_t background_ = 0;
    std::string out_;
};

}  // namespace

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const long c = decodeUtf8(text, i);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                appendUtf8(out, allowedInXml(c) ? static_cast<char32_t>(c) : char32_t{0xFFFD});
        }
    }
    return out;
}

std::string chartSvgText(const ChartScene& scene, const SvgChartOptions& options) {
    SvgWriter writer(options);
    writer.document(scene);
    return writer.take();
}

}  // namespace vdx
