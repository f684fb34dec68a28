// The network file: the exact bytes written, reading whole, short and damaged files, the "N=" prompt,
// safe replacement of the old file, and a design that comes back exactly as it was saved.
#include "design/network_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "commands/network_commands.h"
#include "rf/element.h"
#include "support/child_process.h"
#include "support/headless_run.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using cd = std::complex<double>;
using test::HeadlessRun;
using test::kToMainLoop;
using test::TempDir;

// F10 saves and F7 loads in these runs.
const std::string kSave = "{F10}";
const std::string kLoad = "{F7}";

// A start of 30 ohm with 47.123... pF in series, then five elements of every kind, values with as many
// digits as the fields take.
const std::string kDesign =
    "II30{Enter}C47.123456789{Enter}"
    "{F8}L.123456789012345{Enter}S"
    "{F8}C22.5{Enter}P"
    "{F8}T0.3{Enter}75{Enter}0.66{Enter}0.01{Enter}2"
    "{F8}Z12.5{Enter}-7.25{Enter}S"
    "{F8}M1.5{Enter}";

// Binary mode hands back the CR LF pairs exactly as stored, which the byte comparisons below
// depend on. A file that cannot be opened gives an empty string rather than an error.
std::string fileContent(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    return lines;
}

// The inverse of linesOf for text that ends in CR LF. Tests split a good file, change or cut the
// lines, and join them again to get a damaged file whose other lines are untouched.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// The key numbers have to match kSave and kLoad. It must be called before the run starts, since
// keys are handled during the run; NetworkFileRuns::run keeps that order.
void bind(HeadlessRun& run) {
    run.program.functionKeys.handlers[10] = saveNetwork;
    run.program.functionKeys.handlers[7] = loadNetwork;
}

// One command on a bare program in the current folder: Z0 50 ohm, f0 100 MHz, something on the panel.
struct Bench : test::HeadlessRun {
    // Rows 22 and 23 are where the prompt draws its title and its field. The text printed there
    // beforehand lets a test tell whether the command put the panel back when it ended.
    explicit Bench(const std::string& keys, Language language = Language::english)
        : HeadlessRun(keys, language) {
        screen.selectMode();
        setChartViewport(program);
        makeDotImages(program);
        printAt(program, 22, 60, "panel row 22");
        printAt(program, 23, 60, "panel row 23");
    }
};

// A state with something in every line, each value easy to write by hand.
ProgramState smallDesign() {
    // Values differ from their neighbours where a swap would matter: the file puts secondValue
    // before firstValue (-30, then 25) and secondPolar before firstPolar (1, then 0), so writing a
    // pair the wrong way round changes the text.
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    s.design.elementCount = 1;
    s.design.startImpedanceMode = 1;
    s.engine.computeFrom = 1;
    s.engine.computeTo = 1;
    s.panel.elementSelected = 0;
    auto& e = s.design.startEntry;
    e.unitLetter = 'X';
    e.secondValue = -30;
    e.firstValue = 25;
    e.polarMagnitude = 0.5;
    e.polarAngleDeg = 90;
    e.menuLetter = 'I';
    s.engine.gammaTable[0] = {-0.2, 0.125, 1};
    s.engine.arcPointStore[0][0] = 187.6;
    s.engine.arcPointStore[0][1] = 151.5;
    s.calculator.first = {3, 4};
    s.calculator.second = {2, 45};
    s.calculator.secondPolar = 1;
    s.calculator.firstPolar = 0;
    s.calculator.operation = '*';
    s.design.elementTable[1] = Element{76, 0.05, 83, {0, 0, 1e-20}, 75, 0.66, 0.01};
    // Rows beyond the count are written as memory holds them.
    s.design.elementTable[9].value = -0.000125;
    // Row 10 holds a kind and a 20-digit value although the count is 1, so a writer that stopped
    // at elementCount would fail the byte comparison.
    s.design.elementTable[10].kind = 90;
    s.design.elementTable[10].value = 12345678901234567890.0;
    return s;
}

// Fixes the layout line by line. A number has a blank or a minus sign in front and a blank behind,
// and no zero before the decimal point; text lines (1, 9, 14 and 28) have no blanks added.
// Reordering anything here changes the file format, and the line numbers used in the later tests
// with it.
TEST(NetworkFileText, SmallDesignByteForByte) {
    std::vector<std::string> expected = {
        "K.ORDANIX", " 100 ",  " 50 ", " 1 ",     " 1 ",     " 1 ", " 1 ",  " 0 ",   // 1-8
        "X",         "-30 ",   " 25 ", " .5 ",    " 90 ",    "I",   "-30 ", " 25 ",  // 9-16
        "-.2 ",      " .125 ", " 1 ",  " 187.6 ", " 151.5 ",                         // 17-21
        " 3 ",       " 4 ",    " 2 ",  " 45 ",    " 1 ",     " 0 ", "*",             // 22-28
    };
    for (int row = 0; row <= 10; ++row) {  // 29-61
        if (row == 1) {
            expected.insert(expected.end(), {" 75 ", " .66 ", " .01 "});
        } else {
            expected.insert(expected.end(), {" 0 ", " 0 ", " 0 "});
        }
    }
    for (int row = 0; row <= 10; ++row) {  // 62-127
        if (row == 1) {
            // The exponent is written with a sign and three digits, so 1e-20 becomes 1E-020.
            expected.insert(expected.end(), {" 76 ", " .05 ", " 83 ", " 0 ", " 0 ", " 1E-020 "});
        } else if (row == 9) {
            expected.insert(expected.end(), {" 0 ", "-.000125 ", " 0 ", " 0 ", " 0 ", " 0 "});
        } else if (row == 10) {
            // The value 12345678901234567890 is cut to 16 significant digits with the last one
            // rounded: 1.234567890123457, times ten to the 19th.
            expected.insert(expected.end(), {" 90 ", " 1.234567890123457E+019 ", " 0 ", " 0 ", " 0 ", " 0 "});
        } else {
            expected.insert(expected.end(), {" 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "});
        }
    }
    ASSERT_EQ(expected.size(), 127u);
    EXPECT_EQ(networkFileText(smallDesign()), joined(expected));
}

