#include "design/touchstone.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace vdx {
namespace {

using cd = std::complex<double>;

std::vector<ImpedanceRow> rowsOf(const std::string& text) {
    std::vector<ImpedanceRow> rows(kMaxTablePoints);
    const Result<std::size_t> r = readTouchstone(text, rows);
    EXPECT_TRUE(r.ok()) << r.message() << " (line " << r.status().line() << ")";
    rows.resize(r.ok() ? *r : 0);
    return rows;
}

struct Point {
    double freqMhz, r, x;
};

struct ReadCase {
    const char* what;
    std::string text;
    std::vector<Point> expected;  // worked out by hand from the file's numbers
};

TEST(Touchstone, EveryUnitParameterFormatAndLayout) {
    const double third = 50.0 / 3;  // S = -0.5 on 50 ohm: 50 * 0.5 / 1.5
    const ReadCase cases[] = {
        // S = 0.5j: (1 + 0.5j) / (1 - 0.5j) = 0.6 + 0.8j, times 50 ohm.
        {"MHz S RI", "# MHz S RI R 50\n100 0 0.5\n", {{100, 30, 40}}},
        {"defaults GHz S MA R 50", "1.5 0.5 0\n", {{1500, 150, 0}}},
        {"Hz, CR LF",
         "# Hz S RI R 50\r\n100000000 0.2 0\r\n150000000 -0.5 0\r\n",
         {{100, 75, 0}, {150, third, 0}}},
        {"kHz", "# kHz S RI R 50\n2500 0 0\n", {{2.5, 50, 0}}},
        {"GHz MA with R 75", "# GHz S MA R 75\n0.5 0.5 90\n", {{500, 45, 60}}},
        {"DB: 20 log10 0.5 at 180 degrees",
         "# MHz S DB R 50\n10 -6.0205999132796239 180\n",
         {{10, third, 0}}},
        {"Z normalised to R", "# MHz Z RI R 50\n10 1.5 -0.4\n", {{10, 75, -20}}},
        {"Z MA normalised to R 25", "# MHz Z MA R 25\n10 2 -90\n", {{10, 0, -50}}},
        {"Y normalised to R: Z = R / y", "# MHz Y RI R 50\n10 0.5 0.5\n", {{10, 50, -50}}},
        {"Y DB: |y| = 1 at 0 degrees", "# MHz Y DB R 50\n10 0 0\n", {{10, 50, 0}}},
        {"fields in any order, any case", "#ri R 50 mHz s\n100 0 0.5\n", {{100, 30, 40}}},
        {"comments, blank lines, tabs, trailing blanks",
         "! measured by hand\n\n  # MHz S RI R 50 ! the options\n! between\n100\t0\t0.5 ! first\n\n\t200  "
         "0.2 0  \n",
         {{100, 30, 40}, {200, 75, 0}}},
        {"lone CR ends a line", "# MHz S RI R 50\r100 0 0.5\r200 0 0\r", {{100, 30, 40}, {200, 50, 0}}},
        {"a later option line before the data is ignored",
         "# MHz S RI R 50\n# GHz Z MA R 10\n100 0 0.5\n",
         {{100, 30, 40}}},
        {"numbers with signs and exponents",
         "# MHz S RI R 50\n1E2 +0.0 5e-1\n2.5e+02 -0 0\n",
         {{100, 30, 40}, {250, 50, 0}}},
        {"version 2.0: Z in ohm, not normalised",
         "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n"
         "100 30 40\n200 10 -5\n[End]\n",
         {{100, 30, 40}, {200, 10, -5}}},
        {"version 2.0: Y in siemens",
         "[version] 2.0\n# MHz Y RI\n[number of ports] 1\n[network data]\n10 0.01 0.01\n[end]\n",
         {{10, 50, -50}}},
        {"version 2.0: [Reference] replaces R for S, on the next line too",
         "[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Reference]\n75\n[Begin "
         "Information]\nanything 1 2 3\n"
         "[End Information]\n[Network Data]\n100 0.2 0\n[End]\nignored after the end\n",
         {{100, 112.5, 0}}},
        {"version 2.0: [Reference] on its line",
         "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Reference] 75\n"
         "[Matrix Format] Full\n[Network Data]\n100 0 0\n[End]\n",
         {{100, 75, 0}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ImpedanceRow> rows = rowsOf(c.text);
        ASSERT_EQ(rows.size(), c.expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(rows[i].freqMhz, c.expected[i].freqMhz, 1e-12 * c.expected[i].freqMhz);
            EXPECT_NEAR(rows[i].rOhm, c.expected[i].r, 1e-9);
            EXPECT_NEAR(rows[i].xOhm, c.expected[i].x, 1e-9);
        }
    }
}

struct RefusalCase {
    const char* what;
    std::string text;
    int line;            // 0: the whole file
    const char* reason;  // part of the reason
};

TEST(Touchstone, RefusalsSayWhyAndWhere) {
    const std::string options = "# MHz S RI R 50\n";
    const RefusalCase cases[] = {
        {"two-port data on a line", options + "100 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n", 2, "one-port"},
        {"equal frequencies", options + "100 0 0\n100 0 0\n", 3, "not above"},
        {"falling frequencies", options + "100 0 0\n200 0 0\n150 0 0\n", 4, "not above"},
        {"a word for a number", options + "100 0.1x 0\n", 2, "\"0.1x\" is not a number"},
        {"not a number", options + "100 nan 0\n", 2, "not a number"},
        {"a value missing", options + "100 0.5\n", 2, "two values"},
        {"nothing but comments", "! only a comment\n\n" + options, 0, "no data"},
        {"empty", "", 0, "no data"},
        {"an option line after the data", options + "100 0 0\n# GHz S RI R 50\n", 3, "after the data"},
        {"two-port parameters", "# MHz H RI R 50\n100 0 0\n", 1, "two-port"},
        {"an unknown option", "# MHz S XY R 50\n100 0 0\n", 1, "\"XY\""},
        {"R without a value", "# MHz S RI R\n100 0 0\n", 1, "reference resistance"},
        {"R of 0", "# MHz S RI R 0\n100 0 0\n", 1, "reference resistance"},
        {"S = 1 has no impedance", options + "100 1 0\n", 2, "finite impedance"},
        {"a negative frequency", options + "-1 0 0\n", 2, "negative"},
        {"a two-port version 2.0 file", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n", 3, "one-port"},
        {"fewer points than declared",
         "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 3\n[Network Data]\n1 0 "
         "0\n2 0 0\n[End]\n",
         0, "says 3, the file has 2"},
        {"data before [Network Data]", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n1 0 0\n", 4,
         "[Network Data]"},
        {"a keyword in a version 1 file", options + "[Number of Ports] 1\n100 0 0\n", 2, "version 2.0"},
        {"[Version] not first", options + "[Version] 2.0\n", 2, "first"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ImpedanceRow> rows(4, ImpedanceRow{7, 8, 9});
        const Result<std::size_t> read = readTouchstone(c.text, rows);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.status().line(), c.line) << read.message();
        EXPECT_NE(read.message().find(c.reason), std::string::npos) << read.message();
        // Nothing of a refused file is used, not even the points before the fault.
        for (const ImpedanceRow& row : rows) EXPECT_EQ(row.freqMhz, 7);
    }
}

TEST(Touchstone, AtMostTheTableSize) {
    std::string text = "# Hz S RI R 50\n";
    for (int i = 1; i <= kMaxTablePoints; ++i) text += std::to_string(i) + " 0 0\n";
    std::vector<ImpedanceRow> rows(kMaxTablePoints + 10);
    Result<std::size_t> read = readTouchstone(text, rows);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(*read, static_cast<std::size_t>(kMaxTablePoints));
    EXPECT_DOUBLE_EQ(rows[kMaxTablePoints - 1].freqMhz, kMaxTablePoints * 1e-6);

    text += "100001 0 0\n";
    read = readTouchstone(text, rows);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.status().line(), kMaxTablePoints + 2);
    EXPECT_NE(read.message().find("more than 100000 points"), std::string::npos) << read.message();

    // A smaller table takes fewer.
    std::vector<ImpedanceRow> three(3);
    read = readTouchstone("1 0 0\n2 0 0\n3 0 0\n4 0 0\n", three);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.status().line(), 4);
}

}  // namespace
}  // namespace vdx
