/*
 * Lays out an amplifier block's figures, points and circles as CSV text. Every line goes through
 * row, which writes the same five columns and leaves a field empty where its optional holds
 * nothing. pointRow and circleRow unpack their values for it and still write a named line when
 * there is none, so a reader finds the fixed rows in each file.
 */
#include "output/circles_csv.h"

#include "text/exact_number.h"

namespace vdx {
namespace {

void row(std::string& out, const char* name, const std::optional<double>& level,
         const std::optional<double>& re, const std::optional<double>& im,
         const std::optional<double>& radius) {
    out += name;
    // The comma comes before the test, so an absent value still takes its column: a K of value N
    // gives "K,,N,,".
    for (const std::optional<double>& v : {level, re, im, radius}) {
        out += ',';
        if (v) appendSeventeenDigits(out, *v);
    }
    out += '\n';
}

void pointRow(std::string& out, const char* name, const std::optional<std::complex<double>>& g) {
    if (g) {
        row(out, name, std::nullopt, g->real(), g->imag(), std::nullopt);
    } else {
        row(out, name, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
}

void circleRow(std::string& out, const char* name, const std::optional<double>& level,
               const std::optional<Circle>& c) {
    if (c) {
        row(out, name, level, c->centre.real(), c->centre.imag(), c->radius);
    } else {
        // The level is kept, which shows the reader which requested value has no circle.
        row(out, name, level, std::nullopt, std::nullopt, std::nullopt);
    }
}

}  // namespace

std::string circlesCsvText(const AmplifierCircles& c) {
    std::string out = "name,level,re,im,radius\n";
    row(out, "K", std::nullopt, c.stability.k, std::nullopt, std::nullopt);
    row(out, "delta", std::nullopt, c.stability.deltaMagnitude, std::nullopt, std::nullopt);
    row(out, "mu", std::nullopt, c.stability.mu, std::nullopt, std::nullopt);
    // Both match points come from one optional, so gms and gml are filled or empty together.
    pointRow(out, "gms", c.match ? std::optional(c.match->source) : std::nullopt);
    pointRow(out, "gml", c.match ? std::optional(c.match->load) : std::nullopt);
    pointRow(out, "gopt", c.gammaOpt);
    circleRow(out, "source_stability", std::nullopt, c.stability.source);
    circleRow(out, "load_stability", std::nullopt, c.stability.load);
    for (const LevelCircle& l : c.available) circleRow(out, "gain_available", l.levelDb, l.circle);
    for (const LevelCircle& l : c.operating) circleRow(out, "gain_operating", l.levelDb, l.circle);
    for (const LevelCircle& l : c.noise) circleRow(out, "noise", l.levelDb, l.circle);
    return out;
}

}  // namespace vdx
