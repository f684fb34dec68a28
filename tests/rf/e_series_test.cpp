#include "rf/e_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vdx {
namespace {

// One decade of each series as IEC 60063 prints it.
const char* const kPublishedE6 = "1.0 1.5 2.2 3.3 4.7 6.8";
const char* const kPublishedE12 = "1.0 1.2 1.5 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2";
const char* const kPublishedE24 =
    "1.0 1.1 1.2 1.3 1.5 1.6 1.8 2.0 2.2 2.4 2.7 3.0 3.3 3.6 3.9 4.3 4.7 5.1 5.6 6.2 6.8 7.5 8.2 9.1";

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The double the C library reads for the decimal text times 10^decade ("3.3", 3 -> "3.3e3").
double decimal(const std::string& text, int decade) {
    return std::strtod((text + "e" + std::to_string(decade)).c_str(), nullptr);
}

// Decades on both sides of the unit, some beyond the exact powers of ten of a double.
const std::vector<int> kDecades = {-30, -12, -1, 0, 1, 3, 6, 25};

// From the first entry of the decade, one step at a time up through it and on to the next decade's
// first value, then back down: every value exactly the double of its decimal.
void expectWalk(const std::vector<std::string>& run, int series, int decade) {
    SCOPED_TRACE("E" + std::to_string(series) + " decade " + std::to_string(decade));
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        SCOPED_TRACE(run[i]);
        const double here = decimal(run[i], decade);
        EXPECT_EQ(nearestStandardValue(here, series), here);
        EXPECT_EQ(nextStandardValue(here, series), decimal(run[i + 1], decade));
        EXPECT_EQ(previousStandardValue(decimal(run[i + 1], decade), series), here);
    }
}

// The entries of a decade followed by the first of the next.
std::vector<std::string> withNextDecade(const char* published) {
    std::vector<std::string> run = words(published);
    run.push_back("10");
    return run;
}

TEST(ESeries, EveryEntryOfTheTwoDigitSeries) {
    const struct {
        int series;
        const char* published;
    } tables[] = {{6, kPublishedE6}, {12, kPublishedE12}, {24, kPublishedE24}};
    for (const auto& t : tables) {
        const std::vector<std::string> entries = words(t.published);
        const std::span<const int> mantissas = eSeriesMantissas(t.series);
        ASSERT_EQ(mantissas.size(), entries.size()) << "E" << t.series;
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(mantissas[i], std::lround(std::strtod(entries[i].c_str(), nullptr) * 100))
                << "E" << t.series << " entry " << i;
        for (int decade : kDecades) expectWalk(withNextDecade(t.published), t.series, decade);
    }
}

TEST(ESeries, SpotValuesOfTheThreeDigitSeries) {
    // Runs of consecutive entries from the published tables, across the end of the decade; E192 has
    // 9.20 where the rounded geometric rule gives 9.19.
    const struct {
        int series;
        std::size_t size;
        const char* run;
    } runs[] = {
        {48, 48, "1.00 1.05 1.10 1.15 1.21 1.27 1.33 1.40 1.47 1.54 1.62 1.69 1.78 1.87 1.96 2.05 2.15 2.26"},
        {48, 48, "4.64 4.87 5.11 5.36 5.62 5.90 6.19 6.49 6.81 7.15 7.50 7.87 8.25 8.66 9.09 9.53 10.0 10.5"},
        {96, 96, "1.00 1.02 1.05 1.07 1.10 1.13 1.15 1.18 1.21 1.24 1.27 1.30 1.33 1.37 1.40 1.43 1.47"},
        {96, 96, "3.01 3.09 3.16 3.24 3.32 3.40 3.48 3.57 3.65 3.74 3.83 3.92 4.02 4.12 4.22 4.32"},
        {96, 96, "8.06 8.25 8.45 8.66 8.87 9.09 9.31 9.53 9.76 10.0 10.2"},
        {192, 192, "1.00 1.01 1.02 1.04 1.05 1.06 1.07 1.09 1.10 1.11 1.13 1.14 1.15 1.17 1.18 1.20"},
        {192, 192, "2.67 2.71 2.74 2.77 2.80 2.84 2.87 2.91 2.94 2.98 3.01 3.05"},
        {192, 192, "8.76 8.87 8.98 9.09 9.20 9.31 9.42 9.53 9.65 9.76 9.88 10.0 10.1"},
    };
    for (const auto& r : runs) {
        EXPECT_EQ(eSeriesMantissas(r.series).size(), r.size);
        for (int decade : kDecades) expectWalk(words(r.run), r.series, decade);
    }
}