TEST(NetworkFileText, ShownQuantitiesAreTheEnteredOnes) {
    // The panel shows the entered values themselves (its templates round them), so the file's shown
    // quantities are the entered ones, digit for digit.
    ProgramState s = smallDesign();
    // Two values that would both turn into 4.7 if rounded to a few digits, so a file written from
    // rounded panel text would show up here.
    s.design.startEntry.firstValue = 4.699999;
    s.design.startEntry.secondValue = 4.699;
    const std::vector<std::string> lines = linesOf(networkFileText(s));
    EXPECT_EQ(lines[10], " 4.699999 ");  // as entered
    EXPECT_EQ(lines[15], " 4.699999 ");
    EXPECT_EQ(lines[9], " 4.699 ");
    EXPECT_EQ(lines[14], " 4.699 ");
}

// Goes from state to text to state and to text again. Since the second text has to equal the
// first, the one comparison covers the whole of the 127 lines, and the single expectations after
// it pin a few fields that would be lost if writer and reader made the same mistake.
TEST(NetworkFileRead, WholeFileComesBackToSixteenDigits) {
    ProgramState saved = smallDesign();
    // One third and two sevenths have no finite decimal form, so they use up the 16 digits the
    // file offers.
    saved.design.elementTable[1].value = 1.0 / 3;
    saved.design.startEntry.firstValue = 2.0 / 7;
    saved.calculator.second[1] = -123456.789012345;
    // The reader has to take CR LF, LF alone and CR alone as a line end. The text written
    // afterwards has CR LF again whichever one was read.
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        std::string text = networkFileText(saved);
        std::string converted;
        for (const std::string& line : linesOf(text)) converted += line + lineEnd;
        const NetworkFileRead read = readNetworkFile(converted);
        ASSERT_TRUE(read.signatureMatches) << lineEnd;
        EXPECT_EQ(read.linesRead, 127) << lineEnd;
        ProgramState loaded;
        applyNetworkFile(read, loaded);
        EXPECT_EQ(networkFileText(loaded), text) << lineEnd;
        // Compared as formatted text because 16 digits do not identify every double: the value
        // read back may differ from 1.0 / 3 in its last bits and still print the same.
        EXPECT_EQ(freeFormat(loaded.design.elementTable[1].value), freeFormat(1.0 / 3));
        EXPECT_EQ(loaded.calculator.operation, '*');
        EXPECT_EQ(loaded.calculator.secondPolar, 1);
        EXPECT_EQ(loaded.design.startEntry.unitLetter, 'X');
        EXPECT_EQ(loaded.design.startEntry.menuLetter, 'I');
    }
}

TEST(NetworkFileRead, SignatureMustMatchExactly) {
    // Cuts off the nine signature characters but keeps the CR LF after them, so that each
    // replacement below stands as a complete first line in front of an otherwise good file.
    const std::string body = networkFileText(smallDesign()).substr(std::string("K.ORDANIX").size());
    for (const char* first :
         {"k.ORDANIX", "K.ORDANIx", "K.ORDANIX ", " K.ORDANIX", "K.ORDANI", "K,ORDANIX", ""}) {
        EXPECT_FALSE(readNetworkFile(first + body).signatureMatches) << '"' << first << '"';
    }
    EXPECT_FALSE(readNetworkFile("").signatureMatches);
    // A last line without a line end still counts: the bare signature matches and one line is
    // read.
    EXPECT_TRUE(readNetworkFile("K.ORDANIX").signatureMatches);
    EXPECT_EQ(readNetworkFile("K.ORDANIX").linesRead, 1);
}

TEST(NetworkFileRead, StopsAtTheFirstLineThatIsNoNumber) {
    struct Case {
        int line;
        const char* text;
        bool stops;
    };
    const Case cases[] = {
        {2, "abc", true}, {2, "1.5x", true},    {2, "", true},
        {2, "E5", true},  {2, "1e", true},      {2, "nan", true},
        {2, "inf", true}, {2, "1,5", true},     {2, "  -.5  ", false},
        {2, "+2", false}, {2, "1E+023", false}, {2, "5.", false},
        {3, "0", true},   {3, "-0.0", true},    {3, "-75", false},
        {4, "9", true},   {4, "2.5", true},     {4, "-1", true},
        {4, "8", false},  {4, "0", false},      {9, "anything at all", false},
        {28, "", false},  {61, "--1", true},    {127, "x", true},
    };
    const std::vector<std::string> lines = linesOf(networkFileText(smallDesign()));
    for (const Case& c : cases) {
        std::vector<std::string> changed = lines;
        // Line numbers count from 1 and the vector from 0. Only this one line differs from the
        // good file, so linesRead depends on it alone.
        changed[static_cast<std::size_t>(c.line - 1)] = c.text;
        const NetworkFileRead read = readNetworkFile(joined(changed));
        EXPECT_EQ(read.linesRead, c.stops ? c.line - 1 : 127) << c.line << " \"" << c.text << '"';
    }
    // A value beyond the double range reads as 0, never as an infinity.
    std::vector<std::string> huge = lines;
    huge[1] = "1E+999";
    const NetworkFileRead read = readNetworkFile(joined(huge));
    // Too large a number does not end the reading, unlike text that is no number. The frequency of
    // 0 it leaves behind is dealt with on loading, where the program asks for a new one.
    EXPECT_EQ(read.linesRead, 127);
    EXPECT_EQ(read.record.workingFrequency, 0);
}

