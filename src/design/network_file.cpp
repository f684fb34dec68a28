#include "design/network_file.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "design/block_reference.h"
#include "design/element_quality.h"
#include "design/load_reference.h"
#include "design/start_values.h"
#include "rf/readout_math.h"
#include "text/number_format.h"

namespace vdx {
namespace {

constexpr int kFirstElementLine = 62;  // main record of row 0; six lines a row
constexpr int kMainLinesPerRow = 6;
constexpr std::string_view kOperations = "+-*/EL";
constexpr std::string_view kUnitLetters = "XCLB";
constexpr std::string_view kMenuLetters = "CIAF";

// Every line of the file after the signature, in file order. The one place that order is written down:
// the writer, the reader and the merge of a short file all walk it.
template <class Record, class Visitor>
void visitLines(Record& r, Visitor& v) {
    v.number(r.workingFrequency);
    v.number(r.referenceImpedance);
    v.number(r.elementCount);
    v.number(r.startImpedanceMode);
    v.number(r.computeFrom);
    v.number(r.computeTo);
    v.number(r.elementSelected);
    v.text(r.unitLetter);
    v.number(r.secondValue);
    v.number(r.firstValue);
    v.number(r.polarMagnitude);
    v.number(r.polarAngleDeg);
    v.text(r.menuLetter);
    v.number(r.shownSecond);
    v.number(r.shownFirst);
    v.number(r.startRe);
    v.number(r.startIm);
    v.number(r.startSet);
    v.number(r.startX);
    v.number(r.startY);
    v.number(r.calculatorFirst[0]);
    v.number(r.calculatorFirst[1]);
    v.number(r.calculatorSecond[0]);
    v.number(r.calculatorSecond[1]);
    v.number(r.calculatorSecondPolar);
    v.number(r.calculatorFirstPolar);
    v.text(r.calculatorOperation);
    for (auto& row : r.secondary)
        for (auto& value : row) v.number(value);
    for (auto& row : r.main)
        for (auto& value : row) v.number(value);
}

struct LineWriter {
    std::string out;
    void number(double value) { out += printedNumber(value) + "\r\n"; }
    void text(const std::string& value) { out += value + "\r\n"; }
};

// The lines of a content: CR LF, LF and a lone CR end a line, a Ctrl-Z ends the content, and a last
// line without its end still counts.
std::vector<std::string_view> splitLines(std::string_view content) {
    content = content.substr(0, content.find('\x1a'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n') continue;
        lines.push_back(content.substr(start, i - start));
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < content.size()) lines.push_back(content.substr(start));
    return lines;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a line that holds one decimal number and nothing else but blanks around it.
std::optional<double> numberLine(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    std::size_t i = 0;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < line.size(); ++i) {
        if (isDigit(line[i])) {
            ++digits;
        } else if (line[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
        ++i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < line.size() && isDigit(line[i])) ++i;
        if (i == exponentStart) return std::nullopt;
    }
    if (i != line.size()) return std::nullopt;
    return numericValue(line);
}

bool isWholeInRange(double value, int low, int high) {
    return value >= low && value <= high && value == static_cast<int>(value);
}

class LineReader {
  public:
    explicit LineReader(std::span<const std::string_view> lines) : lines_(lines) {}

    void number(double& value) {
        const std::optional<std::string_view> line = next();
        if (!line) return;
        const std::optional<double> read = numberLine(*line);
        if (!read || !acceptable(lineNumber(), *read)) {
            stopped_ = true;
            return;
        }
        value = *read;
        ++taken_;
    }
    void text(std::string& value) {
        const std::optional<std::string_view> line = next();
        if (!line) return;
        value = std::string(*line);
        ++taken_;
    }
    // Lines taken after the signature.
    int taken() const { return taken_; }

  private:
    std::optional<std::string_view> next() {
        if (stopped_) return std::nullopt;
        const std::size_t index = static_cast<std::size_t>(taken_) + 1;  // line 1 is the signature
        if (index >= lines_.size()) {
            stopped_ = true;
            return std::nullopt;
        }
        return lines_[index];
    }
    int lineNumber() const { return taken_ + 2; }
    // Values no design can hold end the file as a bad item would.
    static bool acceptable(int line, double value) {
        if (line == 3) return value != 0;                              // Z0
        if (line == 4) return isWholeInRange(value, 0, kMaxElements);  // element count
        return true;
    }

    std::span<const std::string_view> lines_;
    int taken_ = 0;
    bool stopped_ = false;
};

// The values of the first `count` lines after the signature, copied from one record into another.
struct LineValue {
    double number = 0;
    std::string text;
};
struct LineCollector {
    std::vector<LineValue> values;
    void number(double value) { values.push_back({value, {}}); }
    void text(const std::string& value) { values.push_back({0, value}); }
};
struct LineOverlay {
    const std::vector<LineValue>& values;
    std::size_t count;
    std::size_t index = 0;
    void number(double& value) {
        if (index < count) value = values[index].number;
        ++index;
    }
    void text(std::string& value) {
        if (index < count) value = values[index].text;
        ++index;
    }
};

std::string letterText(char letter) {
    return letter == 0 ? std::string() : std::string(1, letter);
}

// The one character of a text when it is one of `allowed`, else 0.
char knownLetter(const std::string& text, std::string_view allowed) {
    return text.size() == 1 && allowed.find(text[0]) != std::string_view::npos ? text[0] : 0;
}

int flagOf(double value) {
    return value == 1 ? 1 : 0;
}

// Elements 1..n whose six main lines (and so their three secondary ones) were all read.
int completeElements(int linesRead) {
    const int rowsRead = (linesRead - (kFirstElementLine - 1)) / kMainLinesPerRow;  // rows 0..rowsRead-1
    return std::clamp(rowsRead - 1, 0, kMaxElements);
}

}  // namespace

NetworkRecord networkRecordOf(ConstDesignParts s) {
    NetworkRecord r;
    const auto& e = s.design.startEntry;
    r.workingFrequency = s.settings.workingFrequency;
    r.referenceImpedance = s.settings.referenceImpedance;
    r.elementCount = s.design.elementCount;
    r.startImpedanceMode = s.design.startImpedanceMode;
    r.computeFrom = s.engine.computeFrom;
    r.computeTo = s.engine.computeTo;
    r.elementSelected = s.panel.elementSelected;
    r.unitLetter = letterText(e.unitLetter);
    r.secondValue = e.secondValue;
    r.firstValue = e.firstValue;
    r.polarMagnitude = e.polarMagnitude;
    r.polarAngleDeg = e.polarAngleDeg;
    r.menuLetter = letterText(e.menuLetter);
    // The impedance and admittance entries show their two values as typed.
    r.shownSecond = e.secondValue;
    r.shownFirst = e.firstValue;
    r.startRe = s.engine.gammaTable[0][0];
    r.startIm = s.engine.gammaTable[0][1];
    r.startSet = nodeDrawn(s.engine, 0) ? 1 : 0;
    r.startX = s.engine.arcPointStore[0][0];
    r.startY = s.engine.arcPointStore[0][1];
    r.calculatorFirst = s.calculator.first;
    r.calculatorSecond = s.calculator.second;
    r.calculatorSecondPolar = s.calculator.secondPolar;
    r.calculatorFirstPolar = s.calculator.firstPolar;
    r.calculatorOperation = letterText(s.calculator.operation);
    for (std::size_t i = 0; i < s.design.elementTable.size(); ++i) {
        const Element& el = s.design.elementTable[i];
        r.secondary[i] = {el.ztx, el.speedFactor, el.attenuation};
        r.main[i] = {el.kind, el.value, el.connection, el.reserved[0], el.reserved[1], el.reserved[2]};
    }
    r.extensions = withBlockNames(s.design);
    putElementQualities(r.extensions, s.design.elementTable, s.design.elementCount);
    return r;
}

std::string networkFileText(const NetworkRecord& record) {
    LineWriter writer;
    writer.text(std::string(kNetworkSignature));
    visitLines(record, writer);
    return writer.out + extensionBlockText(record.extensions);
}

std::string networkFileText(ConstDesignParts s) {
    return networkFileText(networkRecordOf(s));
}

NetworkFileRead readNetworkFile(std::string_view content) {
    NetworkFileRead read;
    const std::vector<std::string_view> lines = splitLines(content);
    if (lines.empty() || lines.front() != kNetworkSignature) return read;
    read.signatureMatches = true;
    LineReader reader(lines);
    visitLines(read.record, reader);
    read.linesRead = 1 + reader.taken();
    // The block belongs to a whole file only: after a line that stopped the reading nothing is sure.
    const auto whole = static_cast<std::size_t>(kNetworkFileLines);
    if (read.linesRead == kNetworkFileLines && lines.size() > whole && lines[whole] == kExtensionMarker)
        read.record.extensions = readExtensionBlock(std::span(lines).subspan(whole + 1));
    return read;
}

Result<NetworkFileRead> loadDesignFile(const std::string& path, FileSystem& files) {
    const Result<std::string> content = readTextFile(path, kMaxNetworkFileBytes, files);
    if (!content) return content.status();
    NetworkFileRead read = readNetworkFile(*content);
    if (!read.signatureMatches)
        return Status::failure(ErrorKind::malformed,
                               "not a design file (its first line is not the signature)");
    resolveLoadName(read.record.extensions, path);
    resolveBlockNames(read.record.extensions, path);
    return read;
}

NetworkFileRead wholeFileRead(const NetworkRecord& record) {
    NetworkFileRead read;
    read.signatureMatches = true;
    read.linesRead = kNetworkFileLines;
    read.record = record;
    return read;
}

void applyDesignRecord(const NetworkRecord& r, int linesRead, Settings& settings, Design& design,
                       StoredStart& start) {
    settings.workingFrequency = r.workingFrequency;
    if (r.referenceImpedance != 0) settings.referenceImpedance = r.referenceImpedance;
    int count = isWholeInRange(r.elementCount, 0, kMaxElements) ? static_cast<int>(r.elementCount) : 0;
    count = std::min(count, completeElements(linesRead));
    design.elementCount = count;

    auto& e = design.startEntry;
    e.unitLetter = knownLetter(r.unitLetter, kUnitLetters);
    e.menuLetter = knownLetter(r.menuLetter, kMenuLetters);
    e.secondValue = r.secondValue;
    e.firstValue = r.firstValue;
    e.polarMagnitude = r.polarMagnitude;
    e.polarAngleDeg = r.polarAngleDeg;
    if (isWholeInRange(r.startImpedanceMode, kStartReflection, kStartParallelInductance)) {
        design.startImpedanceMode = static_cast<int>(r.startImpedanceMode);
    } else {
        // A table start was never written (its table is not in the file), and no other kind exists:
        // the stored reflection coefficient stands as a start that does not follow the frequency.
        design.startImpedanceMode =
            e.menuLetter == 'I' || e.menuLetter == 'A' ? kStartFixed : kStartReflection;
    }
    start.gamma = Gamma{r.startRe, r.startIm};
    start.set = flagOf(r.startSet) == 1;

    for (std::size_t i = 0; i < design.elementTable.size(); ++i) {
        Element& el = design.elementTable[i];
        el.ztx = r.secondary[i][0];
        el.speedFactor = r.secondary[i][1];
        el.attenuation = r.secondary[i][2];
        el.kind = r.main[i][0];
        el.value = r.main[i][1];
        el.connection = r.main[i][2];
        el.reserved = {r.main[i][3], r.main[i][4], r.main[i][5]};
        el.block = nullptr;  // read again from the file the extension block names (reopenBlockFiles)
    }
    design.extensions = r.extensions;
    takeElementQualities(r.extensions, design.elementTable);
}

NetworkRecord applyNetworkFile(const NetworkFileRead& read, DesignParts s) {
    NetworkRecord r = networkRecordOf(s);
    if (read.signatureMatches && read.linesRead > 1) {
        LineCollector collected;
        visitLines(read.record, collected);
        LineOverlay overlay{collected.values, static_cast<std::size_t>(read.linesRead - 1)};
        visitLines(r, overlay);
    }
    if (read.signatureMatches) r.extensions = read.record.extensions;

    StoredStart start;
    applyDesignRecord(r, read.linesRead, s.settings, s.design, start);
    const int count = s.design.elementCount;
    // The range the design was last computed for is kept as the file has it, so that a save gives it
    // back (the load computes the whole network all the same). One that no design has, or an end past
    // the elements, is the whole network.
    const bool rangeKept =
        isWholeInRange(r.computeFrom, 0, kMaxElements) && isWholeInRange(r.computeTo, 0, count);
    s.engine.computeFrom = rangeKept ? static_cast<int>(r.computeFrom) : (count > 0 ? 1 : 0);
    s.engine.computeTo = rangeKept ? static_cast<int>(r.computeTo) : count;
    s.panel.elementSelected = count > 0 ? flagOf(r.elementSelected) : 0;
    s.engine.gammaTable[0][0] = start.gamma.re;
    s.engine.gammaTable[0][1] = start.gamma.im;
    setNodeDrawn(s.engine, 0, start.set);
    s.engine.arcPointStore[0][0] = r.startX;
    s.engine.arcPointStore[0][1] = r.startY;

    auto& c = s.calculator;
    c.first = r.calculatorFirst;
    c.second = r.calculatorSecond;
    c.secondPolar = flagOf(r.calculatorSecondPolar);
    c.firstPolar = flagOf(r.calculatorFirstPolar);
    c.operation = knownLetter(r.calculatorOperation, kOperations);
    if (c.operation == 0) c.operation = '+';

    NetworkRecord result = networkRecordOf(s);
    result.shownFirst = r.shownFirst;
    result.shownSecond = r.shownSecond;
    return result;
}

namespace {

void fixTableStart(StartEntry& e, int& mode, double workingFrequency) {
    if (mode != kStartFromTable) return;
    if (const std::optional<Impedance> z = tableImpedance(e, workingFrequency)) {
        e.firstValue = z->r;
        e.derivedReactance = z->x;
    }
    // As if typed at "I": R, then X in ohm.
    e.secondValue = e.derivedReactance;
    e.unitLetter = 'X';
    e.menuLetter = 'I';
    mode = kStartFixed;
}

}  // namespace

void fixTableStart(DesignParts s) {
    fixTableStart(s.design.startEntry, s.design.startImpedanceMode, s.settings.workingFrequency);
}

NetworkRecord savedRecordOf(ConstDesignParts s) {
    NetworkRecord r = networkRecordOf(s);
    if (s.design.startImpedanceMode != kStartFromTable) return r;
    // As fixTableStart would leave the start, without copying the table (called for every key, to tell
    // whether the design is unsaved). R and X are the table's at f0 whenever f0 moves; after a load they
    // are the file's, worked out at an f0 the file holds to 16 digits only: worked out again at the f0
    // read back, they could move in their last digits, and a save would not give the file back.
    const StartEntry& e = s.design.startEntry;
    r.startImpedanceMode = kStartFixed;
    r.unitLetter = letterText('X');
    r.menuLetter = letterText('I');
    r.firstValue = r.shownFirst = e.firstValue;
    r.secondValue = r.shownSecond = e.derivedReactance;
    return r;
}

}  // namespace vdx
