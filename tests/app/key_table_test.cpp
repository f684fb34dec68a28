// The key table against what people read about keys: the help page in both languages, --help and
// the manual page. A key added to the table and left out of one of them, or a key shown there that
// the table does not know, fails here.
#include "app/key_table.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/panel_layout.h"
#include "platform/keys.h"
#include "text/help_text.h"

namespace vdx {
namespace {

using Names = std::set<std::string>;

Names rowNames(bool onHelpPage) {
    Names names;
    for (const KeyRow& row : keyTable())
        if (((row.flags & kOnHelpPage) != 0) == onHelpPage) names.insert(std::string(row.name));
    return names;
}

Names tuningKeyNames() {
    Names names;
    for (const KeyRow& row : keyTable())
        if (row.tunes >= 1) names.insert(std::string(row.name));
    return names;
}

// The keys a help page names: each <...> (<ctrl-S/R> standing for two), and the words that name
// keys without brackets.
Names keysOnHelpPage(Language language) {
    const std::vector<std::pair<std::string, Names>> bareMentions = {
        {"arrow keys", {"arrows"}},
        {"tasti del cursore", {"arrows"}},
        {"keys + -", {"+", "-"}},
        {"tasti + -", {"+", "-"}},
        {"Key/shift-Key", tuningKeyNames()},
        {"premere  q  per finire o  r  per", {"q", "r"}},
    };
    Names keys;
    for (const HelpLine& line : helpPageLines(language)) {
        const std::string& text = line.text;
        for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
            const std::size_t close = text.find('>', open + 1);
            if (close == std::string::npos) break;
            const std::string key = text.substr(open + 1, close - open - 1);
            if (key.rfind("ctrl-", 0) != 0) {
                keys.insert(key);
                continue;
            }
            std::istringstream letters(key.substr(5));
            for (std::string letter; std::getline(letters, letter, '/');) keys.insert("Ctrl-" + letter);
        }
        for (const auto& [phrase, named] : bareMentions)
            if (text.find(phrase) != std::string::npos) keys.insert(named.begin(), named.end());
    }
    return keys;
}

TEST(KeyTable, EveryRowRunsOneThingAndEveryFunctionKeyHasARow) {
    EXPECT_TRUE(keyTableIsSound());
}

TEST(KeyTable, EachHelpPageNamesExactlyTheRowsMarkedForIt) {
    const Names marked = rowNames(true);
    for (const Language language : {Language::english, Language::italian}) {
        const Names shown = keysOnHelpPage(language);
        const char* page = language == Language::english ? "English" : "Italian";
        for (const std::string& key : shown)
            EXPECT_EQ(marked.count(key), 1u)
                << key << " is on the " << page << " help page but no row has it";
        for (const std::string& key : marked)
            EXPECT_EQ(shown.count(key), 1u)
                << key << " is marked for the help page but not on the " << page << " one";
    }
}

// The second page's lines fit inside the chart frame below the product name, and every row is on one
// of the two pages: the first by its marks, the second by the words of its left column.
TEST(KeyTable, EveryRowIsOnOneOfTheTwoHelpPages) {
    const std::vector<std::string> page = secondHelpPageLines();
    EXPECT_LE(page.size(), static_cast<std::size_t>(kSecondPageLastRow - kSecondPageFirstRow + 1));
    Names second;
    for (const std::string& line : page) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(kSecondPageWidth)) << line;
        EXPECT_NE(line.find_first_not_of(' ', kSecondPageLabelWidth), std::string::npos) << line;
        std::istringstream label(line.substr(0, kSecondPageLabelWidth));
        for (std::string word; label >> word;) {
            if (word.size() > 1 && word.back() == ',') word.pop_back();
            second.insert(word);
        }
    }
    const Names first = keysOnHelpPage(Language::english);
    for (const KeyRow& row : keyTable()) {
        const bool onFirst = (row.flags & kOnHelpPage) != 0;
        EXPECT_EQ((onFirst ? first : second).count(std::string(row.name)), 1u)
            << row.name << " is on neither help page";
        EXPECT_EQ((onFirst ? second : first).count(std::string(row.name)), 0u) << row.name << " is on both";
    }
}

std::string helpOptionOutput() {
    FILE* pipe = ::popen(VDX_VELDRANOX " --help", "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return out;
}

// The words of the left column ("  Ctrl-Z, Ctrl-Y       undo ...") of each section of --help that
// lists keys, by the section's heading.
std::map<std::string, Names> keysInHelpSections(const std::string& help) {
    constexpr std::size_t kLabelColumn = 2, kLabelWidth = 21;
    std::map<std::string, Names> sections;
    std::istringstream lines(help);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Keys ", 0) == 0) {
            section = line;
            continue;
        }
        if (line.empty() || line[0] != ' ') section.clear();
        if (section.empty() || line.size() <= kLabelColumn || line[kLabelColumn] == ' ') continue;
        std::istringstream label(line.substr(kLabelColumn, kLabelWidth));
        for (std::string word; label >> word;) {
            if (word.size() > 1 && word.back() == ',') word.pop_back();
            sections[section].insert(word);
        }
    }
    return sections;
}