// Applies files cut after a given number of lines to a state that already holds values. Settings
// whose line was read come from the file; an element counts when the last of its six lines was
// read.
TEST(NetworkFileRead, ShortFileKeepsWhatWasReadAndOnlyWholeElements) {
    ProgramState saved = smallDesign();
    saved.design.elementCount = 5;
    for (int i = 1; i <= 5; ++i)
        saved.design.elementTable[static_cast<std::size_t>(i)] = Element{67, 10.0 * i, 80};
    const std::vector<std::string> lines = linesOf(networkFileText(saved));
    struct Case {
        int lines;
        int elements;  // element i is whole once line 67 + 6 i is read
    };
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{19, 0}, Case{72, 0}, Case{73, 1}, Case{90, 3},
                         Case{96, 4}, Case{97, 5}, Case{126, 5}}) {
        const std::vector<std::string> head(lines.begin(), lines.begin() + c.lines);
        const NetworkFileRead read = readNetworkFile(joined(head));
        ASSERT_EQ(read.linesRead, c.lines);
        ProgramState loaded;
        loaded.settings.referenceImpedance = 75;
        loaded.design.elementTable[4].value = -1;  // left over from the design before
        applyNetworkFile(read, loaded);
        EXPECT_EQ(loaded.design.elementCount, c.elements) << c.lines;
        // The file's range (1 to 1) once lines 6 and 7 are read and it ends within the elements;
        // else the whole network.
        const bool fileRange = c.lines >= 7 && c.elements >= 1;
        // With no whole element the range is 0 to 0. Otherwise it starts at 1 and ends at the
        // file's 1, even where more elements were loaded, as in the case of 90 lines with its 3
        // elements.
        EXPECT_EQ(loaded.engine.computeFrom, fileRange || c.elements > 0 ? 1 : 0) << c.lines;
        EXPECT_EQ(loaded.engine.computeTo, fileRange ? 1 : c.elements) << c.lines;
        EXPECT_EQ(loaded.settings.workingFrequency, c.lines >= 2 ? 100 : 1) << c.lines;
        EXPECT_EQ(loaded.settings.referenceImpedance, c.lines >= 3 ? 50 : 75) << c.lines;
        EXPECT_EQ(loaded.engine.gammaTable[0][2], c.lines >= 19 ? 1 : 0) << c.lines;
        for (int i = 1; i <= loaded.design.elementCount; ++i)
            EXPECT_EQ(loaded.design.elementTable[static_cast<std::size_t>(i)].value, 10.0 * i) << c.lines;
    }
}

// These texts are well-formed numbers or letters, so the reader accepts the lines and it is left
// to applyNetworkFile to turn them into values the program can work with.
TEST(NetworkFileRead, ValuesNoEditorMakesAreMadeSound) {
    struct Case {
        int line;
        const char* text;
    };
    const std::vector<std::string> lines = linesOf(networkFileText(smallDesign()));
    // Replaces the given lines of the good file and loads the result into a fresh state. What an
    // expectation sees therefore comes from the changed lines, the rest of smallDesign or the
    // defaults of ProgramState.
    const auto loadedWith = [&](std::initializer_list<Case> changes) {
        std::vector<std::string> changed = lines;
        for (const Case& c : changes) changed[static_cast<std::size_t>(c.line - 1)] = c.text;
        ProgramState s;
        applyNetworkFile(readNetworkFile(joined(changed)), s);
        return s;
    };
    // The engine range is always the whole network.
    EXPECT_EQ(loadedWith({{6, " 7 "}, {7, " -3 "}}).engine.computeFrom, 1);
    // The design has one element, so 7 to -3 ends up as 1 to 1.
    EXPECT_EQ(loadedWith({{6, " 7 "}, {7, " -3 "}}).engine.computeTo, 1);
    // A selection needs an element; flags are 0 or 1.
    EXPECT_EQ(loadedWith({{8, " 1 "}}).panel.elementSelected, 1);
    EXPECT_EQ(loadedWith({{4, " 0 "}, {8, " 1 "}}).panel.elementSelected, 0);
    EXPECT_EQ(loadedWith({{8, " 2 "}}).panel.elementSelected, 0);
    EXPECT_EQ(loadedWith({{19, " .5 "}}).engine.gammaTable[0][2], 0);
    EXPECT_EQ(loadedWith({{26, " 3 "}, {27, " 1 "}}).calculator.secondPolar, 0);
    EXPECT_EQ(loadedWith({{26, " 3 "}, {27, " 1 "}}).calculator.firstPolar, 1);
    // Unknown letters and operations are not taken.
    EXPECT_EQ(loadedWith({{28, "%"}}).calculator.operation, '+');
    // The whole line has to be one known character. "LN" falls back to '+' although it begins with
    // the 'L' that is accepted by itself in the next check.
    EXPECT_EQ(loadedWith({{28, "LN"}}).calculator.operation, '+');
    EXPECT_EQ(loadedWith({{28, "L"}}).calculator.operation, 'L');
    EXPECT_EQ(loadedWith({{9, "Q"}}).design.startEntry.unitLetter, 0);
    EXPECT_EQ(loadedWith({{9, ""}}).design.startEntry.unitLetter, 0);
    // Two letters are not cut down to the first: "ii" leaves no menu letter at all, just as an
    // unknown or empty unit letter becomes 0.
    EXPECT_EQ(loadedWith({{14, "ii"}}).design.startEntry.menuLetter, 0);
    // A table start, or a kind that does not exist, keeps the stored reflection coefficient fixed.
    EXPECT_EQ(loadedWith({{5, " 6 "}}).design.startImpedanceMode, 1);
    EXPECT_EQ(loadedWith({{5, " 6 "}, {14, "C"}}).design.startImpedanceMode, 0);
    EXPECT_EQ(loadedWith({{5, " 2.5 "}}).design.startImpedanceMode, 1);
    EXPECT_EQ(loadedWith({{5, " 3 "}}).design.startImpedanceMode, 3);
    // Type and connection codes are kept as they are.
    EXPECT_EQ(loadedWith({{68, " 1000 "}, {70, " -7 "}}).design.elementTable[1].kind, 1000);
    EXPECT_EQ(loadedWith({{68, " 1000 "}, {70, " -7 "}}).design.elementTable[1].connection, -7);
}

// The 127 lines have no place for a table, so fixTableStart replaces a table start by the
// impedance the table gives at the working frequency. It changes the state it is given.
TEST(TableStart, BecomesThePlainImpedanceOfTheWorkingFrequency) {
    ProgramState s;
    s.settings.workingFrequency = 150;
    s.design.startImpedanceMode = 6;
    s.design.startEntry.menuLetter = 'F';
    // Unit letter and second value are set to something the table does not give, so that the
    // checks below show both being overwritten.
    s.design.startEntry.unitLetter = 'C';
    s.design.startEntry.secondValue = 47;
    s.design.startEntry.tableRows = 2;
    // Rows count from 1 and hold frequency, resistance and reactance. 150 lies midway between 100
    // and 200, which gives 30 + 20 / 2 = 40 and -10 + 20 / 2 = 0.
    s.design.startEntry.table[1] = {100, 30, -10};
    s.design.startEntry.table[2] = {200, 50, 10};
    fixTableStart(s);
    EXPECT_EQ(s.design.startImpedanceMode, 1);
    EXPECT_EQ(s.design.startEntry.unitLetter, 'X');
    EXPECT_EQ(s.design.startEntry.menuLetter, 'I');
    EXPECT_EQ(s.design.startEntry.firstValue, 40);  // halfway between the rows
    EXPECT_EQ(s.design.startEntry.secondValue, 0);
    // Any other start is left alone.
    ProgramState other = smallDesign();
    // Comparing the file text before and after covers every field the file holds in one step.
    const std::string before = networkFileText(other);
    fixTableStart(other);
    EXPECT_EQ(networkFileText(other), before);
}

