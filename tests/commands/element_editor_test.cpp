// The element list numbers, the F8 dialog, the F6 selection and the "U" box, driven headless.
#include "commands/element_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "panel/element_rows.h"
#include "program/function_keys.h"
#include "rf/element_kinds.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

constexpr const char* kItalianConfig = "299.792\n20\n\nI\n";
constexpr const char* kStartPanelText = "start values";

// Stands in for the start commands: a start point at Γ = (0, 0.8), above the chart band that the
// line dialog covers, with start values on the prompt rows that the dialogs must put back.
void startForTest(Program& p) {
    p.state.engine.gammaTable[0] = {0.0, 0.8, 1};
    printAt(p, 22, 60, kStartPanelText);
    p.state.saves.panelSaved = 1;
    serviceEvents(p);
}

void startWithoutPanel(Program& p) {
    p.state.engine.gammaTable[0] = {0.0, 0.8, 1};
    serviceEvents(p);
}

class Editor : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    // The program after the keys, with F6, F8, F9 and F10 bound to the selection, the editor, the
    // stand-in start and the parameter box.
    // F7 may be given another handler.
    static std::unique_ptr<HeadlessRun> after(const std::string& keys, FunctionKeyHandler f7 = nullptr) {
        auto run = std::make_unique<HeadlessRun>(kToMainLoop + keys);
        auto& handlers = run->program.functionKeys.handlers;
        handlers[7] = f7;
        handlers[6] = selectNextElement;
        handlers[8] = editElement;
        handlers[9] = startForTest;
        handlers[10] = showElementParameters;
        run->run();
        return run;
    }
    // Beeps after the one of the start-up screen.
    static int beepsAfterStart(const HeadlessRun& run) { return test::beeps(run.platform) - 1; }
    TempDir dir;
};

// Keys that fill the network: parallel capacitors of 1 to 8 pF.
const std::string kEightCapacitors =
    "{F8}C1{Enter}P{F8}C2{Enter}P{F8}C3{Enter}P{F8}C4{Enter}P{F8}C5{Enter}P{F8}C6{Enter}P{F8}C7{Enter}P{F8}"
    "C8{Enter}P";

// The list row and the parameter box show the double correctly rounded, nothing copied to single
// precision or scaled first. Expected texts: Python's decimal module, Decimal(value) (the exact binary
// value) rounded half to even to three or four significant digits; the exact values are noted where they
// decide the last digit.
TEST(ElementListNumber, CorrectlyRoundedDouble) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "+0.00E+00"},
        {0.7, "+7.00E-01"},
        {0.9, "+9.00E-01"},
        {4.7, "+4.70E+00"},
        {2.345, "+2.35E+00"},   // 2.34500000000000019539...
        {1.135, "+1.14E+00"},   // 1.13500000000000000888...
        {1.095, "+1.09E+00"},   // 1.09499999999999997335...
        {0.015, "+1.50E-02"},   // 0.01499999999999999944...
        {9.96, "+9.96E+00"},    //
        {-9.96, "-9.96E+00"},   // the sign takes the first position
        {99.6, "+9.96E+01"},    //
        {0.0995, "+9.95E-02"},  // 0.09950000000000000510...
        {1234.5, "+1.23E+03"},  // exact: the tie goes to the even digit
        {1e39, "+1.00E+39"},    // beyond single precision
        {-1e39, "-1.00E+39"},
        {1e100, "%+1E+100 "},  // too wide: "%" and what fits the cell, which ends before the connection
        {std::nan(""), "+0.00E+00"},
    };
    for (const Case& c : cases) EXPECT_EQ(elementListNumber(c.value), c.expected) << c.value;
}

