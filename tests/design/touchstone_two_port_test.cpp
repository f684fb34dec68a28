#include "design/touchstone_two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace vdx {
namespace {

using cd = std::complex<double>;

cd polarDeg(double m, double deg) {
    return std::polar(m, deg * std::numbers::pi / 180);
}

// Textbook conversions to S for one reference r, written out entry by entry (not as matrices).
SParameters sFromZ(cd z11, cd z12, cd z21, cd z22, double r) {
    const cd d = (z11 + r) * (z22 + r) - z12 * z21;
    return {((z11 - r) * (z22 + r) - z12 * z21) / d, 2.0 * z21 * r / d, 2.0 * z12 * r / d,
            ((z11 + r) * (z22 - r) - z12 * z21) / d};
}
SParameters sFromY(cd y11, cd y12, cd y21, cd y22, double r) {
    const cd a11 = y11 * r, a12 = y12 * r, a21 = y21 * r, a22 = y22 * r;
    const cd d = (1.0 + a11) * (1.0 + a22) - a12 * a21;
    return {((1.0 - a11) * (1.0 + a22) + a12 * a21) / d, -2.0 * a21 / d, -2.0 * a12 / d,
            ((1.0 + a11) * (1.0 - a22) + a12 * a21) / d};
}
// h11 normalised by r, h22 by 1/r.
SParameters sFromH(cd h11, cd h12, cd h21, cd h22) {
    const cd d = (h11 + 1.0) * (h22 + 1.0) - h12 * h21;
    return {((h11 - 1.0) * (h22 + 1.0) - h12 * h21) / d, -2.0 * h21 / d, 2.0 * h12 / d,
            ((1.0 + h11) * (1.0 - h22) + h12 * h21) / d};
}

void expectNear(const SParameters& got, const SParameters& want, const std::string& what) {
    const cd g[] = {got.s11, got.s21, got.s12, got.s22}, w[] = {want.s11, want.s21, want.s12, want.s22};
    for (int i = 0; i < 4; ++i) EXPECT_LT(std::abs(g[i] - w[i]), 1e-12) << what << " entry " << i;
}

struct ReadCase {
    const char* what;
    std::string text;
    double freqMhz;  // of the first point
    double referenceOhm;
    SParameters expected;
};

TEST(TouchstoneTwoPort, ReadsEveryFormAsSParameters) {
    const std::vector<ReadCase> cases = {
        {"1.x defaults: GHz S MA R 50, N11 N21 N12 N22",
         "# \n1.5 0.6 -120 4 80 0.05 40 0.5 -60\n",
         1500,
         50,
         {polarDeg(0.6, -120), polarDeg(4, 80), polarDeg(0.05, 40), polarDeg(0.5, -60)}},
        {"1.x RI, fields in another order and case, CR LF",
         "!c\r\n# r 75 ri mHz S\r\n10 .1 .2 3 4 .01 .02 .3 -.4 ! tail\r\n",
         10,
         75,
         {{0.1, 0.2}, {3, 4}, {0.01, 0.02}, {0.3, -0.4}}},
        {"1.x DB in kHz",
         "# KHZ S DB R 50\n500 -6 10 12 90 -30 0 -3 -45\n",
         0.5,
         50,
         {polarDeg(std::pow(10, -6.0 / 20), 10), polarDeg(std::pow(10, 12.0 / 20), 90),
          polarDeg(std::pow(10, -30.0 / 20), 0), polarDeg(std::pow(10, -3.0 / 20), -45)}},
        {"1.x Z normalised to R", "# Hz Z RI R 25\n1e6 1 0.5 0.2 0 3 1 2 -1\n", 1, 25,
         sFromZ({25, 12.5}, {75, 25}, {5, 0}, {50, -25}, 25)},
        {"1.x H normalised", "# MHz H RI\n1 0.5 0.1 40 2 0.001 0 0.02 0.01\n", 1, 50,
         sFromH({0.5, 0.1}, {0.001, 0}, {40, 2}, {0.02, 0.01})},
        {"2.0 Y in siemens, 12_21, a point across lines",
         "[Version] 2.0\n# MHz Y RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Number of Frequencies] 1\n[Network Data]\n100 0.02 0.001\n 0.0001 0 0.05 -0.01 0.01 "
         "0.002\n[End]\n",
         100, 50, sFromY({0.02, 0.001}, {0.0001, 0}, {0.05, -0.01}, {0.01, 0.002}, 50)},
        {"2.0 21_12, reference on its own line",
         "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Reference]\n"
         "60 60\n[Network Data]\n100 .1 0 .2 0 .3 0 .4 0\n",
         100,
         60,
         {{0.1, 0}, {0.2, 0}, {0.3, 0}, {0.4, 0}}},
        {"2.0 lower matrix: reciprocal",
         "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Matrix Format] Lower\n[Network Data]\n100 .1 0 .2 0 .4 0\n",
         100,
         50,
         {{0.1, 0}, {0.2, 0}, {0.2, 0}, {0.4, 0}}},
    };
    for (const ReadCase& c : cases) {
        const Result<BlockData> read = readTouchstoneTwoPort(c.text);
        ASSERT_TRUE(read.ok()) << c.what << ": " << read.message() << " line " << read.status().line();
        ASSERT_EQ(read->points.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(read->points[0].freqMhz, c.freqMhz) << c.what;
        EXPECT_EQ(read->referenceOhm, c.referenceOhm) << c.what;
        expectNear(read->points[0].s, c.expected, c.what);
    }
}

TEST(TouchstoneTwoPort, KeepsNoiseParameters) {
    const std::string v1 =
        "# GHz S MA R 50\n1 .6 -120 4 80 .05 40 .5 -60\n2 .55 -150 2.8 60 .07 35 .45 -80\n"
        "1 1.2 .5 130 .3\n2 1.5 .45 160 .25\n";
    const std::string v2 =
        "[Version] 2.0\n# GHz S MA R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Network Data]\n"
        "1 .6 -120 4 80 .05 40 .5 -60\n2 .55 -150 2.8 60 .07 35 .45 -80\n[Noise Data]\n"
        "1 1.2 .5 130 .3\n2 1.5 .45 160 .25\n[End]\n";
    for (const std::string& text : {v1, v2}) {
        const Result<BlockData> read = readTouchstoneTwoPort(text);
        ASSERT_TRUE(read.ok()) << read.message() << " line " << read.status().line();
        ASSERT_EQ(read->points.size(), 2u);
        ASSERT_EQ(read->noise.size(), 2u);
        EXPECT_EQ(read->noise[1].freqMhz, 2000);
        EXPECT_EQ(read->noise[1].nfMinDb, 1.5);
        EXPECT_LT(std::abs(read->noise[1].gammaOpt - polarDeg(0.45, 160)), 1e-15);
        EXPECT_DOUBLE_EQ(read->noise[1].rnOhm, 0.25 * 50);
    }
}

struct RefusalCase {
    const char* what;
    std::string text;
    int line;
};

TEST(TouchstoneTwoPort, RefusesNamingTheLine) {
    const std::string head2 =
        "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
        "[Network Data]\n";
    const std::vector<RefusalCase> cases = {
        {"a three-port 1.x file", "# MHz S RI\n1 .1 0 .2 0 .3 0\n .1 0 .2 0 .3 0\n .1 0 .2 0 .3 0\n", 2},
        {"a three-port 2.0 file", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 3\n", 3},
        {"a value missing in 1.x", "# MHz S RI\n1 .1 0 .2 0 .3 0 .4 0\n2 .1 0 .2 0 .3 0 .4\n", 3},
        {"a value missing at the end of 2.0", head2 + "1 .1 0 .2 0 .3 0 .4 0\n2 .1 0 .2\n", 7},
        {"a value missing before a keyword in 2.0", head2 + "1 .1 0 .2 0\n[Noise Data]\n", 6},
        {"frequencies out of order", "# MHz S RI\n2 .1 0 .2 0 .3 0 .4 0\n1 .1 0 .2 0 .3 0 .4 0\n", 3},
        {"noise frequencies out of order",
         "# MHz S RI\n1 .1 0 .2 0 .3 0 .4 0\n2 .1 0 .2 0 .3 0 .4 0\n2 1 .5 10 .2\n1 1 .5 10 .2\n", 5},
        {"points after the noise block",
         "# MHz S RI\n1 .1 0 .2 0 .3 0 .4 0\n1 1 .5 10 .2\n3 .1 0 .2 0 .3 0 .4 0\n", 4},
        {"not a number", "# MHz S RI\n1 .1 0 .2 0 .3 x .4 0\n", 2},
        {"2.0 without the data order", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Network Data]\n", 4},
        {"different references", "[Version] 2.0\n[Number of Ports] 2\n[Reference] 50 75\n", 3},
        {"an option line after the data", "# MHz S RI\n1 .1 0 .2 0 .3 0 .4 0\n# GHz\n", 3},
        {"no data", "# MHz S RI\n! nothing\n", 0},
    };
    for (const RefusalCase& c : cases) {
        const Result<BlockData> read = readTouchstoneTwoPort(c.text);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.status().line(), c.line) << c.what << ": " << read.message();
        EXPECT_FALSE(read.message().empty()) << c.what;
    }
}

}  // namespace
}  // namespace vdx
