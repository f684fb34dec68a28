// The message table and the help page: lengths, screen positions and the exact texts of both languages
// against their golden screens in tests/fixtures/golden.
#include "text/messages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "text/help_text.h"

namespace vdx {
namespace {

using Entry = std::string MessageTable::*;

const MessageTable& english() {
    return messageTableFor(Language::english);
}
const MessageTable& italian() {
    return messageTableFor(Language::italian);
}

struct NamedEntry {
    const char* name;
    Entry entry;
};

// Every field; the size check below fails when a field is added without being listed here.
const std::vector<NamedEntry>& allEntries() {
    static const std::vector<NamedEntry> entries = {
        {"msgPleaseWait", &MessageTable::msgPleaseWait},
        {"msgPressKeyToContinue", &MessageTable::msgPressKeyToContinue},
        {"msgTableHeader", &MessageTable::msgTableHeader},
        {"msgKeyReminder", &MessageTable::msgKeyReminder},
        {"msgSwrLabel", &MessageTable::msgSwrLabel},
        {"msgValuePrompt", &MessageTable::msgValuePrompt},
        {"msgReactancePrompt", &MessageTable::msgReactancePrompt},
        {"msgLineImpedancePrompt", &MessageTable::msgLineImpedancePrompt},
        {"msgVelocityPrompt", &MessageTable::msgVelocityPrompt},
        {"msgAttenuationPrompt", &MessageTable::msgAttenuationPrompt},
        {"msgStartSourceMenu", &MessageTable::msgStartSourceMenu},
        {"msgReflectionTitle", &MessageTable::msgReflectionTitle},
        {"msgStartFreqPrompt", &MessageTable::msgStartFreqPrompt},
        {"msgStopFreqPrompt", &MessageTable::msgStopFreqPrompt},
        {"msgFreqStepPrompt", &MessageTable::msgFreqStepPrompt},
        {"msgStepsPerMarker", &MessageTable::msgStepsPerMarker},
        {"msgPrinterMenu", &MessageTable::msgPrinterMenu},
        {"msgSizeMenu", &MessageTable::msgSizeMenu},
        {"msgPressKeyToExit", &MessageTable::msgPressKeyToExit},
        {"msgErrorBanner", &MessageTable::msgErrorBanner},
        {"msgTolZ", &MessageTable::msgTolZ},
        {"msgTolC", &MessageTable::msgTolC},
        {"msgTolL", &MessageTable::msgTolL},
        {"msgTolLineLength", &MessageTable::msgTolLineLength},
        {"msgTolLineImpedance", &MessageTable::msgTolLineImpedance},
        {"msgTolN", &MessageTable::msgTolN},
        {"msgPressEscToQuit", &MessageTable::msgPressEscToQuit},
        {"msgBufferFull", &MessageTable::msgBufferFull},
        {"msgLoadNet", &MessageTable::msgLoadNet},
        {"msgSaveNet", &MessageTable::msgSaveNet},
        {"msgPointsPerArc", &MessageTable::msgPointsPerArc},
        {"msgFileNotFound", &MessageTable::msgFileNotFound},
        {"msgConfirm", &MessageTable::msgConfirm},
        {"msgAutotuning", &MessageTable::msgAutotuning},
        {"msgSaveFailed", &MessageTable::msgSaveFailed},
        {"msgPrintFailed", &MessageTable::msgPrintFailed},
        {"msgBadFile", &MessageTable::msgBadFile},
        {"msgPictureSaved", &MessageTable::msgPictureSaved},
        {"msgBadPicture", &MessageTable::msgBadPicture},
        {"msgTuningStep", &MessageTable::msgTuningStep},
        {"msgBadNumber", &MessageTable::msgBadNumber},
        {"msgMatchTarget", &MessageTable::msgMatchTarget},
        {"msgMatchQ", &MessageTable::msgMatchQ},
        {"msgNoSolution", &MessageTable::msgNoSolution},
        {"msgTooManyElements", &MessageTable::msgTooManyElements},
        {"msgLoadMissing", &MessageTable::msgLoadMissing},
        {"msgLoadFixedUsed", &MessageTable::msgLoadFixedUsed},
        {"msgStandardSeries", &MessageTable::msgStandardSeries},
        {"msgStandardSeriesOff", &MessageTable::msgStandardSeriesOff},
        {"msgSnapBefore", &MessageTable::msgSnapBefore},
        {"msgSnapAfter", &MessageTable::msgSnapAfter},
        {"msgMatchAppend", &MessageTable::msgMatchAppend},
        {"msgMatchReplace", &MessageTable::msgMatchReplace},
        {"msgExportMenu", &MessageTable::msgExportMenu},
        {"msgExportTitle", &MessageTable::msgExportTitle},
        {"msgExportName", &MessageTable::msgExportName},
        {"msgExportFailed", &MessageTable::msgExportFailed},
        {"msgQualityPrompt", &MessageTable::msgQualityPrompt},
        {"msgLossLabel", &MessageTable::msgLossLabel},
        {"msgMismatchLabel", &MessageTable::msgMismatchLabel},
        {"msgBadBlockName", &MessageTable::msgBadBlockName},
        {"msgOutOfRange", &MessageTable::msgOutOfRange},
        {"msgSaveChanges", &MessageTable::msgSaveChanges},
        {"msgDesignList", &MessageTable::msgDesignList},
        {"msgCursorAt", &MessageTable::msgCursorAt},
        {"msgVersusTarget", &MessageTable::msgVersusTarget},
        {"msgBandOptimising", &MessageTable::msgBandOptimising},
        {"msgSpecMet", &MessageTable::msgSpecMet},
        {"msgSpecNotMet", &MessageTable::msgSpecNotMet},
    };
    return entries;
}

bool isPrintableAscii(unsigned char c) {
    return c >= 32 && c <= 126;
}

TEST(MessageTable, EveryEntryFilledAndTheTwoLanguagesDistinct) {
    // Every member of the table is a string listed above, none left out.
    ASSERT_EQ(allEntries().size() * sizeof(std::string), sizeof(MessageTable));
    for (const auto& [name, entry] : allEntries()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE((english().*entry).empty());
        EXPECT_FALSE((italian().*entry).empty());
        // Only these two read the same in both languages; any other match is a text copied into the
        // wrong table.
        const bool shared = std::string(name) == "msgKeyReminder" || std::string(name) == "msgStepsPerMarker";
        EXPECT_EQ(english().*entry == italian().*entry, shared);
    }
}

TEST(MessageTable, OnlyTheAccentedAIsOutsideAscii) {
    // The one accent is code page 437 byte 133; a UTF-8 "a grave" would be two bytes and shift what follows.
    for (const auto& [name, entry] : allEntries()) {
        SCOPED_TRACE(name);
        for (unsigned char c : english().*entry) EXPECT_TRUE(isPrintableAscii(c)) << int(c);
        std::string text = italian().*entry;
        if (std::string(name) == "msgVelocityPrompt") {
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(static_cast<unsigned char>(text.back()), 133);
            text.pop_back();
        }
        for (unsigned char c : text) EXPECT_TRUE(isPrintableAscii(c)) << int(c);
    }
}

struct LengthCase {
    const char* name;
    Entry entry;
    std::size_t englishLength;
    std::size_t italianLength;
};

TEST(MessageTable, Lengths) {
    const LengthCase cases[] = {
        {"msgPleaseWait", &MessageTable::msgPleaseWait, 49, 49},
        {"msgPressKeyToContinue", &MessageTable::msgPressKeyToContinue, 43, 43},
        {"msgPressKeyToExit", &MessageTable::msgPressKeyToExit, 24, 28},
        {"msgErrorBanner", &MessageTable::msgErrorBanner, 54, 55},
        // The panel texts that fill columns 60-78 exactly, so each wipes the one before it.
        {"msgKeyReminder", &MessageTable::msgKeyReminder, 19, 19},
        {"msgVelocityPrompt", &MessageTable::msgVelocityPrompt, 19, 19},
        {"msgAttenuationPrompt", &MessageTable::msgAttenuationPrompt, 19, 19},
        {"msgStepsPerMarker", &MessageTable::msgStepsPerMarker, 19, 19},
        {"msgTolZ", &MessageTable::msgTolZ, 19, 19},
        {"msgTolC", &MessageTable::msgTolC, 19, 19},
        {"msgTolL", &MessageTable::msgTolL, 19, 19},
        {"msgTolLineLength", &MessageTable::msgTolLineLength, 19, 19},
        {"msgTolLineImpedance", &MessageTable::msgTolLineImpedance, 19, 19},
        {"msgTolN", &MessageTable::msgTolN, 19, 19},
        {"msgPressEscToQuit", &MessageTable::msgPressEscToQuit, 19, 19},
        {"msgBufferFull", &MessageTable::msgBufferFull, 19, 19},
        {"msgLoadNet", &MessageTable::msgLoadNet, 19, 19},
        {"msgPointsPerArc", &MessageTable::msgPointsPerArc, 19, 19},
        {"msgFileNotFound", &MessageTable::msgFileNotFound, 19, 19},
        {"msgAutotuning", &MessageTable::msgAutotuning, 19, 19},
        {"msgSaveFailed", &MessageTable::msgSaveFailed, 19, 19},
        {"msgPrintFailed", &MessageTable::msgPrintFailed, 19, 19},
        {"msgBadFile", &MessageTable::msgBadFile, 19, 19},
        {"msgPictureSaved", &MessageTable::msgPictureSaved, 19, 19},
        {"msgBadPicture", &MessageTable::msgBadPicture, 19, 19},
        {"msgBadNumber", &MessageTable::msgBadNumber, 19, 19},
        {"msgTooManyElements", &MessageTable::msgTooManyElements, 19, 19},
        {"msgLoadMissing", &MessageTable::msgLoadMissing, 19, 19},
        {"msgLoadFixedUsed", &MessageTable::msgLoadFixedUsed, 19, 19},
        {"msgStandardSeriesOff", &MessageTable::msgStandardSeriesOff, 19, 19},
        {"msgExportFailed", &MessageTable::msgExportFailed, 19, 19},
        {"msgBadBlockName", &MessageTable::msgBadBlockName, 19, 19},
        {"msgBandOptimising", &MessageTable::msgBandOptimising, 19, 19},
        {"msgSpecMet", &MessageTable::msgSpecMet, 19, 19},
        {"msgSpecNotMet", &MessageTable::msgSpecNotMet, 19, 19},
        // 19 in Italian only.
        {"msgLineImpedancePrompt", &MessageTable::msgLineImpedancePrompt, 20, 19},
        {"msgSaveNet", &MessageTable::msgSaveNet, 20, 19},
        {"msgConfirm", &MessageTable::msgConfirm, 20, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((english().*c.entry).size(), c.englishLength);
        EXPECT_EQ((italian().*c.entry).size(), c.italianLength);
    }
}

TEST(MessageTable, PanelTextsEndInsideTheScreen) {
    // Texts written from column 60 (the key reminder from 61) must end by column 80; a longer one would
    // run past the right edge of the screen.
    for (const auto& [name, entry] : allEntries()) {
        const std::string n = name;
        if (n == "msgPleaseWait" || n == "msgPressKeyToContinue" || n == "msgPressKeyToExit" ||
            n == "msgErrorBanner" || n == "msgDesignList" || n == "msgVersusTarget")
            continue;                         // written over the chart
        if (n == "msgSaveChanges") continue;  // broken over the two prompt rows
        const std::size_t column = n == "msgKeyReminder" ? 61 : n == "msgMatchTarget" ? 57 : 60;
        SCOPED_TRACE(name);
        EXPECT_LE(column + (english().*entry).size() - 1, 80u);
        EXPECT_LE(column + (italian().*entry).size() - 1, 80u);
    }
}

TEST(MessageTable, SameObjectOnEveryCall) {
    // Callers keep references for the whole run.
    EXPECT_EQ(&messageTableFor(Language::english), &messageTableFor(Language::english));
    EXPECT_EQ(&messageTableFor(Language::italian), &messageTableFor(Language::italian));
    EXPECT_NE(&messageTableFor(Language::english), &messageTableFor(Language::italian));
}

struct Placement {
    int row;
    int englishColumn;
    int italianColumn;
};

TEST(HelpPage, RowsColumnsAndColoursInWritingOrder) {
    const Placement expected[] = {
        {2, 16, 16}, {5, 6, 2},  {6, 2, 2},  {7, 8, 8},  {8, 8, 8},  {9, 8, 8},    {10, 8, 8},
        {11, 8, 8},  {12, 5, 5}, {13, 6, 6}, {14, 8, 8}, {15, 6, 6}, {16, 6, 4},   {17, 4, 6},
        {18, 6, 6},  {19, 6, 6}, {20, 6, 6}, {21, 5, 5}, {22, 3, 3}, {23, 14, 10},
    };
    const auto& en = helpPageLines(Language::english);
    const auto& it = helpPageLines(Language::italian);
    ASSERT_EQ(en.size(), std::size(expected));
    ASSERT_EQ(it.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("row " + std::to_string(expected[i].row));
        const int colour = expected[i].row == 2 ? 15 : 7;
        EXPECT_EQ(en[i].row, expected[i].row);
        EXPECT_EQ(en[i].column, expected[i].englishColumn);
        EXPECT_EQ(en[i].colour, colour);
        EXPECT_EQ(it[i].row, expected[i].row);
        EXPECT_EQ(it[i].column, expected[i].italianColumn);
        EXPECT_EQ(it[i].colour, colour);
    }
    EXPECT_EQ(en[0].text, "VELDRANOX");
    EXPECT_EQ(it[0].text, "VELDRANOX");
}

TEST(HelpPage, LinesStayOverTheChartAndArePlainAscii) {
    // The "?" command saves and restores only the chart (pixels 0-470, text columns 1-59); a line reaching
    // column 60 would leave its tail on the panel.
    for (Language language : {Language::english, Language::italian}) {
        for (const HelpLine& line : helpPageLines(language)) {
            SCOPED_TRACE(line.text);
            EXPECT_FALSE(line.text.empty());
            EXPECT_GE(line.column, 1);
            EXPECT_LE(line.column + static_cast<int>(line.text.size()) - 1, 59);
            for (unsigned char c : line.text) EXPECT_TRUE(isPrintableAscii(c)) << int(c);
        }
    }
}

// The golden screen of a language: the help page as 25 rows of 80 cells between bars, then every
// message as name|text|; code page 437 as UTF-8, lines starting with "#" are notes.
std::vector<std::string> goldenLines(Language language) {
    const std::string path = std::string(VDX_FIXTURES) + "/golden/messages_" +
                             (language == Language::english ? "en" : "it") + ".txt";
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#")) lines.push_back(line);
    return lines;
}

std::string utf8Of(const std::string& cp437) {
    std::string out;
    for (unsigned char c : cp437) out += utf8OfCp437(c);
    return out;
}

// What the program shows: the help page written into a blank screen, then the message table.
std::vector<std::string> shownLines(Language language) {
    std::vector<std::vector<std::string>> cells(25, std::vector<std::string>(80, " "));
    for (const HelpLine& line : helpPageLines(language))
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const std::size_t column = static_cast<std::size_t>(line.column - 1) + i;
            if (line.row >= 1 && line.row <= 25 && column < 80)
                cells[static_cast<std::size_t>(line.row - 1)][column] =
                    utf8OfCp437(static_cast<unsigned char>(line.text[i]));
        }
    std::vector<std::string> lines;
    for (const auto& row : cells) {
        std::string line = "|";
        for (const std::string& cell : row) line += cell;
        lines.push_back(line + "|");
    }
    const MessageTable& table = messageTableFor(language);
    for (const auto& [name, entry] : allEntries())
        lines.push_back(std::string(name) + "|" + utf8Of(table.*entry) + "|");
    return lines;
}

TEST(GoldenScreen, HelpPageAndMessagesReadAsTheGoldenScreenOfTheirLanguage) {
    for (Language language : {Language::english, Language::italian}) {
        const std::vector<std::string> golden = goldenLines(language);
        const std::vector<std::string> shown = shownLines(language);
        EXPECT_EQ(shown.size(), golden.size());
        for (std::size_t i = 0; i < std::min(shown.size(), golden.size()); ++i)
            EXPECT_EQ(shown[i], golden[i])
                << (language == Language::english ? "en" : "it") << " line " << i + 1;
    }
}

}  // namespace
}  // namespace vdx