TEST(ParameterBoxNumber, CorrectlyRoundedDouble) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] =
        {
            {0, "+0.000E+00"},       {0.49999, "+5.000E-01"}, {0.6599, "+6.599E-01"},
            {-0.6599, "-6.599E-01"}, {99.99, "+9.999E+01"},   {0.65999999, "+6.600E-01"},
            {1.2345, "+1.234E+00"},   // 1.23449999999999993072...
            {0.99995, "+1.000E+00"},  // 0.99995000000000000550...
            {1.0005, "+1.000E+00"},   // 1.00049999999999994493...
            {75, "+7.500E+01"},      {-2e-200, "%-2.0E-200"},
        };
    for (const Case& c : cases) EXPECT_EQ(parameterBoxNumber(c.value), c.expected) << c.value;
}

TEST_F(Editor, F8WithoutStartImpedanceOnlyBeeps) {
    const auto before = after("");
    const auto run = after("{F8}");
    EXPECT_EQ(beepsAfterStart(*run), 1);
    EXPECT_EQ(run->state.design.elementCount, 0);
    EXPECT_TRUE(test::sameScreen(before->screen, run->screen));
}

TEST_F(Editor, StoresEveryKindAsTypedAndShowsItsListRow) {
    const auto run = after(
        "{F9}{F8}Z50{Enter}-25{Enter}S{F8}L1.5{Enter}P{F8}T.5{Enter}75{Enter}.66{Enter}.1{Enter}3{F8}M2{"
        "Enter}"
        "{F8}C-22{Enter}S");
    const auto& s = run->state;
    ASSERT_EQ(s.design.elementCount, 5);
    struct Row {
        double kind, value, connection, ztx, speed, loss;
        const char* listRow;
    };
    // Kinds that ask fewer questions keep the reactance, line impedance, speed and loss last typed.
    const Row rows[] = {
        {90, 50, 83, -25, 0, 0, "Z +5.00E+01 S A-Z "},    {76, 1.5, 80, -25, 0, 0, "L +1.50E+00 P S-X "},
        {84, .5, 51, 75, .66, .1, "T +5.00E-01 3 D-C "},  {77, 2, 32, 75, .66, .1, "M +2.00E+00   F-V "},
        {67, -22, 83, 75, .66, .1, "C -2.20E+01 S G-B "},
    };
    for (int i = 1; i <= 5; ++i) {
        const Row& r = rows[i - 1];
        const Element& e = s.design.elementTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.kind, r.kind) << i;
        EXPECT_EQ(e.value, r.value) << i;
        EXPECT_EQ(e.connection, r.connection) << i;
        EXPECT_EQ(e.ztx, r.ztx) << i;
        EXPECT_EQ(e.speedFactor, r.speed) << i;
        EXPECT_EQ(e.attenuation, r.loss) << i;
        EXPECT_EQ(run->cells(i + 12, 60, 77), r.listRow) << i;
        EXPECT_EQ(s.engine.gammaTable[static_cast<std::size_t>(i)][2], 1) << i;  // its arc is drawn
    }
    EXPECT_EQ(s.engine.computeTo, 5);
}

TEST_F(Editor, InductorAfterImpedanceCarriesTheReactanceShownOnlyInTheZtxForm) {
    const auto run = after("{F9}{F8}Z50{Enter}25{Enter}S{F8}L1{Enter}S");
    EXPECT_EQ(run->state.design.elementTable[2].ztx, 25);
    EXPECT_EQ(run->cells(14, 60, 73), "L +1.00E+00 S ");
    run->runWith([](Program& p) { showElementRowZtx(p, 2); });
    EXPECT_EQ(run->cells(14, 60, 73), "L +2.50E+01 S ");
    run->runWith([](Program& p) { showElementRow(p, 2); });
    EXPECT_EQ(run->cells(14, 60, 73), "L +1.00E+00 S ");
}

// A number too wide for the list cell shows "%" and what fits, and neither pushes the connection onto
// the key label nor leaves anything behind when the row is shown again.
TEST_F(Editor, TooWideListNumberStaysInItsCell) {
    const auto run = after("{F9}{F8}Z1{Enter}1E-200{Enter}S");
    EXPECT_EQ(run->cells(13, 60, 76), "Z +1.00E+00 S A-Z");
    run->runWith([](Program& p) { showElementRowZtx(p, 1); });
    EXPECT_EQ(run->cells(13, 60, 76), "Z %+1E-200  S A-Z");
    run->runWith([](Program& p) { showElementRow(p, 1); });
    EXPECT_EQ(run->cells(13, 60, 76), "Z +1.00E+00 S A-Z");
}