// --- The prompt, the file name and the replacement of the old file.

class NetworkFilePrompt : public ::testing::Test {
  protected:
    // The names in these tests are relative and resolve in this folder, so it has to exist for as
    // long as a test reads or writes files.
    TempDir dir;
};

// The file is named after the text as typed, not after its number: "1e3" gives 1e3.vdx and "007"
// keeps its zeros. Zero and an empty entry end the command without a file, while a negative
// number, a fraction or a number too long for the field brings the prompt back.
TEST_F(NetworkFilePrompt, NameIsPrefixTypedTextAndExtension) {
    struct Case {
        const char* keys;
        const char* file;  // nullptr: nothing written
        int beeps;         // one for each character the full field refuses
    };
    const Case cases[] = {
        {"1e3{Enter}", "1e3.vdx", 0},
        {"007{Enter}", "007.vdx", 0},
        {"-5{Enter}7{Enter}", "7.vdx", 0},    // the prompt comes back
        {"1e6{Enter}8{Enter}", "8.vdx", 0},   // 1000000 does too (seven digits do not fit)
        {"1234567{Enter}", "123456.vdx", 1},  // six characters fit the field; the 7th beeps
        {"12345678{Enter}", "123456.vdx", 2},
        {"0{Enter}", nullptr, 0},
        {"{Enter}", nullptr, 0},
        {".5{Enter}0{Enter}", nullptr, 0},
    };
    for (const Case& c : cases) {
        // The paths are collected first and removed in a second loop, because the standard leaves
        // open what a directory iterator shows once entries are removed under it. Starting each
        // case in an empty folder makes the listing below that case's own work.
        std::vector<fs::path> old;
        for (const auto& entry : fs::directory_iterator(dir.path())) old.push_back(entry.path());
        for (const auto& path : old) fs::remove_all(path);
        Bench b(c.keys);
        // A true result means the command ran to its end; it is false when the keys run out while
        // the prompt is still waiting.
        ASSERT_TRUE(b.run(saveNetwork)) << c.keys;
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path().filename());
        if (c.file) {
            // Comparing the whole listing, not just looking for the name, also catches a second
            // file left over from the saving.
            EXPECT_EQ(files, std::vector<std::string>{c.file}) << c.keys;
            EXPECT_EQ(fileContent(c.file), networkFileText(b.state)) << c.keys;
        } else {
            EXPECT_TRUE(files.empty()) << c.keys;
        }
        // The panel and the field's limit are as they were.
        EXPECT_EQ(b.cells(22, 60, 80), "panel row 22         ") << c.keys;
        EXPECT_EQ(b.cells(23, 60, 80), "panel row 23         ") << c.keys;
        EXPECT_EQ(b.state.panel.inputRightLimit, 79) << c.keys;
        EXPECT_EQ(test::beeps(b.platform), c.beeps) << c.keys;
    }
    // The folder is made beforehand, since saving does not create it. The prefix is put in front
    // of the typed text as it is, so its slash has to be part of it.
    fs::create_directory("nets");
    Bench prefixed("12{Enter}");
    prefixed.state.settings.filePrefix = "nets/";
    ASSERT_TRUE(prefixed.run(saveNetwork));
    EXPECT_TRUE(fs::exists("nets/12.vdx"));
}

TEST_F(NetworkFilePrompt, TitlesInBothLanguages) {
    for (const Language language : {Language::english, Language::italian}) {
        for (void (*command)(Program&) : {saveNetwork, loadNetwork}) {
            Bench b("", language);
            // With no keys the run stops inside the prompt, so the screen and the field limit can
            // be looked at before the command restores them.
            EXPECT_FALSE(b.run(command));  // the keys run out at the prompt
            const auto& m = messageTableFor(language);
            const std::string title = command == saveNetwork ? m.msgSaveNet : m.msgLoadNet;
            // Both end columns are included, so a title of n characters that starts in column 60
            // ends in column 59 + n.
            EXPECT_EQ(b.cells(22, 60, 59 + static_cast<int>(title.size())), title);
            EXPECT_EQ(b.cells(23, 60, 61), "N=");
            EXPECT_EQ(b.cells(23, 63, 80), std::string(18, ' '));
            // While the prompt is open the limit is 68, and columns 63 to 68 give the six
            // characters the field takes. After the command it is back at 79, which
            // NameIsPrefixTypedTextAndExtension checks.
            EXPECT_EQ(b.state.panel.inputRightLimit, 68);
        }
    }
}

