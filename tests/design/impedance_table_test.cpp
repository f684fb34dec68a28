// The impedance table file: row count, separators, early ends, ordering, and the interpolation.
#include "design/impedance_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rf/start_entry.h"

namespace vdx {
namespace {

// Gives a braced list a vector type, so that it can be stored with auto.
std::vector<ImpedanceRow> rowsOf(std::initializer_list<ImpedanceRow> rows) {
    return rows;
}

// The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test goes on with its next case, and the label tells which one failed.
void expectRows(const std::vector<ImpedanceRow>& actual, const std::vector<ImpedanceRow>& expected,
                const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].freqMhz, expected[i].freqMhz) << what << " row " << i + 1;
        EXPECT_EQ(actual[i].rOhm, expected[i].rOhm) << what << " row " << i + 1;
        EXPECT_EQ(actual[i].xOhm, expected[i].xOhm) << what << " row " << i + 1;
    }
}

TEST(ImpedanceTableFile, ReadsRowsWithEverySeparator) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<ImpedanceRow> rows;
    };
    const std::vector<ImpedanceRow> two = {{100, 50, -10}, {200, 75.5, 20}};
    // The first item of each text is the row count, and the numbers after it are taken three at a
    // time, whatever separates them. The Ctrl-Z is joined on as a character of its own because
    // inside one literal its hex escape would run on into the digits of 200.
    const Case cases[] = {
        {"lines", "2\n100\n50\n-10\n200\n75.5\n20\n", two},
        {"crlfAndCommas", "2\r\n100,50,-10\r\n200,75.5,20\r\n", two},
        {"loneCrAndBlanks", "  2\r 100 , 50 , -10\r200, 75.5,20", two},
        {"blankSeparated", "2\n100 50 -10\n200 75.5 20\n", two},
        {"ctrlZEndsTheFile", std::string("1\n100,50,-10\n") + '\x1A' + "200,75.5,20\n", {{100, 50, -10}}},
        {"notANumberReadsZero", "1\n100,abc,-10\n", {{100, 0, -10}}},
        {"exponents", "1\n1.5E3,5e1,-1E-2\n", {{1500, 50, -0.01}}},
    };
    for (const Case& c : cases) expectRows(readImpedanceTable(c.content), c.rows, c.name);
}

TEST(ImpedanceTableFile, RowCountIsRoundedAndLimited) {
    // A file of 150 rows at 1, 2, ... 150 MHz; the count item decides how many are used.
    std::string body;
    // The frequency equals the row number, so the last row's frequency shows which rows were
    // taken.
    for (int i = 1; i <= 150; ++i) body += std::to_string(i) + "," + std::to_string(i * 2) + ",0\n";
    struct Case {
        const char* count;
        std::size_t rows;
    };
    // Ties round to even, so 2.5 gives 2 rows, 3.5 gives 4 and 0.5 gives none. Zero, negative,
    // empty and unreadable counts give no rows, and anything above 100 is cut to 100 although the
    // file has 150.
    const Case cases[] = {{"3", 3},     {"2.5", 2},   {"3.5", 4},   {"0.6", 1},   {"0.5", 0},
                          {"0", 0},     {"-4", 0},    {"", 0},      {"abc", 0},   {"100", 100},
                          {"101", 100}, {"150", 100}, {"1E9", 100}, {"99.6", 100}};
    for (const Case& c : cases) {
        const auto rows = readImpedanceTable(std::string(c.count) + "\n" + body);
        ASSERT_EQ(rows.size(), c.rows) << "count " << c.count;
        // Always the first rows of the file.
        if (!rows.empty()) {
            // A count of 3 must end at 3 MHz; rows taken from anywhere else in the file would end
            // at another frequency.
            EXPECT_EQ(rows.back().freqMhz, static_cast<double>(c.rows)) << "count " << c.count;
        }
    }
    EXPECT_TRUE(readImpedanceTable("").empty());
}

// The count is only an upper bound. The row at 300 MHz lacks its third number, so it is dropped
// whole and not filled up with a zero.
TEST(ImpedanceTableFile, FileEndingEarlyKeepsTheCompleteRows) {
    expectRows(readImpedanceTable("5\n100,50,-10\n200,60,0\n300,70"), {{100, 50, -10}, {200, 60, 0}},
               "partial row");
    expectRows(readImpedanceTable("5\n100,50,-10\n"), {{100, 50, -10}}, "missing rows");
    expectRows(readImpedanceTable("2\n100,50"), {}, "no complete row");
}

