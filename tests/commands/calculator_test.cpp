// The complex calculator: its arithmetic against std::complex, and the modal command driven by keys.
#include "commands/calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/program_pi.h"
#include "support/test_picture.h"
#include "text/messages.h"

namespace vdx {
namespace {

using test::kProgramPi;

using cd = std::complex<double>;
using test::HeadlessRun;
using test::TempDir;

constexpr double kTruePi = 3.14159265358979323846;

cd asComplex(ComplexValue z) {
    return {z.re, z.im};
}
ComplexValue asValue(cd z) {
    return {z.real(), z.imag()};
}
// A polar term by hand: the angle taken into [0, 360), then measured from the nearer half of the real
// axis (within 90 degrees) in radians with the program's pi; the far half by a sign, the imaginary
// axis exactly.
cd polarTerm(double magnitude, double angleDeg) {
    double a = std::fmod(angleDeg, 360);
    if (a < 0) a += 360;
    if (a == 90 || a == 270) return {0, a == 90 ? magnitude : -magnitude};
    if (a > 90 && a < 270) return -std::polar(magnitude, (a - 180) * kProgramPi / 180);
    return std::polar(magnitude, (a < 90 ? a : a - 360) * kProgramPi / 180);
}
// The angle in degrees in [0, 360).
double degreesOf(cd z) {
    double g = std::atan2(z.imag(), z.real()) * 180 / kTruePi;
    if (g < 0) g += 360;
    return g;
}

void expectClose(cd actual, cd expected, double relative, const std::string& what) {
    const double tolerance = std::max(std::abs(expected), 1.0) * relative;
    EXPECT_NEAR(actual.real(), expected.real(), tolerance) << what << " (real part)";
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance) << what << " (imaginary part)";
}

// ---- The arithmetic alone.

struct OperationCase {
    const char* name;
    char operation;
    cd first, second;
};

cd expectedOf(const OperationCase& c) {
    switch (c.operation) {
        case '+':
            return c.first + c.second;
        case '-':
            return c.first - c.second;
        case '*':
            return c.first * c.second;
        case '/':
            return c.first / c.second;
        case 'E':
            return std::exp(c.first);
        default: {
            cd z = std::log(c.first);  // imaginary part in (-pi, pi]
            if (z.imag() < 0) z += cd(0, 2 * kTruePi);
            return z;
        }
    }
}

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

class Operations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(Operations, MatchTheComplexFormulas) {
    const OperationCase& c = GetParam();
    const CalculatorOutcome out = applyOperation(c.operation, asValue(c.first), asValue(c.second));
    ASSERT_EQ(out.fault, CalculatorFault::none);
    // LN's angle is built on the program's pi, 5e-8 above the true one.
    expectClose(asComplex(out.value), expectedOf(c), c.operation == 'L' ? 3e-7 : 1e-13, c.name);
}

INSTANTIATE_TEST_SUITE_P(Rectangular, Operations,
                         ::testing::Values(OperationCase{"add", '+', {3, 4}, {-1.5, 2.25}},
                                           OperationCase{"subtract", '-', {3, 4}, {-1.5, 2.25}},
                                           OperationCase{"multiply", '*', {3, -4}, {0.5, 7}},
                                           OperationCase{
                                               "multiplyLarge", '*', {1e150, 2e150}, {3e100, -1e100}},
                                           OperationCase{"divide", '/', {3, 4}, {1, -2}},
                                           OperationCase{"divideByReal", '/', {-7, 2}, {4, 0}},
                                           OperationCase{"divideByImaginary", '/', {1, 0}, {0, 0.25}},
                                           OperationCase{"exp", 'E', {1.5, 2}, {9, 9}},
                                           OperationCase{"expNegative", 'E', {-3, -4}, {0, 0}},
                                           OperationCase{"lnFirstQuadrant", 'L', {3, 4}, {0, 0}},
                                           OperationCase{"lnSecondQuadrant", 'L', {-3, 4}, {0, 0}},
                                           OperationCase{"lnThirdQuadrant", 'L', {-3, -4}, {0, 0}},
                                           OperationCase{"lnFourthQuadrant", 'L', {3, -4}, {0, 0}},
                                           OperationCase{"lnPositiveImaginary", 'L', {0, 2}, {0, 0}},
                                           OperationCase{"lnNegativeImaginary", 'L', {0, -2}, {0, 0}},
                                           OperationCase{"lnNegativeReal", 'L', {-1, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Calculator, PolarTermsAreMagnitudeAndDegrees) {
    const std::vector<std::array<double, 2>> cases = {{3, 4}, {2, 135}, {1.5, -60}, {5, 270}, {0.25, 400}};
    for (const auto& fields : cases) {
        expectClose(asComplex(termValue(fields, 1)), polarTerm(fields[0], fields[1]), 1e-14,
                    "polar " + std::to_string(fields[1]));
        expectClose(asComplex(termValue(fields, 0)), cd(fields[0], fields[1]), 0, "rectangular");
    }
    // Products and quotients of polar terms multiply and divide the magnitudes and add and subtract the
    // angles, as far as 3.1415927 is pi (within 1e-7 radians here).
    const ComplexValue a = termValue({2, 30}, 1), b = termValue({4, 100}, 1);
    expectClose(asComplex(applyOperation('*', a, b).value), std::polar(8.0, 130 * kTruePi / 180), 1e-7,
                "product");
    expectClose(asComplex(applyOperation('/', a, b).value), std::polar(0.5, -70 * kTruePi / 180), 1e-7,
                "quotient");
}

TEST(Calculator, AnglesLieInTheHalfOpenTurn) {
    struct Case {
        cd z;
        double degrees;
    };
    const std::vector<Case> cases = {
        {{-1, 0}, 180},
        {{0, -1}, 270},
        {{0, 1}, 90},
        {{0, 0}, 0},
        {{1, -0.0}, 0},
        {{-1, -0.0}, 180},
        {{3, 4}, degreesOf({3, 4})},
        {{-3, 4}, degreesOf({-3, 4})},
        {{-3, -4}, degreesOf({-3, -4})},
        {{3, -4}, degreesOf({3, -4})},
        // A hair below the real axis: 360 less 6e-16 degrees, which rounds to the whole turn.
        {{1, -1e-17}, 0},
    };
    for (const Case& c : cases) {
        const double g = angleDegreesOf(asValue(c.z));
        EXPECT_NEAR(g, c.degrees, 1e-5) << c.z;
        EXPECT_GE(g, 0) << c.z;
        EXPECT_LT(g, 360) << c.z;
        EXPECT_FALSE(std::signbit(g)) << c.z;
    }
    EXPECT_NEAR(magnitudeOf({3, 4}), 5, 1e-15);
    // The squares overflow, the magnitude does not.
    EXPECT_NEAR(magnitudeOf({3e200, 4e200}) / 5e200, 1, 1e-15);
}

TEST(Calculator, FaultsGiveNoResult) {
    struct Case {
        const char* name;
        char operation;
        ComplexValue first, second;
        CalculatorFault fault;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"divideByZero", '/', {3, 4}, {0, 0}, CalculatorFault::undefined},
        {"lnOfZero", 'L', {0, 0}, {5, 5}, CalculatorFault::undefined},
        {"expOverflows", 'E', {1000, 0}, {0, 0}, CalculatorFault::overflow},
        {"productOverflows", '*', {1e200, 0}, {1e200, 0}, CalculatorFault::overflow},
        {"sumOverflows", '+', {1.7e308, 0}, {1.7e308, 0}, CalculatorFault::overflow},
        {"magnitudeOverflows", '+', {1.7e308, 1.7e308}, {0, 0}, CalculatorFault::overflow},
        {"quotientOverflows", '/', {1e300, 1e300}, {1e-10, 0}, CalculatorFault::overflow},
        {"quotientOfInfinity",
         '/',
         {std::numeric_limits<double>::infinity(), 0},
         {1, 0},
         CalculatorFault::overflow},
        {"divideByNegativeZero", '/', {1, 0}, {-0.0, -0.0}, CalculatorFault::undefined},
        {"lnOfInfinity",
         'L',
         {std::numeric_limits<double>::infinity(), 0},
         {0, 0},
         CalculatorFault::overflow},
        {"notANumberTerm", '-', {nan, 0}, {0, 0}, CalculatorFault::overflow},
        {"unknownOperation", '?', {1, 1}, {1, 1}, CalculatorFault::undefined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyOperation(c.operation, c.first, c.second).fault, c.fault) << c.name;
    // LN of -1 is i pi with the program's pi.
    const CalculatorOutcome ln = lnOf({-1, 0});
    EXPECT_EQ(ln.value.re, 0);
    EXPECT_DOUBLE_EQ(ln.value.im, kProgramPi);
}

// Results a double can hold come out however far the squares of the parts lie outside its range.
TEST(Calculator, ScaledDivisionAndLnKeepFiniteResults) {
    struct Case {
        const char* name;
        char operation;
        ComplexValue first, second;
        cd expected;
        double relative;
    };
    const double ln2 = std::log(2.0), ln10 = std::log(10.0);
    const std::vector<Case> cases = {
        {"byTinyReal", '/', {3, 0}, {1e-170, 0}, {3 / 1e-170, 0}, 1e-15},
        {"hugeByHuge", '/', {1e200, 0}, {1e200, 0}, {1, 0}, 0},
        {"tinyByTiny", '/', {1e-170, 0}, {1e-170, 0}, {1, 0}, 0},
        {"byHugeComplex", '/', {1, 1}, {1e200, 1e200}, {1e-200, 0}, 1e-15},
        // (3 + 4i) 1e-300 / (i 1e-300) = 4 - 3i
        {"tinyByTinyImaginary", '/', {3e-300, 4e-300}, {0, 1e-300}, {4, -3}, 1e-15},
        // (1e-10 + i 1e-300) / 1e-300 = 1e290 + i
        {"hugeRealByTiny", '/', {1e-10, 1e-300}, {1e-300, 0}, {1e290, 1}, 1e-15},
        {"quotientUnderflowsToZero", '/', {1e-300, 0}, {1e300, 0}, {0, 0}, 0},
        // ln |1e200 (1 + i)| = 200 ln 10 + ln 2 / 2, at 45 degrees
        {"lnHuge", 'L', {1e200, 1e200}, {0, 0}, {200 * ln10 + ln2 / 2, kTruePi / 4}, 1e-15},
        // |z| itself is beyond the double range, its logarithm is not.
        {"lnBeyondTheRange",
         'L',
         {1.7e308, 1.7e308},
         {0, 0},
         {std::log(1.7) + 308 * ln10 + ln2 / 2, kTruePi / 4},
         1e-15},
        // 1e-320 reads as the subnormal 2024 * 2^-1074; its logarithm to 25 digits (mpmath).
        {"lnSubnormal", 'L', {1e-320, 0}, {0, 0}, {-736.8272408909739061509869, 0}, 1e-15},
        {"lnTinyComplex",
         'L',
         {3e-200, 4e-200},
         {0, 0},
         {std::log(5.0) - 200 * ln10, std::atan(4.0 / 3)},
         1e-15},
    };
    for (const Case& c : cases) {
        const CalculatorOutcome out = applyOperation(c.operation, c.first, c.second);
        ASSERT_EQ(out.fault, CalculatorFault::none) << c.name;
        expectClose(asComplex(out.value), c.expected, c.relative, c.name);
        if (c.relative == 0) {
            EXPECT_EQ(asComplex(out.value), c.expected) << c.name;
        }
    }
    // Magnitudes whose squares leave the range.
    EXPECT_DOUBLE_EQ(magnitudeOf({3e-200, 4e-200}), 5e-200);
    EXPECT_DOUBLE_EQ(magnitudeOf({1e-170, -1e-170}), std::sqrt(2.0) * 1e-170);
    EXPECT_EQ(magnitudeOf({0, -1e-320}), 1e-320);
}

// A polar term is turned into radians with the program's pi; its angle comes back with the same
// pi, so the typed degrees show again.
TEST(Calculator, PolarTermsShowTheirDegreesAgain) {
    const std::vector<std::array<double, 2>> cases = {
        {3, 4},   {2, 90},  {1, 45},    {5, 135},       {1, 180},       {7, 200},
        {1, 270}, {2, 300}, {0.5, 359}, {1e-100, 12.5}, {1e100, 0.001}, {4, 89.999}};
    for (const auto& fields : cases) {
        const double g = angleDegreesOf(termValue(fields, 1));
        EXPECT_NEAR(g, fields[1], fields[1] * 1e-14) << fields[0] << " at " << fields[1];
    }
    // On the axes exactly, both ways.
    for (const double g : {0.0, 90.0, 180.0, 270.0, -90.0, 360.0, 540.0, -180.0}) {
        const ComplexValue z = termValue({2, g}, 1);
        EXPECT_EQ(std::fmod(g + 720, 360) == 90 || std::fmod(g + 720, 360) == 270 ? z.re : z.im, 0) << g;
        EXPECT_FALSE(std::signbit(z.re) && z.re == 0) << g;
        EXPECT_FALSE(std::signbit(z.im) && z.im == 0) << g;
        EXPECT_EQ(angleDegreesOf(z), std::fmod(g + 720, 360)) << g;
    }
}

// Rectangular numbers: the angle from the nearer half of the real axis, atan(im / re), turned into
// degrees with 180 / 3.1415927, and the half and whole turns added exactly; so an angle a hair off the
// real axis is a hair off 0, 180 or 360, not 5.3e-6 degrees off as a true-pi turn would make it.
TEST(Calculator, RectangularAnglesUseTheProgramsPi) {
    const double degreesPerRadian = 180 / 3.1415927;
    const double a34 = std::atan(4.0 / 3.0) * degreesPerRadian;  // 53.130101569274
    struct Case {
        ComplexValue z;
        double degrees;
    };
    const Case cases[] = {
        {{3, 4}, a34},
        {{-3, 4}, 180 - a34},
        {{-3, -4}, 180 + a34},
        {{3, -4}, 360 - a34},
        {{1, -1e-9}, 360 - 1e-9 * degreesPerRadian},  // 359.9999999427042, not 359.9999946
        {{1, 1e-9}, 1e-9 * degreesPerRadian},
        {{-1, 1e-9}, 180 - 1e-9 * degreesPerRadian},
        {{-1, -1e-9}, 180 + 1e-9 * degreesPerRadian},
        {{-1, 0}, 180},
        {{1e-300, 1}, 90 * kTruePi / 3.1415927},  // atan of a huge ratio is the true quarter turn
    };
    for (const Case& c : cases)
        EXPECT_NEAR(angleDegreesOf(c.z), c.degrees, 1e-12 * c.degrees) << c.z.re << " " << c.z.im;
    // No step across the real axis: within 1e-7 degrees of 180 on both sides of -1.
    EXPECT_NEAR(angleDegreesOf({-1, 1e-9}), 180, 1e-7);
    EXPECT_NEAR(angleDegreesOf({-1, -1e-9}), 180, 1e-7);
}

// ---- The command on a headless screen.

MessageTable messagesFor(char language) {
    return messageTableFor(language == 'I' ? Language::italian : Language::english);
}

// Runs the calculator alone on the keys; a script that ends leaves it open, as the user sees it.
struct Calc {
    explicit Calc(const std::string& keys, char language = 'E') : run(keys) {
        run.state.settings.language = language;
        run.state.messages = messagesFor(language);
    }
    Calc& go() {
        run.runWith(calculatorCommand);
        return *this;
    }
    // The number printed at a row between two columns.
    std::optional<double> shown(int row, int columnFrom, int columnTo) const {
        const std::string text = run.cells(row, columnFrom, columnTo);
        if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
        return std::strtod(text.c_str(), nullptr);
    }
    cd shownResult() const { return {shown(14, 3, 32).value_or(NAN), shown(14, 33, 56).value_or(NAN)}; }
    cd storedResult() const { return {run.state.calculator.result[0], run.state.calculator.result[1]}; }
    int count(const std::string& event) const { return test::countEvents(run.platform, " " + event); }
    bool underlined(int field) const {
        const int x = field % 2 == 0 ? 18 : 258, y = field < 2 ? 142 : 170;
        for (int i = 0; i < 185; ++i)
            if (run.screen.at(x + i, y) != 12) return false;
        return run.screen.at(x - 1, y) != 12 && run.screen.at(x + 185, y) != 12;
    }
    HeadlessRun run;
};

// Keys that type the four fields, starting from field 0 as the calculator opens.
std::string typeTerms(double a, double b, double c, double d) {
    auto entry = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "{Enter}%.10g{Enter}", v);
        return std::string(text);
    };
    return entry(a) + "{Tab}" + entry(b) + "\\" + entry(d) + "{Tab}" + entry(c);
}

TEST(CalculatorScreen, FirstOpeningShowsZeroTermsAndAResultWithoutAngle) {
    Calc calc("");
    calc.go();
    const HeadlessRun& r = calc.run;
    for (const int row : {10, 12, 14}) {
        EXPECT_EQ(r.cells(row, 3, 5), " 0 ") << row;
        EXPECT_EQ(r.cells(row, 33, 35), " 0 ") << row;
        EXPECT_EQ(r.cells(row, 57, 57), "i") << row;
    }
    EXPECT_EQ(r.cells(11, 28, 30), " + ");
    EXPECT_EQ(r.cells(13, 29, 29), "=");
    EXPECT_EQ(r.cells(15, 29, 29), "=");
    EXPECT_EQ(r.cells(16, 3, 57), " 0 " + std::string(23, ' ') + "m" + std::string(27, ' ') + "f");
    EXPECT_TRUE(calc.underlined(0));
    for (const int field : {1, 2, 3}) EXPECT_FALSE(calc.underlined(field)) << field;
    // The box and its two rules in colour 14, cleared inside.
    EXPECT_EQ(r.screen.at(8, 118), 14);
    EXPECT_EQ(r.screen.at(462, 231), 14);
    EXPECT_EQ(r.screen.at(9, 175), 14);
    EXPECT_EQ(r.screen.at(461, 202), 14);
    EXPECT_EQ(r.screen.at(7, 117), 0);
    EXPECT_EQ(calc.count("beep"), 0);
}

struct HelpText {
    int row, column;
    const char* text;
};

TEST(CalculatorScreen, KeyHelpInBothLanguages) {
    const std::vector<HelpText> english = {
        {3, 18, "COMPLEX NUMBERS CALCULATOR"},
        {5, 12, "$    -> quit the calculator"},
        {6, 12, "E    -> result = EXP(first term)"},
        {7, 12, "L    -> result = LN (first term)"},
        {8, 10, "enter  -> enable the selected field"},
        {18, 12, "N    -> copy the result to the first term"},
        {19, 12, "D    -> copy the result to the second term"},
        {20, 12, ">    -> change mode at the first term"},
        {21, 12, "<    -> change mode at the second term"},
        {22, 12, "\\    -> select the field vertically"},
        {23, 11, "tab   -> select the field orizontally"},
        {24, 10, "space  -> select the field sequentially"},
    };
    const std::vector<HelpText> italian = {
        {3, 16, "CALCOLATRICE A NUMERI COMPLESSI"},
        {5, 12, "$    -> abbandona la calcolatrice"},
        {6, 12, "E    -> risultato = EXP(primo termine)"},
        {7, 12, "L    -> risultato = LN(primo termine)"},
        {8, 10, "enter  -> attiva il campo selezionato"},
        {18, 12, "N    -> copia il risultato al primo termine"},
        {19, 12, "D    -> copia il risultato al secondo termine"},
        {20, 12, ">    -> cambia modo per il primo termine"},
        {21, 12, "<    -> cambia modo per il secondo termine"},
        {22, 12, "\\    -> seleziona campo verticale"},
        {23, 11, "tab   -> seleziona campo orizzontale"},
        {24, 10, "spazio -> seleziona campo a rotazione"},
    };
    for (const auto& [language, lines] : {std::pair{'E', english}, std::pair{'I', italian}}) {
        Calc calc("", language);
        calc.go();
        for (const HelpText& line : lines) {
            const std::string text = line.text;
            const int last = line.column + static_cast<int>(text.size()) - 1;
            // A blank on either side: the text stands at exactly that column.
            EXPECT_EQ(calc.run.cells(line.row, line.column - 1, last + 1), " " + text + " ") << language;
        }
    }
}

struct KeyCase {
    const char* name;
    std::string keys;  // after opening
    cd expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultByKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ResultByKeys, IsShownInBothFormsAndStored) {
    const KeyCase& c = GetParam();
    Calc calc(c.keys);
    calc.go();
    expectClose(calc.storedResult(), c.expected, 1e-12, "stored");
    expectClose(calc.shownResult(), c.expected, 1e-12, "shown");
    const double magnitude = calc.shown(16, 3, 28).value_or(NAN);
    EXPECT_NEAR(magnitude, std::abs(c.expected), std::abs(c.expected) * 1e-12 + 1e-300);
    if (c.expected != cd(0, 0)) {
        EXPECT_NEAR(calc.shown(16, 33, 56).value_or(NAN), degreesOf(c.expected), 1e-5);
    }
    EXPECT_EQ(calc.run.cells(16, 29, 29), "m");
    EXPECT_EQ(calc.run.cells(16, 57, 57), "f");
    EXPECT_EQ(calc.count("beep"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ResultByKeys,
    ::testing::Values(
        KeyCase{"threePlusFourI", typeTerms(3, 4, 0, 0), {3, 4}},
        // The same fields read as magnitude 3 at 4 degrees.
        KeyCase{"firstTermTurnedPolar", typeTerms(3, 4, 0, 0) + ">", polarTerm(3, 4)},
        KeyCase{"minusOne", typeTerms(-1, 0, 0, 0), {-1, 0}},
        KeyCase{"minusI", typeTerms(0, -1, 0, 0), {0, -1}},
        KeyCase{"subtract", typeTerms(2.5, -1, 0.5, 3) + "-", cd(2.5, -1) - cd(0.5, 3)},
        KeyCase{"multiply", typeTerms(2.5, -1, 0.5, 3) + "*", cd(2.5, -1) * cd(0.5, 3)},
        KeyCase{"divide", typeTerms(2.5, -1, 0.5, 3) + "/", cd(2.5, -1) / cd(0.5, 3)},
        KeyCase{"multiplyPolar", typeTerms(2, 30, 4, 100) + "*><", polarTerm(2, 30) * polarTerm(4, 100)},
        KeyCase{"dividePolar", typeTerms(2, 30, 4, 100) + "/><", polarTerm(2, 30) / polarTerm(4, 100)},
        KeyCase{"divideMixed", typeTerms(2, 30, 4, 100) + "/<", cd(2, 30) / polarTerm(4, 100)},
        KeyCase{"subtractPolarSecond", typeTerms(1, 1, 2, 45) + "<-", cd(1, 1) - polarTerm(2, 45)},
        KeyCase{"exp", typeTerms(0.5, 2, 7, 7) + "E", std::exp(cd(0.5, 2))},
        KeyCase{"expOfPolar", typeTerms(2, 60, 7, 7) + "E>", std::exp(polarTerm(2, 60))},
        KeyCase{"lnOfMinusOne", typeTerms(-1, 0, 7, 7) + "L", {0, kProgramPi}},
        KeyCase{"lnOfPolar", typeTerms(2, 60, 7, 7) + "L>", std::log(polarTerm(2, 60))},
        KeyCase{"divideByTiny", typeTerms(3, 0, 1e-170, 0) + "/", {3e170, 0}},
        KeyCase{"divideHugeByHuge", typeTerms(1e200, 0, 1e200, 0) + "/", {1, 0}},
        KeyCase{"divideTinyByTiny", typeTerms(1e-170, 0, 1e-170, 0) + "/", {1, 0}},
        KeyCase{"lnOfSubnormal", typeTerms(1e-320, 0, 0, 0) + "L", {-736.8272408909739061509869, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts as shown: the typed degrees of a polar term come back exactly, and LN of a subnormal
// number shows its logarithm (computed to 25 digits with mpmath) in 16 digits.
TEST(CalculatorScreen, AnglesAndScaledResultsShowTheirExactText) {
    struct Case {
        const char* name;
        std::string keys;
        int row, column;
        std::string text;  // the sign position, the digits and the blank after
    };
    const std::vector<Case> cases = {
        {"threeAtFourDegrees", typeTerms(3, 4, 0, 0) + ">", 16, 33, " 4 "},
        {"twoAtNinetyDegrees", typeTerms(2, 90, 0, 0) + ">", 16, 33, " 90 "},
        {"oneAtTwoHundredDegrees", typeTerms(1, 200, 0, 0) + ">", 16, 33, " 200 "},
        {"twoAtTwoHundredSeventyDegrees", typeTerms(2, 270, 0, 0) + ">", 16, 33, " 270 "},
        {"twoAtOneHundredEightyDegrees", typeTerms(2, 180, 0, 0) + ">", 14, 33, " 0 "},
        {"justBelowTheRealAxis", typeTerms(1, -1e-9, 0, 0), 16, 33, " 359.9999999427042 "},
        {"minusOne", typeTerms(-1, 0, 0, 0), 16, 33, " 180 "},
        {"lnOfSubnormal", typeTerms(1e-320, 0, 0, 0) + "L", 14, 3, "-736.8272408909739 "},
        {"lnOfSubnormalImaginary", typeTerms(1e-320, 0, 0, 0) + "L", 14, 33, " 0 "},
        {"hugeByHuge", typeTerms(1e200, 0, 1e200, 0) + "/", 14, 3, " 1 "},
    };
    for (const Case& c : cases) {
        Calc calc(c.keys);
        calc.go();
        EXPECT_EQ(calc.run.cells(c.row, c.column, c.column + static_cast<int>(c.text.size()) - 1), c.text)
            << c.name;
        EXPECT_EQ(calc.count("beep"), 0) << c.name;
    }
}

TEST(CalculatorScreen, OperationsAreShownInTheirRow) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"+", " + "}, {"-", " - "}, {"*", " * "}, {"/", " / "}, {"E", "EXP"}, {"L", "LN "}, {"E+", " + "}};
    for (const auto& [keys, text] : cases) {
        Calc calc("{Enter}1{Enter}{Tab}{Tab}\\{Enter}1{Enter}" + keys);
        calc.go();
        EXPECT_EQ(calc.run.cells(11, 27, 31), " " + text + " ") << keys;
        EXPECT_EQ(calc.run.state.calculator.operation, keys.back()) << keys;
    }
}

class Failures : public ::testing::TestWithParam<char> {};

TEST_P(Failures, DivisionByZeroShowsTheBannerAndKeepsTheResult) {
    const char language = GetParam();
    // 3 + i4 is the result before "/" meets the zero second term; "N" copies that, not an error.
    Calc calc(typeTerms(3, 4, 0, 0) + "/", language);
    calc.go();
    const std::string banner = messagesFor(language).msgErrorBanner;
    EXPECT_EQ(calc.run.cells(14, 3, 2 + static_cast<int>(banner.size())), banner);
    EXPECT_EQ(calc.run.cells(16, 3, 2 + static_cast<int>(banner.size())), banner);
    EXPECT_EQ(calc.count("beep"), 1);
    EXPECT_EQ(calc.count("wait 1.000"), 0);
    EXPECT_EQ(calc.storedResult(), cd(3, 4));

    Calc copied(typeTerms(3, 4, 0, 0) + "/N", language);
    copied.go();
    EXPECT_EQ(copied.run.state.calculator.first, (std::array<double, 2>{3, 4}));
    EXPECT_EQ(copied.run.cells(10, 3, 5), " 3 ");
    EXPECT_EQ(copied.run.cells(10, 33, 35), " 4 ");
}

TEST_P(Failures, LnOfZeroShowsTheBannerAndKeepsTheResult) {
    const char language = GetParam();
    Calc calc(typeTerms(0, 0, 5, -2) + "L", language);
    calc.go();
    const std::string banner = messagesFor(language).msgErrorBanner;
    EXPECT_EQ(calc.run.cells(14, 3, 2 + static_cast<int>(banner.size())), banner);
    EXPECT_EQ(calc.run.cells(16, 3, 2 + static_cast<int>(banner.size())), banner);
    EXPECT_EQ(calc.count("beep"), 1);
    EXPECT_EQ(calc.storedResult(), cd(5, -2));
}

TEST_P(Failures, OverflowBeepsTwiceAroundAPauseAndStaysOpen) {
    const char language = GetParam();
    // EXP of 1000 is beyond the double range; the calculator goes on with the next key.
    Calc calc(typeTerms(1000, 0, 1, 0) + "E", language);
    calc.go();
    const std::string banner = messagesFor(language).msgErrorBanner;
    EXPECT_EQ(calc.run.cells(14, 3, 2 + static_cast<int>(banner.size())), banner);
    const std::vector<std::string>& events = calc.run.platform.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].ends_with(" beep"));
    EXPECT_TRUE(events[1].ends_with(" wait 1.000"));
    EXPECT_TRUE(events[2].ends_with(" beep"));
    EXPECT_EQ(calc.storedResult(), cd(1001, 0));
    EXPECT_EQ(calc.run.line(14).find("nan"), std::string::npos);
    EXPECT_EQ(calc.run.line(14).find("inf"), std::string::npos);

    Calc after(typeTerms(1000, 0, 1, 0) + "E-", language);
    after.go();
    EXPECT_EQ(after.shownResult(), cd(999, 0));
}

INSTANTIATE_TEST_SUITE_P(Languages, Failures, ::testing::Values('E', 'I'), [](const auto& info) {
    return std::string(info.param == 'E' ? "English" : "Italian");
});

TEST(CalculatorScreen, ResultCopiesBackAsARectangularTerm) {
    // A result from polar terms, copied into a term that was polar itself.
    const cd expected = polarTerm(2, 30) * polarTerm(4, 100);
    for (const char* copyKey : {"N", "D"}) {
        Calc calc(typeTerms(2, 30, 4, 100) + "*><" + copyKey);
        calc.go();
        const CalculatorState& c = calc.run.state.calculator;
        const bool first = copyKey[0] == 'N';
        const std::array<double, 2>& term = first ? c.first : c.second;
        const int row = first ? 10 : 12;
        expectClose({term[0], term[1]}, expected, 1e-13, copyKey);
        EXPECT_EQ(first ? c.firstPolar : c.secondPolar, 0) << copyKey;
        EXPECT_EQ(first ? c.secondPolar : c.firstPolar, 1) << copyKey;
        EXPECT_EQ(calc.run.cells(row, 57, 57), "i") << copyKey;
        EXPECT_NEAR(calc.shown(row, 3, 32).value_or(NAN), expected.real(), 1e-12) << copyKey;
        EXPECT_NEAR(calc.shown(row, 33, 56).value_or(NAN), expected.imag(), 1e-12) << copyKey;
        // Computed again with the copied term: 8 at 130 degrees times or by the other polar term.
        const cd other = first ? polarTerm(4, 100) : polarTerm(2, 30);
        expectClose(calc.storedResult(), expected * other, 1e-12, copyKey);
    }
}

TEST(CalculatorScreen, SelectionMovesTheUnderline) {
    struct Case {
        const char* keys;
        int field;
    };
    const std::vector<Case> cases = {{"", 0},     {" ", 1},        {"  ", 2},   {"   ", 3},
                                     {"    ", 0}, {"{Tab}", 1},    {"\\", 2},   {"\\{Tab}", 3},
                                     {"\\\\", 0}, {"   {Tab}", 2}, {"   \\", 1}};
    for (const Case& c : cases) {
        Calc calc(c.keys);
        calc.go();
        EXPECT_EQ(calc.run.state.calculator.selectedField, c.field) << c.keys;
        for (int field = 0; field < 4; ++field) EXPECT_EQ(calc.underlined(field), field == c.field) << c.keys;
    }
}

TEST(CalculatorScreen, EnterThenEnterSetsTheFieldToZero) {
    Calc calc("{Enter}7{Enter}{Tab}{Enter}2{Enter}{Tab}{Enter}{Enter}");
    calc.go();
    EXPECT_EQ(calc.run.state.calculator.first, (std::array<double, 2>{0, 2}));
    EXPECT_EQ(calc.storedResult(), cd(0, 2));
}

TEST(CalculatorScreen, FieldsTakeEighteenCharacters) {
    struct Case {
        const char* keys;
        int row, column, limit;
        std::size_t index;
    };
    const std::string digits = "12345678901234567890123";
    const std::vector<Case> cases = {
        {"", 10, 4, 22, 0}, {"{Tab}", 10, 34, 52, 1}, {"\\", 12, 4, 22, 0}, {"\\{Tab}", 12, 34, 52, 1}};
    for (const Case& c : cases) {
        // Left open after the entry, the limit of that field is still in force.
        Calc open(std::string(c.keys) + "{Enter}" + digits + "{Enter}");
        open.go();
        EXPECT_EQ(open.run.state.panel.inputRightLimit, c.limit) << c.keys;
        EXPECT_EQ(open.run.cells(c.row, c.column, c.column + 18), digits.substr(0, 18) + " ") << c.keys;
        const CalculatorState& s = open.run.state.calculator;
        const std::array<double, 2>& term = c.row == 10 ? s.first : s.second;
        EXPECT_EQ(term[c.index], 123456789012345678.0) << c.keys;

        Calc closed(std::string(c.keys) + "{Enter}" + digits + "{Enter}$");
        closed.go();
        EXPECT_TRUE(closed.run.ended);
        EXPECT_EQ(closed.run.state.panel.inputRightLimit, 79) << c.keys;
    }
}

TEST(CalculatorScreen, EditingBlanksTheOldEntryFirst) {
    Calc calc("{Enter}-123456.75{Enter}{Enter}5{Enter}");
    calc.go();
    EXPECT_EQ(calc.run.cells(10, 3, 26), std::string(" 5") + std::string(22, ' '));
    EXPECT_EQ(calc.run.cells(10, 33, 35), " 0 ");
}

TEST(CalculatorScreen, OtherKeysDoNothing) {
    Calc quiet(typeTerms(3, 4, 1, 2) + "*");
    quiet.go();
    Calc busy(typeTerms(3, 4, 1, 2) + "*" + "elndwWxq1{Esc}{Up}{Home}{F11}{Bksp}#?=");
    busy.go();
    EXPECT_FALSE(busy.run.ended);
    EXPECT_TRUE(test::sameScreen(quiet.run.screen, busy.run.screen));
    EXPECT_EQ(busy.storedResult(), quiet.storedResult());
    EXPECT_EQ(busy.run.state.calculator.operation, '*');
    EXPECT_EQ(busy.count("beep"), 0);
}

// ---- Inside the running program, over the chart.

// A grid picture whose three lists put distinct pixel patterns over the whole chart.
std::string testPicture() {
    return test::patternPictureFile({.firstRow = 5,
                                     .rowStep = 5,
                                     .rowLimit = 345,
                                     .firstColumn = 3,
                                     .columnShift = 2,
                                     .columnStep = 11,
                                     .columnLimit = 468});
}

// The calculator on a function key, with the screen caught just before it opens and after it closes.
std::unique_ptr<Raster> screenBefore, screenAfter;
void calculatorWatched(Program& p) {
    screenBefore = std::make_unique<Raster>(p.screen);
    calculatorCommand(p);
    screenAfter = std::make_unique<Raster>(p.screen);
}

class CalculatorInProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.pic", testPicture());
        screenBefore.reset();
        screenAfter.reset();
    }
    std::unique_ptr<HeadlessRun> run(const std::string& keys, char language = 'E') {
        dir.write("vdx.cfg", std::string("299.792\n20\n\n") + language + "\n");
        auto r = std::make_unique<HeadlessRun>(test::kToMainLoop + keys);
        r->program.functionKeys.handlers[10] = calculatorWatched;
        r->run();
        return r;
    }
    TempDir dir;
};

TEST_F(CalculatorInProgram, ChartComesBackPixelForPixel) {
    // All three grids and the Q arcs, a start point and two elements drawn under the box.
    const std::string network =
        "{F2}{F3}{F4}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P{Right*40}{Up*30}";
    for (const char language : {'E', 'I'}) {
        const auto r =
            run(network + "{F10}" + typeTerms(3, 4, 0, 0) + "/>{Space}{Enter}1e400{Enter}E$", language);
        ASSERT_TRUE(screenBefore && screenAfter) << language;
        EXPECT_EQ(r->state.design.elementCount, 2) << language;
        // Something worth restoring lay under the box and the key help.
        int covered = 0;
        for (int y = 117; y <= 232; ++y)
            for (int x = 7; x <= 463; ++x) covered += screenBefore->at(x, y) != 0;
        EXPECT_GT(covered, 1000) << language;
        EXPECT_TRUE(test::sameScreen(*screenBefore, *screenAfter)) << language;
        EXPECT_EQ(r->screen.viewport().x1, 1) << language;  // back in the chart viewport
        EXPECT_EQ(r->state.panel.inputRightLimit, 79) << language;
    }
}

TEST_F(CalculatorInProgram, TermsRepresentationsAndOperationSurviveReopening) {
    // Field 2 selected, second term polar, operation "/", closed, then opened again and left open.
    const auto r = run("{F10}" + typeTerms(2, 30, 4, 100) + "/<$" + "{F10}");
    const CalculatorState& c = r->state.calculator;
    EXPECT_EQ(c.first, (std::array<double, 2>{2, 30}));
    EXPECT_EQ(c.second, (std::array<double, 2>{4, 100}));
    EXPECT_EQ(c.firstPolar, 0);
    EXPECT_EQ(c.secondPolar, 1);
    EXPECT_EQ(c.operation, '/');
    EXPECT_EQ(c.selectedField, 0);
    EXPECT_EQ(r->cells(10, 3, 5), " 2 ");
    EXPECT_EQ(r->cells(10, 33, 36), " 30 ");
    EXPECT_EQ(r->cells(10, 57, 57), "i");
    EXPECT_EQ(r->cells(12, 3, 5), " 4 ");
    EXPECT_EQ(r->cells(12, 33, 37), " 100 ");
    EXPECT_EQ(r->cells(12, 57, 57), "f");
    EXPECT_EQ(r->cells(11, 28, 30), " / ");
    // The result shown on reopening is computed afresh from the kept terms.
    const cd expected = cd(2, 30) / polarTerm(4, 100);
    expectClose({c.result[0], c.result[1]}, expected, 1e-12, "result");
    const std::string shownRe = r->cells(14, 3, 32), shownIm = r->cells(14, 33, 56);
    expectClose({std::strtod(shownRe.c_str(), nullptr), std::strtod(shownIm.c_str(), nullptr)}, expected,
                1e-12, "shown");
    // Only field 0 is underlined.
    EXPECT_EQ(r->screen.at(18, 142), 12);
    EXPECT_NE(r->screen.at(18, 170), 12);
}

}  // namespace
}  // namespace vdx