TEST_F(Editor, WrongAnswersBeepAndLeadBackToTheirQuestion) {
    struct Case {
        const char* name;
        const char* keys;
        int beeps;
        int row, column;
        const char* shown;  // what the screen shows there while the dialog waits (or after it)
    };
    const Case cases[] = {
        {"lower-case kind ends", "{F8}l", 1, 22, 60, kStartPanelText},
        {"empty value ends", "{F8}L{Enter}", 0, 23, 62, "                   "},
        {"lower-case connection", "{F8}L1{Enter}s", 1, 22, 60, "Conn. (Ser.-Para)    "},
        {"impedance asks reactance again", "{F8}Z1{Enter}5{Enter}X", 1, 22, 60, "reactance X (ohm)    "},
        {"empty line impedance", "{F8}T1{Enter}{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"empty speed factor", "{F8}T1{Enter}50{Enter}{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"line impedance 0", "{F8}T1{Enter}0{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"line impedance 0.0", "{F8}T1{Enter}0.0{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"speed factor 0", "{F8}T1{Enter}50{Enter}0{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"negative speed factor", "{F8}T1{Enter}50{Enter}-.66{Enter}", 0, 22, 60, "Line impedance (ohm) "},
        {"line connection 5", "{F8}T1{Enter}50{Enter}.66{Enter}{Enter}5", 1, 23, 62, "Conn.(0 1 2 3 4)  "},
    };
    for (const Case& c : cases) {
        const auto run = after(std::string("{F9}") + c.keys);
        EXPECT_EQ(beepsAfterStart(*run), c.beeps) << c.name;
        EXPECT_EQ(run->state.design.elementCount, 0) << c.name;
        const int width = static_cast<int>(std::string(c.shown).size());
        EXPECT_EQ(run->cells(c.row, c.column, c.column + width - 1), c.shown) << c.name;
    }
    // After a refused line impedance and speed factor the answers given again are the ones stored.
    const auto line = after("{F9}{F8}T1{Enter}0{Enter}50{Enter}-1{Enter}75{Enter}.66{Enter}{Enter}0");
    ASSERT_EQ(line->state.design.elementCount, 1);
    EXPECT_EQ(line->state.design.elementTable[1].ztx, 75);
    EXPECT_EQ(line->state.design.elementTable[1].speedFactor, .66);
    EXPECT_EQ(beepsAfterStart(*line), 0);
    // A reactance typed again replaces the first one.
    const auto run = after("{F9}{F8}Z1{Enter}5{Enter}X7{Enter}P");
    EXPECT_EQ(run->state.design.elementTable[1].ztx, 7);
    EXPECT_EQ(run->state.design.elementTable[1].connection, kConnectionParallel);
}

TEST_F(Editor, PromptsInBothLanguages) {
    struct Case {
        const char* keys;
        int row, column;
        const char* english;
        const char* italian;
    };
    const Case cases[] = {
        {"{F8}", 22, 60, "Comp.type(Z-L-C-T-M)", "Comp.type(Z-L-C-T-M)"},
        {"{F8}Z", 22, 60, "Value (ohm-uH-pF-m-N)", "Valore(ohm-uH-pF-m-N)"},
        {"{F8}Z5{Enter}", 22, 60, "reactance X (ohm)", "reattanza X (ohm)"},
        {"{F8}Z5{Enter}1{Enter}", 22, 60, "Conn. (Ser.-Para)", "Conn. (Ser.-Para)"},
        {"{F8}T5{Enter}", 22, 60, "Line impedance (ohm)", "Imp. di linea (ohm)"},
        {"{F8}T5{Enter}50{Enter}", 22, 60, "    Speed factor   ", "Fattore di velocit\x85"},
        {"{F8}T5{Enter}50{Enter}.66{Enter}", 22, 60, "Attenuation  (dB/m)", "Fat. perdita (dB/m)"},
        {"{F8}T5{Enter}50{Enter}.66{Enter}{Enter}", 23, 62, "Conn.(0 1 2 3 4)  ", "Conn.(0 1 2 3 4)  "},
    };
    for (const bool italian : {false, true}) {
        dir.write("vdx.cfg", italian ? kItalianConfig : test::kEnglishConfig);
        for (const Case& c : cases) {
            const auto run = after(std::string("{F9}") + c.keys);
            const std::string expected = italian ? c.italian : c.english;
            const int width = static_cast<int>(expected.size());
            EXPECT_EQ(run->cells(c.row, c.column, c.column + width - 1), expected)
                << c.keys << " " << italian;
        }
    }
    // The value field sits at row 23, column 63, behind a blank.
    const auto run = after("{F9}{F8}Z47");
    EXPECT_EQ(run->cells(23, 62, 64), " 47");
}

// The kind prompt lists the letters of the kind table in its order; the editor takes exactly those
// keys and refuses every other capital with a beep.
TEST_F(Editor, TakesTheLettersOfTheKindTable) {
    std::string tableLetters;
    for (const ElementKind& k : kElementKinds) tableLetters += k.letter;
    const auto asked = after("{F9}{F8}");
    const std::string prompt = asked->cells(22, 60, 79);
    const std::string head = "Comp.type(";
    ASSERT_EQ(prompt.substr(0, head.size()), head) << prompt;
    const auto close = prompt.find(')');
    ASSERT_NE(close, std::string::npos) << prompt;
    std::string promptLetters;
    for (const char c : prompt.substr(head.size(), close - head.size()))
        if (c != '-') promptLetters += c;
    EXPECT_EQ(promptLetters, tableLetters);

    for (char key = 'A'; key <= 'Z'; ++key) {
        const auto run = after(std::string("{F9}{F8}") + key);
        // "B", a block, is no row of the table (it has no value): it asks for its file instead.
        if (key == 'B') {
            EXPECT_EQ(beepsAfterStart(*run), 0);
            EXPECT_EQ(run->cells(23, 61, 65), "File=");
            continue;
        }
        const bool taken = tableLetters.find(key) != std::string::npos;
        EXPECT_EQ(beepsAfterStart(*run), taken ? 0 : 1) << key;
        const std::string valuePrompt = run->state.messages.msgValuePrompt;
        EXPECT_EQ(run->cells(22, 60, 59 + static_cast<int>(valuePrompt.size())) == valuePrompt, taken) << key;
    }
}

TEST_F(Editor, FullNetworkRefusesUntilAnElementIsSelected) {
    const auto eight = after("{F9}" + kEightCapacitors);
    ASSERT_EQ(eight->state.design.elementCount, 8);
    const auto refused = after("{F9}" + kEightCapacitors + "{F8}");
    EXPECT_EQ(beepsAfterStart(*refused), 1);
    EXPECT_EQ(refused->state.design.elementCount, 8);
    EXPECT_TRUE(test::sameScreen(eight->screen, refused->screen));

    const auto run = after("{F9}" + kEightCapacitors + "{F6}{F6}{F6}{F8}L2.5{Enter}S");
    const auto& s = run->state;
    EXPECT_EQ(beepsAfterStart(*run), 0);
    EXPECT_EQ(s.design.elementCount, 8);
    EXPECT_EQ(s.design.elementTable[3].kind, kKindInductor);
    EXPECT_EQ(s.design.elementTable[3].value, 2.5);
    EXPECT_EQ(s.design.elementTable[3].connection, kConnectionSeries);
    for (const int i : {2, 4, 8}) EXPECT_EQ(s.design.elementTable[static_cast<std::size_t>(i)].value, i);
    EXPECT_EQ(run->cells(15, 60, 73), "L +2.50E+00 S ");
    EXPECT_EQ(s.engine.computeFrom, 3);  // elements 1 and 2 keep their arcs
    // The marker is back on the start row, but the readout still belongs to the element until a
    // tuning key or F6 takes it back.
    EXPECT_EQ(s.panel.selectedRow, 9);
    EXPECT_EQ(run->cells(15, 80, 80), " ");
    EXPECT_EQ(run->cells(21, 80, 80), "*");
    EXPECT_EQ(s.panel.elementSelected, 1);
}

TEST_F(Editor, LineConnectionPictureStaysUntilAValidKeyThenTheBandComesBack) {
    // F4 puts the constant-Q arcs across the band, so there is something to restore.
    const std::string prefix = "{F4}{F9}{F8}T0{Enter}50{Enter}.66{Enter}{Enter}";
    const auto before = after("{F4}{F9}");
    int lit = 0;
    for (int y = 117; y <= 232; ++y)
        for (int x = 0; x <= 470; ++x) lit += before->screen.at(x, y) != 0;
    ASSERT_GT(lit, 100);

    const auto waiting = after(prefix + "7");
    EXPECT_EQ(beepsAfterStart(*waiting), 1);
    EXPECT_EQ(waiting->cells(23, 62, 79), "Conn.(0 1 2 3 4)  ");
    const std::string numbers = "0          1           2           3          4";
    EXPECT_EQ(waiting->cells(16, 7, 6 + static_cast<int>(numbers.size())), numbers);
    const Raster& shown = waiting->screen;
    EXPECT_EQ(shown.at(8, 118), 14);  // frame
    EXPECT_EQ(shown.at(462, 231), 14);
    EXPECT_EQ(shown.at(7, 200), 0);  // cleared inside the frame
    // One pixel that only each drawing has, at its cell origin (20 + 92 k, 129).
    EXPECT_EQ(shown.at(20 + 27, 129 + 50), 15);   // cascade: outer conductor to ground
    EXPECT_EQ(shown.at(112 + 24, 129 + 30), 15);  // series stub conductor
    EXPECT_EQ(shown.at(204 + 27, 129 + 45), 15);  // series stub short bar
    EXPECT_EQ(shown.at(296 + 30, 129 + 42), 15);  // parallel stub conductor
    EXPECT_EQ(shown.at(388 + 44, 129 + 45), 15);  // parallel stub short bar
    EXPECT_EQ(shown.at(112 + 27, 129 + 10), 0);   // series stubs break the signal rail

    // A zero-length cascade line leaves the start point where it was: nothing new lands in the band.
    const auto done = after(prefix + "70");
    EXPECT_EQ(done->state.design.elementTable[1].connection, kLineCascade);
    int differing = 0;
    for (int y = 117; y <= 232; ++y)
        for (int x = 0; x <= 470; ++x) differing += done->screen.at(x, y) != before->screen.at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(done->screen.viewport().x1, 1);  // the chart viewport is back
    EXPECT_EQ(done->screen.viewport().y2, 348);
}

TEST_F(Editor, StartPanelRowsComeBackOnceSaved) {
    const auto run = after("{F9}{F8}L1{Enter}S");
    EXPECT_EQ(run->cells(22, 60, 71), kStartPanelText);
    // A start that keeps nothing on the prompt rows: the first element leaves them blank, and only
    // from the second element on are they put back.
    const auto first = after("{F7}{F8}L1{Enter}S", startWithoutPanel);
    EXPECT_EQ(first->state.saves.panelSaved, 0);
    EXPECT_EQ(first->cells(22, 60, 80), std::string(21, ' '));
    const auto second = after("{F7}{F8}L1{Enter}S{F8}L2{Enter}S", startWithoutPanel);
    EXPECT_EQ(second->state.saves.panelSaved, 1);
}

class Selection : public Editor {};

TEST_F(Selection, F6VisitsEachElementThenTheStartRow) {
    const std::string threeElements = "{F9}{F8}L.1{Enter}S{F8}C20{Enter}P{F8}Z10{Enter}5{Enter}S";
    const int expectedRows[] = {1, 2, 3, 9, 1};
    std::string keys = threeElements;
    for (const int expected : expectedRows) {
        keys += "{F6}";
        const auto run = after(keys);
        const auto& s = run->state;
        EXPECT_EQ(s.panel.selectedRow, expected) << keys;
        for (int row = 13; row <= 21; ++row)
            EXPECT_EQ(run->cells(row, 80, 80), row == expected + 12 ? "*" : " ") << keys << " row " << row;
        if (expected == 9) {
            EXPECT_EQ(s.panel.elementSelected, 0);
            EXPECT_EQ(s.panel.readout.gamma.re, 0);  // the cursor at the chart centre
            EXPECT_EQ(s.panel.readout.gamma.im, 0);
        } else {
            EXPECT_EQ(s.panel.elementSelected, 1);
            EXPECT_EQ(s.panel.readout.gamma.re, s.engine.gammaTable[static_cast<std::size_t>(expected)][0]);
            EXPECT_EQ(s.panel.readout.gamma.im, s.engine.gammaTable[static_cast<std::size_t>(expected)][1]);
            EXPECT_NE(run->cells(3, 60, 75), after(threeElements)->cells(3, 60, 75));
        }
    }
}

TEST_F(Selection, F6WithoutElementsStaysOnTheStartRow) {
    const auto run = after("{Right*20}{F6}{F6}");
    EXPECT_EQ(run->state.panel.selectedRow, 9);
    EXPECT_EQ(run->state.panel.elementSelected, 0);
    EXPECT_EQ(run->cells(21, 80, 80), "*");
    EXPECT_DOUBLE_EQ(run->state.panel.readout.gamma.re, 20.0 / 232);
}

TEST_F(Selection, ParameterBoxWithNothingSelectedShowsTheSpareRowsZero) {
    const auto run = after("{F10}");
    EXPECT_EQ(run->cells(22, 2, 43), "elem   val        \xE0          v        Zt/X");
    EXPECT_EQ(run->cells(23, 2, 3), "  ");  // the spare row has no kind
    EXPECT_EQ(run->cells(23, 5, 14), "+0.000E+00");
    EXPECT_EQ(run->screen.at(6, 292), 14);  // the frame, chart (5, 291)
    EXPECT_EQ(run->screen.at(386, 323), 14);
}

TEST_F(Selection, ParameterBoxShowsWhatTheKindUsesAndGoesAwayWithItsKey) {
    const auto t = after("{F9}{F8}T.5{Enter}75{Enter}.6599{Enter}.1{Enter}2{F6}{F10}");
    EXPECT_EQ(t->cells(23, 2, 3), " T");
    EXPECT_EQ(t->cells(23, 5, 14), "+5.000E-01");   // length
    EXPECT_EQ(t->cells(23, 16, 25), "+1.000E-01");  // loss
    EXPECT_EQ(t->cells(23, 27, 36), "+6.599E-01");  // speed factor .6599, as typed
    EXPECT_EQ(t->cells(23, 38, 47), "+7.500E+01");  // line impedance

    // An inductor shows neither the reactance it carries nor the line parameters.
    const auto before = after("{F9}{F8}Z50{Enter}25{Enter}S{F8}L1{Enter}S{F6}{F6}");
    const auto l = after("{F9}{F8}Z50{Enter}25{Enter}S{F8}L1{Enter}S{F6}{F6}{F10}");
    EXPECT_EQ(l->cells(23, 2, 3), " L");
    EXPECT_EQ(l->cells(23, 5, 14), "+1.000E+00");
    for (const int column : {16, 27, 38}) EXPECT_NE(l->cells(23, column, column + 9), "+2.500E+01") << column;
    EXPECT_EQ(l->cells(23, 16, 47), before->cells(23, 16, 47));

    // The key that closes the box is consumed: "O" would change the component display.
    const auto closed = after("{F9}{F8}Z50{Enter}25{Enter}S{F8}L1{Enter}S{F6}{F6}{F10}O");
    EXPECT_EQ(closed->state.settings.componentMode, 0);
    EXPECT_TRUE(test::sameScreen(before->screen, closed->screen));
}

}  // namespace
}  // namespace vdx