// The order of equal frequencies matters because a lookup at such a frequency takes the last of
// them: here 100 MHz would give 11 ohms, not 1. A negative frequency is sorted like any other.
TEST(ImpedanceTableFile, RowsArePutInOrderOfFrequencyKeepingTiesInFileOrder) {
    const auto rows = readImpedanceTable("5\n300,3,0\n100,1,0\n200,2,0\n100,11,0\n-50,9,0\n");
    expectRows(rows, {{-50, 9, 0}, {100, 1, 0}, {100, 11, 0}, {200, 2, 0}, {300, 3, 0}}, "sorted");
}

// A full table in reverse order: the file starts at 1000 MHz and ends at 10 MHz, so every row has
// to move and none may be lost at the limit of 100.
TEST(ImpedanceTableFile, HundredRowsInDescendingOrderAreAllUsed) {
    std::string content = "100\r\n";
    for (int i = 100; i >= 1; --i)
        content += std::to_string(10 * i) + "," + std::to_string(i) + "," + std::to_string(-i) + "\r\n";
    const auto rows = readImpedanceTable(content);
    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].freqMhz, 10.0 * static_cast<double>(i + 1));
        EXPECT_EQ(rows[i].rOhm, static_cast<double>(i + 1));
    }
    // Between the last two rows (990 and 1000 MHz): a quarter of the way.
    const Impedance z = impedanceAtFrequency(rows, 992.5);
    // 992.5 lies 2.5 of the 10 MHz past row 99, so r is 99 + 0.25 * (100 - 99) = 99.25, and x is
    // its negative.
    EXPECT_DOUBLE_EQ(z.r, 99.25);
    EXPECT_DOUBLE_EQ(z.x, -99.25);
}

TEST(ImpedanceTableInterpolation, EndsExactRowsAndStraightLines) {
    const auto rows = rowsOf({{100, 40, -20}, {200, 60, 10}, {300, 90, 40}});
    struct Case {
        double freqMhz;
        double r, x;
    };
    // Outside the table the nearest end row is used as it is, with no line drawn beyond it. At 275
    // MHz the weight is 75 / 100, which gives r = 82.5 and x = 32.5.
    const Case cases[] = {
        {50, 40, -20},                             // below the first row
        {100, 40, -20},                            // exactly row 1
        {150, (40 + 60) / 2.0, (-20 + 10) / 2.0},  // the mean of rows 1 and 2
        {200, 60, 10},                             // exactly row 2
        {275, 60 + 0.75 * 30, 10 + 0.75 * 30},
        {300, 90, 40},  // exactly the last row
        {400, 90, 40},  // above the last row
    };
    for (const Case& c : cases) {
        const Impedance z = impedanceAtFrequency(rows, c.freqMhz);
        EXPECT_DOUBLE_EQ(z.r, c.r) << c.freqMhz << " MHz";
        EXPECT_DOUBLE_EQ(z.x, c.x) << c.freqMhz << " MHz";
    }
}

TEST(ImpedanceTableInterpolation, UnusualTables) {
    // Several rows at f0: the last of them.
    const auto repeated = rowsOf({{100, 1, 1}, {200, 2, 2}, {200, 3, 3}, {300, 4, 4}});
    EXPECT_EQ(impedanceAtFrequency(repeated, 200).r, 3);
    // One row serves every frequency.
    const auto single = rowsOf({{100, 7, -7}});
    for (const double f : {1.0, 100.0, 1e6}) EXPECT_EQ(impedanceAtFrequency(single, f).x, -7) << f;
    // No rows: nothing to take.
    const Impedance none = impedanceAtFrequency({}, 100);
    // An empty table gives a zero impedance, so a caller cannot tell it from a real row of 0, 0 by
    // the result alone.
    EXPECT_EQ(none.r, 0);
    EXPECT_EQ(none.x, 0);
    // Values at the ends of the double range stay finite, whether the frequencies or the values span it.
    const auto wideBand = rowsOf({{-1e308, 1e308, -1e308}, {1e308, -1e308, 1e308}});
    // The two frequencies are 2e308 apart, more than a double can hold (about 1.8e308), so a plain
    // difference would be infinite and spoil the weight.
    for (const double f : {-1e300, 0.0, 5e307}) {
        const Impedance z = impedanceAtFrequency(wideBand, f);
        EXPECT_TRUE(std::isfinite(z.r) && std::isfinite(z.x)) << f;
    }
    // Here the values are 2e308 apart and the frequencies are ordinary. Halfway, the two ends must
    // cancel to exactly 0.
    const Impedance middle = impedanceAtFrequency(rowsOf({{0, 1e308, -1e308}, {1, -1e308, 1e308}}), 0.5);
    EXPECT_EQ(middle.r, 0);
    EXPECT_EQ(middle.x, 0);
}

}  // namespace
}  // namespace vdx
