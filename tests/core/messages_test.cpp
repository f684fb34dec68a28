// The message table and the help page: exact bytes, lengths and screen positions in both languages.
#include "core/messages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "core/help_text.h"

namespace vdx {
namespace {

using Entry = std::string MessageTable::*;

std::string sp(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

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
    };
    return entries;
}

static_assert(sizeof(MessageTable) == 38 * sizeof(std::string), "a message entry is missing from allEntries");

bool isPrintableAscii(unsigned char c) {
    return c >= 32 && c <= 126;
}

TEST(MessageTable, EveryEntryFilledAndTheTwoLanguagesDistinct) {
    ASSERT_EQ(allEntries().size(), 38u);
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

struct TextCase {
    const char* name;
    Entry entry;
    std::string englishText;
    std::string italianText;
};

TEST(MessageTable, ExactTexts) {
    const TextCase cases[] = {
        {"msgPleaseWait", &MessageTable::msgPleaseWait, sp(23) + "please wait" + sp(15),
         sp(21) + "prego attendere" + sp(13)},
        {"msgPressKeyToContinue", &MessageTable::msgPressKeyToContinue,
         sp(18) + "press a key to continue" + sp(2), sp(12) + "premere un tasto per continuare"},
        {"msgSwrLabel", &MessageTable::msgSwrLabel, "SWR= ", "ROS= "},
        {"msgValuePrompt", &MessageTable::msgValuePrompt, "Value (ohm-uH-pF-m-N)", "Valore(ohm-uH-pF-m-N)"},
        {"msgVelocityPrompt", &MessageTable::msgVelocityPrompt, sp(4) + "Speed factor" + sp(3),
         std::string("Fattore di velocit") + char(0x85)},
        {"msgAttenuationPrompt", &MessageTable::msgAttenuationPrompt, "Attenuation" + sp(2) + "(dB/m)",
         "Fat. perdita (dB/m)"},
        {"msgStopFreqPrompt", &MessageTable::msgStopFreqPrompt, "stop" + sp(2) + "freq. (MHz)",
         "f" + sp(2) + "finale" + sp(2) + "in MHz"},
        {"msgFreqStepPrompt", &MessageTable::msgFreqStepPrompt, "freq. step" + sp(2) + "(MHz)",
         "incremento in MHz"},
        {"msgStepsPerMarker", &MessageTable::msgStepsPerMarker, " steps per marker" + sp(2),
         " steps per marker" + sp(2)},
        {"msgPressKeyToExit", &MessageTable::msgPressKeyToExit, sp(5) + "press a key to exit",
         "premere un tasto per uscire "},
        {"msgErrorBanner", &MessageTable::msgErrorBanner,
         sp(8) + "*******" + sp(8) + "E R R O R" + sp(7) + "*******" + sp(8),
         sp(8) + "*******" + sp(7) + "E R R O R E" + sp(7) + "*******" + sp(8)},
        {"msgTolLineLength", &MessageTable::msgTolLineLength, sp(2) + "Tol. lenght of T ",
         sp(2) + "Toll.lunghezza T "},
        {"msgTolLineImpedance", &MessageTable::msgTolLineImpedance, "Tol. impedance of T",
         sp(2) + "Toll.impedenza T "},
        {"msgPressEscToQuit", &MessageTable::msgPressEscToQuit, "press <ESC> to quit",
         " <ESC> per uscire" + sp(2)},
        {"msgFileNotFound", &MessageTable::msgFileNotFound, sp(2) + "File not found" + sp(3),
         " File non trovato" + sp(2)},
        {"msgConfirm", &MessageTable::msgConfirm, "Press <Y> to confirm", "<Y> per confermare "},
        {"msgAutotuning", &MessageTable::msgAutotuning, sp(4) + "Autotuning" + sp(5),
         sp(2) + "Autoregolazione" + sp(2)},
        {"msgPrintFailed", &MessageTable::msgPrintFailed, sp(2) + "Print failed" + sp(5),
         sp(2) + "Stampa fallita" + sp(3)},
        {"msgBadFile", &MessageTable::msgBadFile, sp(2) + "Bad file" + sp(9), " File errato" + sp(7)},
        {"msgPictureSaved", &MessageTable::msgPictureSaved, sp(2) + "Picture saved" + sp(4),
         sp(2) + "Immagine salvata" + sp(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(english().*c.entry, c.englishText);
        EXPECT_EQ(italian().*c.entry, c.italianText);
    }
}

TEST(MessageTable, PanelTextsEndInsideTheScreen) {
    // Texts written from column 60 (the key reminder from 61) must end by column 80; a longer one would
    // run past the right edge of the screen.
    for (const auto& [name, entry] : allEntries()) {
        const std::string n = name;
        if (n == "msgPleaseWait" || n == "msgPressKeyToContinue" || n == "msgPressKeyToExit" ||
            n == "msgErrorBanner")
            continue;  // written over the chart
        const std::size_t column = n == "msgKeyReminder" ? 61 : 60;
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

std::string textAtRow(Language language, int row) {
    for (const HelpLine& line : helpPageLines(language))
        if (line.row == row) return line.text;
    return "<row " + std::to_string(row) + " missing>";
}

struct HelpTextCase {
    int row;
    std::string englishText;
    std::string italianText;
};

TEST(HelpPage, ExactTexts) {
    const HelpTextCase cases[] = {
        {5, "arrow keys" + sp(3) + "->" + sp(2) + "cursor movements",
         "tasti del cursore->" + sp(2) + "movimentazione del cursore "},
        {8, "<F6>" + sp(6) + "->" + sp(2) + "selection of the element *",
         "<F6>" + sp(6) + "->" + sp(2) + "lettura parametri all'elemento *"},
        {9, "<F7>" + sp(6) + "->" + sp(2) + "change tuning step ",
         "<F7>" + sp(6) + "->" + sp(2) + "cambia il passo della regolazione"},
        {11, "<F9>" + sp(6) + "->" + sp(2) + "set the start impedance at cursor",
         "<F9>" + sp(6) + "->" + sp(2) + "imposta l'imp. da adattare al curs."},
        {14, "<T>" + sp(7) + "->" + sp(2) + "'center and ''radius of a circle",
         "<T>" + sp(7) + "->" + sp(2) + "'centro e ''raggio di un cerchio"},
        {16, "<W>/<=>" + sp(5) + "->" + sp(2) + "screen hardcopy / schematic",
         "<W>/<=>/<#>" + sp(3) + "->" + sp(2) + "stampa del video / schema / autoreg"},
        {17, "<Y>/<$>/<#>" + sp(3) + "->" + sp(2) + "mark a point / calculator /autotuning",
         "<Y>/<$>" + sp(5) + "->" + sp(2) + "marca il punto / calcolatrice"},
        {19, "<U>/</>" + sp(5) + "->" + sp(2) + "element * parameters / no autotune *",
         "<U>/</>" + sp(5) + "->" + sp(2) + "mostra param. elemento / no autoreg *"},
        {22, "Key/shift-Key" + sp(2) + "->" + sp(2) + "tuning of the parameters",
         "Key/shift-Key" + sp(2) + "->" + sp(2) + "regolazione parametri degli elementi"},
        {23, "press <q> to quit or <r> to restart",
         "premere" + sp(2) + "q" + sp(2) + "per finire o" + sp(2) + "r" + sp(2) + "per nuovi dati"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(textAtRow(Language::english, c.row), c.englishText);
        EXPECT_EQ(textAtRow(Language::italian, c.row), c.italianText);
    }
}

}  // namespace
}  // namespace vdx