TEST(KeyTable, HelpOptionListsEveryRowInItsSection) {
    const std::map<std::string, Names> sections = keysInHelpSections(helpOptionOutput());
    const auto words = [&](const char* heading) {
        const auto found = sections.find(heading);
        return found == sections.end() ? Names{} : found->second;
    };
    const Names onPage = words("Keys of the help page (?):"),
                beside = words("Keys beside those of the help page (?):");
    for (const KeyRow& row : keyTable()) {
        const Names& listed = (row.flags & kOnHelpPage) ? onPage : beside;
        EXPECT_EQ(listed.count(std::string(row.name)), 1u) << row.name << " is missing from --help";
    }
}

// The arguments of a request line, with quoted ones kept together (".BR F9 \", \" I").
std::vector<std::string> requestArguments(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        const bool quoted = line[i] == '"';
        const std::size_t end = quoted ? line.find('"', i + 1) : line.find(' ', i);
        args.push_back(line.substr(
            i + (quoted ? 1 : 0), end == std::string::npos ? std::string::npos : end - i - (quoted ? 1 : 0)));
        i = end == std::string::npos ? end : end + (quoted ? 1 : 0);
    }
    return args;
}

std::string withoutEscapes(std::string word) {
    for (std::size_t at; (at = word.find("\\-")) != std::string::npos;) word.replace(at, 2, "-");
    for (std::size_t at; (at = word.find("\\|")) != std::string::npos;) word.erase(at, 2);
    return word;
}

// The bold words of the tags (the line after each .TP) of the manual page's KEYS section, read from
// its template.
Names keysInManualPage() {
    std::ifstream in(VDX_DOCS "/veldranox.1.in");
    EXPECT_TRUE(in) << "cannot read the manual page";
    Names keys;
    bool inKeys = false, tag = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) inKeys = line == ".SH KEYS";
        if (!inKeys) continue;
        const bool tagLine = tag;
        tag = line == ".TP";
        if (!tagLine) continue;
        const std::vector<std::string> args = requestArguments(line);
        // .B: every argument bold; .BR and .BI: the first and every second one after it.
        const std::size_t step = line.rfind(".B ", 0) == 0 ? 1 : line.rfind(".BR ", 0) == 0 ? 2 : 0;
        for (std::size_t k = 0; step != 0 && k < args.size(); k += step) keys.insert(withoutEscapes(args[k]));
    }
    return keys;
}

TEST(KeyTable, ManualPageNamesEveryRow) {
    const Names manual = keysInManualPage();
    for (const KeyRow& row : keyTable())
        EXPECT_EQ(manual.count(std::string(row.name)), 1u) << row.name << " is missing from the manual page";
}

// Which row an input reaches: characters and extended keys exactly, F1..F10 never as polled keys
// (they are events), a click by whether it falls inside the chart viewport (1,1)-(470,348).
TEST(KeyTable, InputsReachTheirRows) {
    struct Case {
        std::string keyText;
        const char* row;  // nullptr: none
        KeyKind kind;
    };
    const Case cases[] = {
        {"A", "A", KeyKind::character},
        {";", ";", KeyKind::character},
        {"\x10", "Ctrl-P", KeyKind::character},
        {"\x1A", "Ctrl-Z", KeyKind::character},
        {extendedKey(kScanLeft), "arrows", KeyKind::extended},
        {extendedKey(kScanCtrlDown), "Ctrl+arrows", KeyKind::extended},
        {extendedKey(kScanDel), "Del", KeyKind::extended},
        {extendedKey(kScanF11), "F11", KeyKind::extended},
        {functionKey(1), nullptr, KeyKind::character},
        {functionKey(10), nullptr, KeyKind::character},
        {extendedKey(kScanHome), nullptr, KeyKind::character},
        {"e", nullptr, KeyKind::character},
        {"", nullptr, KeyKind::character},
        {mouseClickKey(1, 1), "mouse", KeyKind::clickOnChart},
        {mouseClickKey(470, 348), "mouse", KeyKind::clickOnChart},
        {mouseClickKey(0, 100), "mouse", KeyKind::clickElsewhere},
        {mouseClickKey(471, 100), "mouse", KeyKind::clickElsewhere},
        {mouseClickKey(200, 349), "mouse", KeyKind::clickElsewhere},
        {mouseClickKey(600, 250), "mouse", KeyKind::clickElsewhere},
        {mouseWheelKey(-2, true), "mouse", KeyKind::wheel},
    };
    for (const Case& c : cases) {
        const KeyRow* row = findKeyRow(inputEventOf(c.keyText));
        if (!c.row) {
            EXPECT_EQ(row, nullptr) << "a row for " << (c.keyText.empty() ? "no key" : c.keyText);
            continue;
        }
        ASSERT_NE(row, nullptr) << c.row;
        EXPECT_EQ(row->name, c.row);
        EXPECT_EQ(row->kind, c.kind) << c.row;
    }
}

}  // namespace
}  // namespace vdx