TEST(ESeries, NearestOnALogarithmicScale) {
    const struct {
        double value;
        int series;
        double expected;
    } cases[] = {
        {31.8, 12, 33},
        {3180, 12, 3300},
        {0.0318, 12, 0.033},
        {3.3 * 1000, 12, 3300},  // 3299.9999999999995
        // Either side of the geometric mean of neighbours: √(27·33) = 29.850, √(1.0·1.2) = 1.0954,
        // √(8.2·10) = 9.0554 across the decade, √(9.09·9.20) = 9.1448.
        {29.84, 12, 27},
        {29.86, 12, 33},
        {1.0954, 12, 1.0},
        {1.0955, 12, 1.2},
        {9.055, 12, 8.2},
        {9.056, 12, 10},
        {9.144, 192, 9.09},
        {9.145, 192, 9.20},
        {9.19, 192, 9.20},
        {1.234, 96, 1.24},
        {4.65e30, 6, 4.7e30},
        {2.3e-25, 6, 2.2e-25},
        {1, 24, 1},
        {1e-5, 48, 1e-5},
        {0.99999, 6, 1},
        {std::numeric_limits<double>::max(), 6, 1.5e308},  // 2.2e308 is not a double
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestStandardValue(c.value, c.series), c.expected) << c.value << " in E" << c.series;
}

TEST(ESeries, OneStepUpAndDownAcrossDecades) {
    const struct {
        double value;
        int series;
        double next, previous;
    } cases[] = {
        {30, 12, 33, 27},  // between two values: the neighbours
        {33, 12, 39, 27},  // on a value: the values either side
        {8.2, 12, 10, 6.8},
        {1.0, 12, 1.2, 0.82},
        {100, 12, 120, 82},
        {0.5, 6, 0.68, 0.47},
        {9.88, 192, 10.0, 9.76},
        {10, 192, 10.1, 9.88},
        {3.3 * 1000, 12, 3900, 2700},
        {33 * (1 + 1e-10), 12, 39, 27},  // rounding away from 33 is still on it
        {33 * (1 + 1e-7), 12, 39, 33},   // a real difference is not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in E" << c.series);
        EXPECT_EQ(nextStandardValue(c.value, c.series), c.next);
        EXPECT_EQ(previousStandardValue(c.value, c.series), c.previous);
    }
    // A 30 pF capacitor tuned in E12.
    std::vector<double> up, down;
    for (std::optional<double> v = 30.0; up.size() < 3;) up.push_back(*(v = nextStandardValue(*v, 12)));
    for (std::optional<double> v = 30.0; down.size() < 2;)
        down.push_back(*(v = previousStandardValue(*v, 12)));
    EXPECT_EQ(up, (std::vector<double>{33, 39, 47}));
    EXPECT_EQ(down, (std::vector<double>{27, 22}));
}

TEST(ESeries, SeriesNumbersAndValuesWithoutAStandardValue) {
    for (double n : {0.0, 6.0, 12.0, 24.0, 48.0, 96.0, 192.0}) EXPECT_TRUE(isESeriesNumber(n)) << n;
    for (double n : {1.0, 3.0, 5.0, 12.5, 100.0, 193.0, 384.0, -6.0, 1e300,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(isESeriesNumber(n)) << n;
    EXPECT_TRUE(eSeriesMantissas(0).empty());
    EXPECT_TRUE(eSeriesMantissas(7).empty());

    const double tiny = std::numeric_limits<double>::min();
    const double huge = std::numeric_limits<double>::max();
    const struct {
        double value;
        int series;
    } none[] = {{33, 0},
                {33, 5},
                {33, -12},
                {33, 193},
                {0, 12},
                {-33, 12},
                {tiny / 4, 12},
                {std::numeric_limits<double>::quiet_NaN(), 12},
                {std::numeric_limits<double>::infinity(), 12}};
    for (const auto& c : none) {
        SCOPED_TRACE(testing::Message() << c.value << " in E" << c.series);
        EXPECT_EQ(nearestStandardValue(c.value, c.series), std::nullopt);
        EXPECT_EQ(nextStandardValue(c.value, c.series), std::nullopt);
        EXPECT_EQ(previousStandardValue(c.value, c.series), std::nullopt);
    }
    // Beyond the normal range there is no value: 2.2e-308 lies below the smallest normal double.
    EXPECT_EQ(nextStandardValue(huge, 6), std::nullopt);
    EXPECT_EQ(nearestStandardValue(tiny, 6), std::nullopt);
    EXPECT_EQ(previousStandardValue(tiny, 6), std::nullopt);
    EXPECT_EQ(nextStandardValue(tiny, 6), 3.3e-308);
}

}  // namespace
}  // namespace vdx