TEST_F(NetworkFilePrompt, ReplacesTheOldFileAndLeavesNoTemporary) {
    dir.write("12.vdx", "old");
    Bench b("12{Enter}");
    ASSERT_TRUE(b.run(saveNetwork));
    EXPECT_EQ(fileContent("12.vdx"), networkFileText(b.state));
    // One entry in the folder: the design itself, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A save can fail because there is no folder to write in or because the name is taken by a folder.
// In both cases the command still ends normally, with one beep and a message held for three
// seconds, and removes nothing that was there.
TEST_F(NetworkFilePrompt, FailedSaveIsReportedAndKeepsThePreviousFile) {
    // The folder of the prefix is missing.
    for (const Language language : {Language::english, Language::italian}) {
        Bench b("12{Enter}", language);
        b.state.settings.filePrefix = "missing/";
        ASSERT_TRUE(b.run(saveNetwork));
        EXPECT_EQ(test::beeps(b.platform), 1);
        ASSERT_EQ(b.shownDuringWaits.size(), 1u);
        const std::string message =
            language == Language::english ? "  Save failed      " : "Salvataggio fallito";
        // Both texts fill 19 columns; the English one is padded with blanks so that it covers the
        // same width as the Italian.
        EXPECT_EQ(b.shownDuringWaits[0].substr(0, 19), message);
        // The part of the event up to the first blank is cut off, so the comparison sees just the
        // kind of event and its length.
        EXPECT_EQ(b.platform.events().back().substr(b.platform.events().back().find(' ')), " wait 3.000");
        EXPECT_EQ(b.cells(22, 60, 80), "panel row 22         ");
        EXPECT_FALSE(fs::exists("missing"));
    }
    // A folder stands where the file would go: it and what it holds stay.
    fs::create_directory("12.vdx");
    // The folder is not empty, so the check afterwards shows that its content survived as well as
    // the folder.
    dir.write("12.vdx/inside", "kept");
    {
        Bench b("12{Enter}");
        ASSERT_TRUE(b.run(saveNetwork));
        EXPECT_EQ(test::beeps(b.platform), 1);
        EXPECT_EQ(fileContent("12.vdx/inside"), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(NetworkFilePrompt, ReadOnlyFolderKeepsThePreviousFile) {
    // Permission bits do not hold back a privileged user, so the test body runs as an ordinary
    // one.
    test::asUnprivilegedUser([&] {
        fs::create_directory("ro");
        dir.write("ro/12.vdx", "previous");
        // Reading and searching stay allowed, so the old file can still be opened, but no entry
        // can be created, renamed or removed in the folder.
        fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
        // Tries the folder before relying on it. If the write succeeds, this user is not bound by
        // the permissions and the test would prove nothing, so it is skipped, with the permissions
        // restored first.
        if (std::ofstream("ro/probe")) {
            fs::permissions("ro", fs::perms::owner_all);
            throw test::ChildSkip{"this user writes into read-only folders"};
        }
        Bench b("12{Enter}");
        b.state.settings.filePrefix = "ro/";
        ASSERT_TRUE(b.run(saveNetwork));
        // Restored before the checks: a failing ASSERT returns at once and would otherwise leave a
        // folder whose content cannot be removed.
        fs::permissions("ro", fs::perms::owner_all);
        EXPECT_EQ(test::beeps(b.platform), 1);
        ASSERT_EQ(b.shownDuringWaits.size(), 1u);
        EXPECT_EQ(b.shownDuringWaits[0].substr(0, 19), "  Save failed      ");
        EXPECT_EQ(fileContent("ro/12.vdx"), "previous");
        EXPECT_EQ(std::distance(fs::directory_iterator("ro"), fs::directory_iterator()), 1);
    });
}

TEST_F(NetworkFilePrompt, MissingFileIsReportedAndChangesNothing) {
    for (const Language language : {Language::english, Language::italian}) {
        Bench b("12{Enter}", language);
        // Elements 1, 3 and 8 are excluded. Their marks stand in column 78 of row 12 + i, which
        // gives the rows 13, 15 and 20 printed below.
        b.state.design.autotuneExcluded = {0, 1, 0, 1, 0, 0, 0, 0, 1};
        b.state.design.excludedCount = 3;
        for (const int row : {13, 15, 20}) printAt(b.program, row, 78, "X");
        b.state.design.elementCount = 2;
        // The last of the four colours, 12, is the one looked for in palette register 8 after the
        // command.
        b.state.settings.layerColours = {9, 10, 11, 12};
        // The command returns normally although the file is missing. The design, the panel rows
        // and the field limit stay as they were.
        ASSERT_TRUE(b.run(loadNetwork));
        EXPECT_EQ(test::beeps(b.platform), 1);
        ASSERT_EQ(b.shownDuringWaits.size(), 1u);
        EXPECT_EQ(b.shownDuringWaits[0].substr(0, 19), messageTableFor(language).msgFileNotFound);
        EXPECT_EQ(b.cells(22, 60, 80), "panel row 22         ");
        EXPECT_EQ(b.state.design.elementCount, 2);
        EXPECT_EQ(b.state.panel.inputRightLimit, 79);
        // Exclusions go even so; the palette is set again.
        EXPECT_EQ(b.state.design.excludedCount, 0);
        EXPECT_EQ(b.state.design.autotuneExcluded, (std::array<int, 9>{}));
        // Checks the full span of rows 13 to 20, so a mark cleared in one row and left in another
        // is noticed.
        for (int row = 13; row <= 20; ++row) EXPECT_EQ(b.cells(row, 78, 78), " ") << row;
        EXPECT_EQ(b.screen.paletteRegister(8), 12);
    }
    // A folder of that name is no file either.
    fs::create_directory("12.vdx");
    Bench b("12{Enter}");
    ASSERT_TRUE(b.run(loadNetwork));
    EXPECT_EQ(test::beeps(b.platform), 1);
    ASSERT_EQ(b.shownDuringWaits.size(), 1u);
    EXPECT_EQ(b.shownDuringWaits[0].substr(0, 19), "  File not found   ");
}

// --- Whole runs: save in one program, load in another.

class NetworkFileRuns : public ::testing::Test {
  protected:
    // Runs before each test body, so the configuration file is in the folder before the first
    // HeadlessRun of the test is built.
    void SetUp() override { dir.write("vdx.cfg", test::kEnglishConfig); }
    // The run is built by the test and passed in, which leaves room to set parts of its state
    // before the keys are played.
    static void run(HeadlessRun& r) {
        bind(r);
        r.run();
    }
    TempDir dir;
};

// Panel rows 3 to 25 and every pixel left of the panel.
void expectSameDisplay(const HeadlessRun& a, const HeadlessRun& b) {
    // Rows 1 and 2 are left out here; DesignComesBackAsItWasSaved checks their text itself.
    for (int row = 3; row <= 25; ++row)
        EXPECT_EQ(a.cells(row, 60, 80), b.cells(row, 60, 80)) << "row " << row;
    // Differing pixels are added up and checked once, so a shifted curve gives one failure with a
    // count instead of one for each pixel.
    int differences = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x <= 471; ++x) differences += a.screen.at(x, y) != b.screen.at(x, y);
    EXPECT_EQ(differences, 0);
}

// Numbers that went through the file are compared by their formatted text, because the file keeps
// 16 digits and not the exact double. Kinds, connections and letters have to be equal as they are.
void expectSameDesign(const ProgramState& a, const ProgramState& b) {
    EXPECT_EQ(freeFormat(a.settings.workingFrequency), freeFormat(b.settings.workingFrequency));
    EXPECT_EQ(freeFormat(a.settings.referenceImpedance), freeFormat(b.settings.referenceImpedance));
    // Ends this function if the counts differ, since the loop and the output comparison below use
    // the count as an index into both tables. The calling test goes on.
    ASSERT_EQ(a.design.elementCount, b.design.elementCount);
    for (int i = 1; i <= a.design.elementCount; ++i) {
        const Element& x = a.design.elementTable[static_cast<std::size_t>(i)];
        const Element& y = b.design.elementTable[static_cast<std::size_t>(i)];
        const std::string what = "element " + std::to_string(i);
        EXPECT_EQ(x.kind, y.kind) << what;
        EXPECT_EQ(x.connection, y.connection) << what;
        for (const auto& [u, v] :
             {std::pair{x.value, y.value}, std::pair{x.ztx, y.ztx}, std::pair{x.speedFactor, y.speedFactor},
              std::pair{x.attenuation, y.attenuation}})
            EXPECT_EQ(freeFormat(u), freeFormat(v)) << what;
    }
    EXPECT_EQ(a.design.startImpedanceMode, b.design.startImpedanceMode);
    EXPECT_EQ(freeFormat(a.design.startEntry.firstValue), freeFormat(b.design.startEntry.firstValue));
    EXPECT_EQ(freeFormat(a.design.startEntry.secondValue), freeFormat(b.design.startEntry.secondValue));
    EXPECT_EQ(a.design.startEntry.unitLetter, b.design.startEntry.unitLetter);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(freeFormat(a.engine.gammaTable[0][k]), freeFormat(b.engine.gammaTable[0][k])) << k;
    // The output of the network too.
    const auto& na = a.engine.gammaTable[static_cast<std::size_t>(a.design.elementCount)];
    const auto& nb = b.engine.gammaTable[static_cast<std::size_t>(b.design.elementCount)];
    // The output is computed from values that may differ in their last bits after the load, so it
    // gets a small tolerance.
    EXPECT_NEAR(na[0], nb[0], 1e-12);
    EXPECT_NEAR(na[1], nb[1], 1e-12);
}

TEST_F(NetworkFileRuns, DesignComesBackAsItWasSaved) {
    HeadlessRun saved(kToMainLoop + kDesign + kSave + "12{Enter}");
    // The calculator is set directly in the state, since the keys of this run do not touch it. The
    // values still have to travel through the file.
    saved.state.calculator.first = {1.25, -3.5};
    saved.state.calculator.second = {2, 30};
    saved.state.calculator.secondPolar = 1;
    saved.state.calculator.operation = '/';
    run(saved);
    // These three checks make sure the key script produced the intended design; otherwise two
    // equally wrong runs could compare as equal.
    ASSERT_EQ(saved.state.design.elementCount, 5);
    ASSERT_EQ(saved.state.design.startImpedanceMode, 2);
    ASSERT_EQ(saved.cells(22, 60, 75), "  R= +3.0000E+01");

    // Another program, with another Z0 and f0 before the load.
    HeadlessRun loaded(" 75{Enter}3{Enter}" + kLoad + "12{Enter}" + kSave + "13{Enter}");
    run(loaded);
    expectSameDesign(saved.state, loaded.state);
    EXPECT_EQ(loaded.state.calculator.first, saved.state.calculator.first);
    EXPECT_EQ(loaded.state.calculator.second, saved.state.calculator.second);
    EXPECT_EQ(loaded.state.calculator.secondPolar, 1);
    EXPECT_EQ(loaded.state.calculator.operation, '/');
    expectSameDisplay(saved, loaded);
    EXPECT_EQ(loaded.cells(1, 60, 80), "     50.0000 Ohm     ");
    EXPECT_EQ(loaded.cells(2, 60, 80), "    100.0000 MHz     ");
    // Saved again, the file is the same, the range it was last computed for included.
    const std::vector<std::string> first = linesOf(fileContent("12.vdx"));
    ASSERT_EQ(first.size(), 127u);
    EXPECT_EQ(first[5], " 5 ");
    EXPECT_EQ(fileContent("13.vdx"), fileContent("12.vdx"));
    // The start rows are kept as after "I", for the element editor to put back.
    EXPECT_EQ(loaded.state.saves.panelSaved, 1);
    EXPECT_EQ(loaded.state.panel.selectedRow, 9);
}

TEST_F(NetworkFileRuns, TheElementEditorPutsTheLoadedStartRowsBack) {
    // Saved with and without elements; after the load, F8 refused at its first prompt and F8 that
    // adds an element both leave rows 22 and 23 as the load showed them.
    const std::string start = "II25{Enter}X-30{Enter}";
    for (const std::string& elements : {std::string(), std::string("{F8}C20{Enter}P")}) {
        HeadlessRun saved(kToMainLoop + start + elements + kSave + "3{Enter}");
        run(saved);
        for (const char* edit : {"{F8}x", "{F8}L0.05{Enter}S", "{F8}L{Enter}"}) {
            HeadlessRun loaded(kToMainLoop + kLoad + "3{Enter}" + edit);
            run(loaded);
            const std::string where = "elements '" + elements + "', then " + edit;
            EXPECT_EQ(loaded.cells(22, 60, 80), "  R= +2.5000E+01     ") << where;
            EXPECT_EQ(loaded.cells(23, 60, 80), "  X= -3.0000E+01     ") << where;
        }
    }
    // A design saved before any start was set has no start rows to keep.
    HeadlessRun bare(kToMainLoop + kSave + "4{Enter}");
    run(bare);
    HeadlessRun loaded(kToMainLoop + kLoad + "4{Enter}");
    run(loaded);
    // Compare the 1 that DesignComesBackAsItWasSaved expects for a design with a start: here
    // nothing may be marked as kept, or the editor would put back rows that were never shown.
    EXPECT_EQ(loaded.state.saves.panelSaved, 0);
}

TEST_F(NetworkFileRuns, PolarAndAdmittanceStartsShowTheirPanel) {
    struct Case {
        const char* start;
        const char* row22;
        const char* row23;
    };
    // One start for each form of panel: magnitude and angle, conductance with susceptance, and
    // conductance with an inductance that keeps its own unit row.
    const Case cases[] = {
        {"IC.5{Enter}-45{Enter}", "|r|= +5.0000E-01", "phi=  -45.00"},
        {"IA.02{Enter}B-.01{Enter}", "  G= +2.0000E-02", "  B= -1.0000E-02"},
        {"IA.02{Enter}L.1{Enter}", "  G= +2.0000E-02", "  L= +1.0000E-01"},
    };
    for (const Case& c : cases) {
        HeadlessRun saved(kToMainLoop + c.start + "{F8}L.1{Enter}S" + kSave + "4{Enter}");
        run(saved);
        HeadlessRun loaded(kToMainLoop + kLoad + "4{Enter}");
        run(loaded);
        // The last column follows from the length of the expected text: 16 characters from column
        // 60 end in column 75.
        EXPECT_EQ(loaded.cells(22, 60, 59 + static_cast<int>(std::string(c.row22).size())), c.row22)
            << c.start;
        EXPECT_EQ(loaded.cells(23, 60, 59 + static_cast<int>(std::string(c.row23).size())), c.row23)
            << c.start;
        expectSameDesign(saved.state, loaded.state);
        expectSameDisplay(saved, loaded);
    }
}

TEST_F(NetworkFileRuns, SignatureDifferingInAnyCharacterIsRefusedWithItsReason) {
    HeadlessRun saved(kToMainLoop + kDesign + kSave + "12{Enter}");
    run(saved);
    const std::string good = fileContent("12.vdx");
    // A run that stops at the main loop, used as the baseline. Its beeps and waits are subtracted
    // below, so the test does not depend on how many the start of the program makes.
    HeadlessRun before(kToMainLoop);
    run(before);
    for (const char* first : {"k.ORDANIX", "K.ORDANIx", "K.ORDANIX "}) {
        // Position 9 is the CR LF behind the signature, so the rest of the file stays valid and
        // the changed first line is the one reason to refuse it.
        dir.write("5.vdx", first + good.substr(9));
        HeadlessRun refused(kToMainLoop + kLoad + "5{Enter}");
        run(refused);
        EXPECT_EQ(refused.state.design.elementCount, 0) << first;
        EXPECT_EQ(refused.state.settings.workingFrequency, 100) << first;
        EXPECT_TRUE(test::sameScreen(refused.screen, before.screen)) << first;
        // One beep and one held reason beside the prompt's own events, nothing else.
        EXPECT_EQ(test::beeps(refused.platform), test::beeps(before.platform) + 1) << first;
        EXPECT_EQ(test::countEvents(refused.platform, " wait 3.000"),
                  test::countEvents(before.platform, " wait 3.000") + 1)
            << first;
    }
}

TEST_F(NetworkFileRuns, TableStartIsSavedAsPlainImpedanceBesideItsFile) {
    // The first line is the number of rows; each row holds frequency, resistance and reactance.
    dir.write("5.inp", "2\r\n100, 30, -10\r\n200, 50, 10\r\n");
    // The save happens at 100 MHz, and F5 changes the frequency to 200 afterwards. The file
    // therefore holds the first table row, 30 - j10, while the state checked below belongs to the
    // second.
    HeadlessRun saved(kToMainLoop + "IF5{Enter}" + kSave + "12{Enter}{F5}200{Enter}");
    run(saved);
    // The saved design names its table, so the start on screen goes on following it: at 200 MHz the
    // table gives 50 + j10.
    EXPECT_EQ(saved.state.design.startImpedanceMode, kStartFromTable);
    // Reflection coefficient of the load, (Z - Z0) / (Z + Z0). For 50 + j10 in 50 ohm it is j10 /
    // (100 + j10), about 0.0099 + j0.0990.
    const cd g = (cd(50, 10) - 50.0) / (cd(50, 10) + 50.0);
    EXPECT_NEAR(saved.state.engine.gammaTable[0][0], g.real(), 1e-12);
    EXPECT_NEAR(saved.state.engine.gammaTable[0][1], g.imag(), 1e-12);
    const std::vector<std::string> lines = linesOf(fileContent("12.vdx"));
    // The 127 lines hold the fixed R + jX; the block names the table's file beside the design.
    ASSERT_EQ(lines.size(), 129u);
    EXPECT_EQ(lines[127], "[extensions]");
    EXPECT_EQ(lines[128], "measured.load=5.inp");
    // The file has the fixed mode 1 while the running program stays in kStartFromTable: saving
    // must not change the design being worked on.
    EXPECT_EQ(lines[4], " 1 ");
    EXPECT_EQ(lines[8], "X");
    EXPECT_EQ(lines[9], "-10 ");
    EXPECT_EQ(lines[10], " 30 ");
    EXPECT_EQ(lines[13], "I");
    EXPECT_EQ(lines[14], "-10 ");
    EXPECT_EQ(lines[15], " 30 ");

    HeadlessRun loaded(kToMainLoop + kLoad + "12{Enter}");
    run(loaded);
    EXPECT_EQ(loaded.cells(22, 60, 75), "  R= +3.0000E+01");
    EXPECT_EQ(loaded.cells(23, 60, 75), "  X= -1.0000E+01");
}

TEST_F(NetworkFileRuns, SelectedElementFlagIsRestoredAndTuningEndsIt) {
    HeadlessRun saved(kToMainLoop + kDesign + "{F6}{F6}" + kSave + "3{Enter}");
    run(saved);
    ASSERT_EQ(saved.state.panel.elementSelected, 1);
    EXPECT_EQ(linesOf(fileContent("3.vdx"))[7], " 1 ");

    HeadlessRun loaded(kToMainLoop + kLoad + "3{Enter}");
    run(loaded);
    EXPECT_EQ(loaded.state.panel.elementSelected, 1);
    EXPECT_EQ(loaded.state.panel.selectedRow, 9);
    EXPECT_EQ(loaded.cells(21, 80, 80), "*");

    // The same load followed by one tuning key. It raises the value of element 1 by one percent
    // and clears the selection flag that the load had just restored.
    HeadlessRun tuned(kToMainLoop + kLoad + "3{Enter}A");
    run(tuned);
    EXPECT_EQ(tuned.state.panel.elementSelected, 0);
    EXPECT_EQ(freeFormat(tuned.state.design.elementTable[1].value),
              freeFormat(1.01 * loaded.state.design.elementTable[1].value));
}

// Whatever the file lacks, the program has to be usable afterwards: a further element can be
// added, the computed nodes are finite, and neither the frequency nor the reference impedance is
// zero.
TEST_F(NetworkFileRuns, ShortAndDamagedFilesLoadIntoAUsableDesign) {
    HeadlessRun saved(kToMainLoop + kDesign + kSave + "12{Enter}");
    run(saved);
    const std::vector<std::string> lines = linesOf(fileContent("12.vdx"));
    ASSERT_EQ(lines.size(), 127u);
    struct Case {
        std::string content;
        int elements;
    };
    std::vector<Case> cases;
    for (const int kept : {1, 4, 18, 19, 27, 61, 72, 79, 90, 126})
        cases.push_back({joined(std::vector<std::string>(lines.begin(), lines.begin() + kept)),
                         std::clamp((kept - 67) / 6, 0, 5)});
    for (const int line : {2, 3, 4, 5, 17, 22, 40, 75, 127}) {
        std::vector<std::string> damaged = lines;
        damaged[static_cast<std::size_t>(line - 1)] = "\x01garbage\xff";
        cases.push_back({joined(damaged), line <= 4 ? 0 : std::clamp((line - 1 - 67) / 6, 0, 5)});
    }
    cases.push_back({"K.ORDANIX\r\n" + std::string(3000, '\xfe'), 0});
    // Cut inside line 81, the value of element 3: " ." is no number.
    cases.push_back({joined(std::vector<std::string>(lines.begin(), lines.begin() + 80)) + " .", 2});
    for (const Case& c : cases) {
        dir.write("9.vdx", c.content);
        // Load, then set a start and add an element, then tune it.
        HeadlessRun loaded(kToMainLoop + kLoad + "9{Enter}{F9}{F8}L.2{Enter}S");
        run(loaded);
        const auto& s = loaded.state;
        const std::string what =
            c.content.substr(0, 40) + "... (" + std::to_string(c.content.size()) + " bytes)";
        // The elements taken from the file plus the one the keys add after the load.
        EXPECT_EQ(s.design.elementCount, c.elements + 1) << what;
        // Starts at 0 because node 0 is the start of the network; node i is the result behind
        // element i.
        for (int i = 0; i <= s.design.elementCount; ++i)
            EXPECT_TRUE(std::isfinite(s.engine.gammaTable[static_cast<std::size_t>(i)][0]) &&
                        std::isfinite(s.engine.gammaTable[static_cast<std::size_t>(i)][1]))
                << what << " node " << i;
        EXPECT_EQ(s.design.elementTable[static_cast<std::size_t>(s.design.elementCount)].value, 0.2) << what;
        EXPECT_NE(s.settings.referenceImpedance, 0) << what;
        EXPECT_NE(s.settings.workingFrequency, 0) << what;
    }
}

TEST_F(NetworkFileRuns, LineWithoutVelocityOrImpedanceFromAFilePassesItsInputThrough) {
    // Element 3 of the design is the line (Zt 75, speed factor .66; the two elements after it carry
    // the same speed factor, which they do not use). A file may hold what the editor refuses.
    HeadlessRun saved(kToMainLoop + kDesign + kSave + "12{Enter}");
    run(saved);
    const std::vector<std::string> lines = linesOf(fileContent("12.vdx"));
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"speed factor 0", " .66 ", " 0 "},
        {"negative speed factor", " .66 ", " -.66 "},
        {"line impedance 0", " 75 ", " 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> changed = lines;
        int replaced = 0;
        // Counts the lines it replaces. The speed factor is on several lines and all of them
        // change, which does no harm because the later elements do not use it.
        for (std::string& line : changed)
            if (line == c.from) line = c.to, ++replaced;
        // Guards the test itself: if the writer formatted the number differently, no line would
        // match and an undamaged file would be tested.
        ASSERT_GE(replaced, 1);
        dir.write("9.vdx", joined(changed));
        HeadlessRun loaded(kToMainLoop + kLoad + "9{Enter}");
        run(loaded);
        const auto& s = loaded.state;
        ASSERT_EQ(s.design.elementCount, 5);
        EXPECT_EQ(s.design.elementTable[3].kind, kKindLine);
        // Compared for exact equality, without a tolerance: the line hands on the values of node 2
        // as they are instead of computing something close to them.
        EXPECT_EQ(s.engine.gammaTable[3][0], s.engine.gammaTable[2][0]);
        EXPECT_EQ(s.engine.gammaTable[3][1], s.engine.gammaTable[2][1]);
        // The elements after it compute on as usual: the Z element adds 12.5 - j7.25 ohm.
        const std::complex<double> g2(s.engine.gammaTable[2][0], s.engine.gammaTable[2][1]);
        // Turns node 2 back into an impedance, Z0 (1 + g) / (1 - g), and adds the series element.
        // Node 3 equals node 2, so node 4 can be worked out from node 2 directly.
        const std::complex<double> z4 = 50.0 * (1.0 + g2) / (1.0 - g2) + std::complex<double>(12.5, -7.25);
        const std::complex<double> g4 = (z4 - 50.0) / (z4 + 50.0);
        EXPECT_NEAR(s.engine.gammaTable[4][0], g4.real(), 1e-12);
        EXPECT_NEAR(s.engine.gammaTable[4][1], g4.imag(), 1e-12);
    }
}

// The reader accepts a frequency of 0, but the program cannot compute with it, so the load prompts
// for one before going on.
TEST_F(NetworkFileRuns, FrequencyZeroInAFileIsAskedFor) {
    HeadlessRun saved(kToMainLoop + kDesign + kSave + "12{Enter}");
    run(saved);
    std::vector<std::string> lines = linesOf(fileContent("12.vdx"));
    lines[1] = " 0 ";
    dir.write("2.vdx", joined(lines));
    // The 2 answers the file prompt and the 100 answers the question for the frequency. As 100 is
    // what the design was saved with, the result can be compared with the saved run, computed
    // nodes included.
    HeadlessRun loaded(kToMainLoop + kLoad + "2{Enter}100{Enter}");
    run(loaded);
    EXPECT_EQ(loaded.state.settings.workingFrequency, 100);
    expectSameDesign(saved.state, loaded.state);
}

}  // namespace
}  // namespace vdx
