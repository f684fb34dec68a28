#include "commands/calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "layout/panel_layout.h"
#include "output/hardcopy.h"
#include "panel/panel.h"
#include "platform/keys.h"
#include "rf/numbers.h"
#include "text/number_entry.h"
#include "text/number_format.h"

namespace vdx {
namespace {

bool finite(ComplexValue z) {
    return std::isfinite(z.re) && std::isfinite(z.im);
}

CalculatorOutcome failed(CalculatorFault fault) {
    CalculatorOutcome out;
    out.fault = fault;
    return out;
}

// Every result must be shown with its magnitude, so a magnitude beyond the double range fails too.
CalculatorOutcome checked(ComplexValue z) {
    if (!finite(z) || !std::isfinite(magnitudeOf(z))) return failed(CalculatorFault::overflow);
    return CalculatorOutcome{z, CalculatorFault::none};
}

// ---- Screen layout: text rows and columns, full-screen pixels.

constexpr int kFirstRow = 10, kOperationRow = 11, kSecondRow = 12;
// "=" above the result rows, the operation one column left of it.
constexpr int kEqualsRow1 = 13, kEqualsRow2 = 15, kEqualsColumn = 29, kOperationColumn = 28;
constexpr int kResultRow = 14, kPolarRow = 16;
constexpr int kFieldColumn1 = 3, kFieldColumn2 = 33, kLetterColumn = 57;
constexpr int kUnderlineColour = 12;
constexpr int kUnderlineLengthPx = 185;
constexpr int kDefaultRightLimit = 79;

struct FieldPlace {
    int row, column, rightLimit;
    int underlineXPx, underlineYPx;
};
constexpr std::array<FieldPlace, 4> kFields = {{
    {kFirstRow, 4, 22, 18, 142},
    {kFirstRow, 34, 52, 258, 142},
    {kSecondRow, 4, 22, 18, 170},
    {kSecondRow, 34, 52, 258, 170},
}};

struct HelpLine {
    int row, column;
    std::string_view text;
};
constexpr std::array<HelpLine, 12> kEnglishHelp = {{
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
}};
constexpr std::array<HelpLine, 12> kItalianHelp = {{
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
}};

bool knownOperation(char operation) {
    return operation == '+' || operation == '-' || operation == '*' || operation == '/' || operation == 'E' ||
           operation == 'L';
}

std::string_view operationText(char operation) {
    switch (operation) {
        case '-':
            return " - ";
        case '*':
            return " * ";
        case '/':
            return " / ";
        case 'E':
            return "EXP";
        case 'L':
            return "LN ";
        default:
            return " + ";
    }
}

void printNumberAt(Program& p, int row, int column, double value) {
    printAt(p, row, column, printedNumber(value));
}

void showTerm(Program& p, int row, const std::array<double, 2>& fields, int polar) {
    printAt(p, row, kFieldColumn1, std::string(54, ' '));
    printNumberAt(p, row, kFieldColumn1, fields[0]);
    printNumberAt(p, row, kFieldColumn2, fields[1]);
    printAt(p, row, kLetterColumn, polar == 1 ? "f" : "i");
}

void drawUnderline(Program& p, int field, int colour) {
    const FieldPlace& place = kFields[static_cast<std::size_t>(field & 3)];
    p.screen.line(place.underlineXPx, place.underlineYPx, place.underlineXPx + kUnderlineLengthPx - 1,
                  place.underlineYPx, colour);
}

void selectField(Program& p, int field) {
    auto& c = p.state.calculator;
    drawUnderline(p, c.selectedField, 0);
    c.selectedField = field & 3;
    drawUnderline(p, c.selectedField, kUnderlineColour);
}

void showErrorBanner(Program& p) {
    setColour(p, 12);
    printAt(p, kResultRow, kFieldColumn1, p.state.messages.msgErrorBanner);
    printAt(p, kPolarRow, kFieldColumn1, p.state.messages.msgErrorBanner);
    setColour(p, 15);
}

void showResult(Program& p, ComplexValue z) {
    printAt(p, kResultRow, kFieldColumn1, std::string(54, ' ') + "i");
    printNumberAt(p, kResultRow, kFieldColumn1, z.re);
    printNumberAt(p, kResultRow, kFieldColumn2, z.im);
    printAt(p, kPolarRow, kFieldColumn1, std::string(26, ' ') + "m" + std::string(27, ' ') + "f");
    printNumberAt(p, kPolarRow, kFieldColumn1, magnitudeOf(z));
    if (z.re != 0 || z.im != 0) printNumberAt(p, kPolarRow, kFieldColumn2, angleDegreesOf(z));
}

// A failed computation leaves the stored result as it was.
void compute(Program& p) {
    auto& c = p.state.calculator;
    const CalculatorOutcome out =
        applyOperation(c.operation, termValue(c.first, c.firstPolar), termValue(c.second, c.secondPolar));
    switch (out.fault) {
        case CalculatorFault::none:
            c.result = {out.value.re, out.value.im};
            showResult(p, out.value);
            break;
        case CalculatorFault::undefined:
            p.platform.beep();
            showErrorBanner(p);
            break;
        case CalculatorFault::overflow:
            showErrorBanner(p);
            p.platform.beep();
            p.platform.sleepFor(1);
            p.platform.beep();
            break;
    }
}

void showOperation(Program& p) {
    printAt(p, kOperationRow, kOperationColumn, operationText(p.state.calculator.operation));
    printAt(p, kEqualsRow1, kEqualsColumn, "=");
    printAt(p, kEqualsRow2, kEqualsColumn, "=");
    compute(p);
}

void editSelectedField(Program& p) {
    auto& c = p.state.calculator;
    const FieldPlace& place = kFields[static_cast<std::size_t>(c.selectedField & 3)];
    printAt(p, place.row, place.column - 1,
            std::string(static_cast<std::size_t>(place.rightLimit - place.column + 5), ' '));
    p.state.panel.inputRightLimit = place.rightLimit;
    const InputResult typed = inputField(p, place.row, place.column, kUnitlessField);
    std::array<double, 2>& term = c.selectedField < 2 ? c.first : c.second;
    if (typed.cancelled) {
        // The term keeps its value; its row shows it again.
        showTerm(p, place.row, term, c.selectedField < 2 ? c.firstPolar : c.secondPolar);
        return;
    }
    term[static_cast<std::size_t>(c.selectedField & 1)] = typed.value;
    compute(p);
}

void toggleRepresentation(Program& p, int row, int& polar) {
    polar = polar == 1 ? 0 : 1;
    printAt(p, row, kLetterColumn, polar == 1 ? "f" : "i");
    compute(p);
}

void copyResultTo(Program& p, int row, std::array<double, 2>& term, int& polar) {
    term = p.state.calculator.result;
    polar = 0;
    showTerm(p, row, term, polar);
    compute(p);
}

void drawCalculator(Program& p) {
    auto& c = p.state.calculator;
    p.screen.fillBox(7, 117, 463, 232, 0);
    p.screen.box(8, 118, 462, 231, kFrameColour);
    p.screen.line(9, 175, 461, 175, kFrameColour);
    p.screen.line(9, 202, 461, 202, kFrameColour);
    setColour(p, 15);
    for (const HelpLine& line : p.state.settings.language == 'I' ? kItalianHelp : kEnglishHelp)
        printAt(p, line.row, line.column, line.text);
    showTerm(p, kFirstRow, c.first, c.firstPolar);
    showTerm(p, kSecondRow, c.second, c.secondPolar);
    c.selectedField = 3;
    selectField(p, 0);
    showOperation(p);
}

}  // namespace

ComplexValue rectangularFromPolar(double magnitude, double angleDeg) {
    // Within half a turn of the positive real axis first (exactly: remainder rounds nothing), then
    // within a quarter turn of the nearer half.
    double fromAxis = std::remainder(angleDeg, 360.0);
    double half = 1;
    if (std::fabs(fromAxis) > 90) {
        fromAxis -= std::copysign(180.0, fromAxis);
        half = -1;
    }
    if (std::fabs(fromAxis) == 90) return {0, half * std::copysign(magnitude, fromAxis)};
    const double radians = fromAxis * kPi / 180;
    // + 0.0 turns the -0 of a negated zero into 0.
    return {half * magnitude * std::cos(radians) + 0.0, half * magnitude * std::sin(radians) + 0.0};
}

ComplexValue termValue(const std::array<double, 2>& fields, int polar) {
    if (polar == 1) return rectangularFromPolar(fields[0], fields[1]);
    return {fields[0], fields[1]};
}

namespace {

// The exponent that brings the larger part of z into [1, 2); z must be finite and not zero.
int scaleExponent(ComplexValue z) {
    return std::ilogb(std::max(std::fabs(z.re), std::fabs(z.im)));
}

// z times 2^e: exact, so that arithmetic on scaled parts rounds as it would on the parts themselves.
ComplexValue scaled(ComplexValue z, int e) {
    return {std::scalbn(z.re, e), std::scalbn(z.im, e)};
}

}  // namespace

double magnitudeOf(ComplexValue z) {
    const double s = z.re * z.re + z.im * z.im;
    if (std::isfinite(s) && (s >= std::numeric_limits<double>::min() || (z.re == 0 && z.im == 0)))
        return std::sqrt(s);
    if (!finite(z)) return std::sqrt(s);
    // The squares overflow or underflow while the magnitude itself may be representable.
    return std::hypot(z.re, z.im);
}

double angleDegreesOf(ComplexValue z) {
    if (z.re == 0) return z.im > 0 ? 90 : z.im < 0 ? 270 : 0;
    // From the nearer half of the real axis, as rectangularFromPolar measures; the 180 and 360 added
    // are exact, so the angle passes the real axis without a step. On the axis atan gives a zero,
    // perhaps -0, which the addition turns into 0.
    const double offset = z.re < 0 ? 180 : z.im < 0 ? 360 : 0;
    const double g = std::atan(z.im / z.re) * 180 / kPi + offset;
    return g >= 360 ? 0 : g;
}

double angleRadiansOf(ComplexValue z) {
    const double a = z.re, b = z.im;
    if (a == 0) return b > 0 ? kPi / 2 : b < 0 ? 3 * kPi / 2 : 0;
    const double t = std::atan(b / a);
    if (a < 0) return t + kPi;
    if (b < 0) return t + 2 * kPi;
    return t == 0 ? 0 : t;
}

CalculatorOutcome addTerms(ComplexValue first, ComplexValue second) {
    return checked({first.re + second.re, first.im + second.im});
}

CalculatorOutcome subtractTerms(ComplexValue first, ComplexValue second) {
    return checked({first.re - second.re, first.im - second.im});
}

CalculatorOutcome multiplyTerms(ComplexValue first, ComplexValue second) {
    const double a = first.re, b = first.im, c = second.re, d = second.im;
    return checked({c * a - d * b, d * a + c * b});
}

CalculatorOutcome divideTerms(ComplexValue first, ComplexValue second) {
    if (!finite(first) || !finite(second)) return failed(CalculatorFault::overflow);
    if (second.re == 0 && second.im == 0) return failed(CalculatorFault::undefined);
    if (first.re == 0 && first.im == 0) return checked({0, 0});
    // Both terms scaled by powers of two to parts below 2: neither the squares of the divisor nor
    // the products can overflow or underflow, and the quotient is exactly ((ca + db) + i (cb - ad)) / n
    // scaled back. Only a quotient beyond the double range is an overflow.
    const int firstExponent = scaleExponent(first), secondExponent = scaleExponent(second);
    const ComplexValue u = scaled(first, -firstExponent), v = scaled(second, -secondExponent);
    const double a = u.re, b = u.im, c = v.re, d = v.im;
    const double n = c * c + d * d;
    const ComplexValue quotient{(c * a + d * b) / n, (c * b - a * d) / n};
    return checked(scaled(quotient, firstExponent - secondExponent));
}

CalculatorOutcome expOf(ComplexValue z) {
    if (!finite(z)) return failed(CalculatorFault::overflow);
    const double e = std::exp(z.re);
    return checked({e * std::cos(z.im), e * std::sin(z.im)});
}

CalculatorOutcome lnOf(ComplexValue z) {
    if (!finite(z)) return failed(CalculatorFault::overflow);
    if (z.re == 0 && z.im == 0) return failed(CalculatorFault::undefined);
    double lnMagnitude = std::log(magnitudeOf(z));
    if (!std::isfinite(lnMagnitude)) {
        // |z| beyond the double range: ln |z| = ln |z 2^-e| + e ln 2.
        const int e = scaleExponent(z);
        lnMagnitude = std::log(magnitudeOf(scaled(z, -e))) + e * std::numbers::ln2;
    }
    return checked({lnMagnitude, angleRadiansOf(z)});
}

CalculatorOutcome applyOperation(char operation, ComplexValue first, ComplexValue second) {
    switch (operation) {
        case '+':
            return addTerms(first, second);
        case '-':
            return subtractTerms(first, second);
        case '*':
            return multiplyTerms(first, second);
        case '/':
            return divideTerms(first, second);
        case 'E':
            return expOf(first);
        case 'L':
            return lnOf(first);
        default:
            return failed(CalculatorFault::undefined);
    }
}

void calculatorCommand(Program& p) {
    auto& c = p.state.calculator;
    // A loaded network may carry anything here; the calculator only knows its six operations.
    if (!knownOperation(c.operation)) c.operation = '+';
    const Viewport before = p.screen.viewport();
    setFullViewport(p);
    saveChartArea(p);
    drawCalculator(p);
    for (;;) {
        const std::string key = p.platform.readKey();
        if (key.size() != 1) continue;  // extended keys
        const char k = key[0];
        if (k == '$') break;
        switch (k) {
            case kKeyEnter:
                editSelectedField(p);
                break;
            case ' ':
                selectField(p, c.selectedField + 1);
                break;
            case kKeyTab:
                selectField(p, c.selectedField ^ 1);
                break;
            case '\\':
                selectField(p, c.selectedField ^ 2);
                break;
            case '>':
                toggleRepresentation(p, kFirstRow, c.firstPolar);
                break;
            case '<':
                toggleRepresentation(p, kSecondRow, c.secondPolar);
                break;
            case '+':
            case '-':
            case '*':
            case '/':
            case 'E':
            case 'L':
                c.operation = k;
                showOperation(p);
                break;
            case 'N':
                copyResultTo(p, kFirstRow, c.first, c.firstPolar);
                break;
            case 'D':
                copyResultTo(p, kSecondRow, c.second, c.secondPolar);
                break;
            case 'W':
                // Prints the screen with the calculator on it; the calculator draws on the whole
                // screen, which the hardcopy leaves at the chart viewport.
                hardcopyCommand(p);
                setFullViewport(p);
                break;
            default:
                break;
        }
    }
    p.state.panel.inputRightLimit = kDefaultRightLimit;
    setFullViewport(p);
    restoreChartArea(p);
    p.screen.setViewport(before.x1, before.y1, before.x2, before.y2);
}

}  // namespace vdx
