// The design file's extension block: which keys and values it takes, how it treats a bad line, that a
// file without one reads and saves exactly as ever, and that a block with keys the program does not
// know comes back byte for byte through a load and a save, undo and redo.
#include "design/extension_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "design/network_file.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

using test::HeadlessRun;
using test::kToMainLoop;

std::vector<ExtensionLine> linesOf(const Extensions& block) {
    return block.lines();
}

TEST(Extensions, KeepOneValueAKeyInTheOrderSet) {
    Extensions block;
    EXPECT_TRUE(block.empty());
    EXPECT_TRUE(block.set("load.file", "loads/antenna 7.s1p"));
    EXPECT_TRUE(block.set("q", "120"));
    EXPECT_TRUE(block.set("band", ""));
    EXPECT_TRUE(block.set("q", "a=b c "));  // a new value keeps the key's place
    EXPECT_EQ(linesOf(block), (std::vector<ExtensionLine>{
                                  {"load.file", "loads/antenna 7.s1p"}, {"q", "a=b c "}, {"band", ""}}));
    ASSERT_NE(block.find("q"), nullptr);
    EXPECT_EQ(*block.find("q"), "a=b c ");
    EXPECT_EQ(block.find("Q"), nullptr);  // letter case counts
    EXPECT_TRUE(block.erase("load.file"));
    EXPECT_FALSE(block.erase("load.file"));
    EXPECT_EQ(linesOf(block), (std::vector<ExtensionLine>{{"q", "a=b c "}, {"band", ""}}));
}

TEST(Extensions, RefuseWhatCannotBeWrittenAndKeepTheirSize) {
    struct Case {
        std::string key;
        std::string value;
        bool taken;
    };
    const Case cases[] = {
        {"a", "x", true},
        {"Tol_2.max-pct", "5", true},
        {std::string(64, 'k'), std::string(4096, 'v'), true},
        {std::string(65, 'k'), "x", false},
        {"k", std::string(4097, 'v'), false},
        {"", "x", false},
        {"2q", "x", false},
        {"_q", "x", false},
        {"q r", "x", false},
        {"q=r", "x", false},
        {"[extensions]", "x", false},
        {"sch\xc3\xb6n", "x", false},
        {"k", "line\rbreak", false},
        {"k", "line\nbreak", false},
        {"k", std::string("nul\0byte", 8), false},
        {"k", "ctrl-z\x1a", false},
        {"k", "tab\tand \xc3\xa9 are kept", true},
    };
    for (const Case& c : cases) {
        Extensions block;
        EXPECT_EQ(block.set(c.key, c.value), c.taken) << c.key.substr(0, 20);
        EXPECT_EQ(block.empty(), !c.taken) << c.key.substr(0, 20);
    }
    Extensions full;
    for (std::size_t i = 0; i < kMaxExtensionLines; ++i) ASSERT_TRUE(full.set("k" + std::to_string(i), "v"));
    EXPECT_FALSE(full.set("one.more", "v"));
    EXPECT_TRUE(full.set("k7", "changed"));  // a key it has still takes a new value
    EXPECT_EQ(full.lines().size(), kMaxExtensionLines);
}

// The block's lines as the reader gets them.
Extensions readLines(const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return readExtensionBlock(views);
}

TEST(ExtensionBlock, ABadLineIsDroppedAndTheRestRead) {
    const std::vector<std::string> lines = {
        "first=1",
        "",                                // no "="
        "no equals sign",                  //
        "=no key",                         //
        "9lives=x",                        // the key begins with a digit
        "two words=x",                     //
        "first=again",                     // a key read before keeps its first value
        "long=" + std::string(4097, 'v'),  // the value is too long
        std::string("nul=a\0b", 7),        // a NUL in the value
        "spaced = kept as is ",            // the key would end in a blank
        "spaced= kept as is ",             //
        "eq=a=b",                          //
        "empty=",                          //
    };
    EXPECT_EQ(linesOf(readLines(lines)),
              (std::vector<ExtensionLine>{
                  {"first", "1"}, {"spaced", " kept as is "}, {"eq", "a=b"}, {"empty", ""}}));

    // Lines past the limit are dropped, bad ones not counting towards it.
    std::vector<std::string> many = {"bad line"};
    for (std::size_t i = 0; i <= kMaxExtensionLines; ++i) many.push_back("k" + std::to_string(i) + "=v");
    const Extensions read = readLines(many);
    EXPECT_EQ(read.lines().size(), kMaxExtensionLines);
    EXPECT_EQ(read.lines().back().key, "k" + std::to_string(kMaxExtensionLines - 1));
}

TEST(ExtensionBlock, WrittenAfterTheLinesOnlyWhenThereIsOne) {
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    const std::string plain = networkFileText(s);
    EXPECT_EQ(extensionBlockText(Extensions()), "");
    ASSERT_TRUE(s.design.extensions.set("q.1", "150"));
    ASSERT_TRUE(s.design.extensions.set("future.key", "kept = as it is"));
    EXPECT_EQ(networkFileText(s), plain + "[extensions]\r\nq.1=150\r\nfuture.key=kept = as it is\r\n");
    // Taking the last key out leaves no block at all.
    s.design.extensions.erase("q.1");
    s.design.extensions.erase("future.key");
    EXPECT_EQ(networkFileText(s), plain);
}

TEST(ExtensionBlock, ReadOnlyAfterAWholeFileAndItsMarker) {
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    const std::string plain = networkFileText(s);
    const std::string block = "[extensions]\r\na=1\r\n";
    const std::size_t line127 = plain.rfind(" 0 \r\n");
    struct Case {
        const char* name;
        std::string content;
        int linesRead;
        bool hasBlock;
    };
    const Case cases[] = {
        {"the block", plain + block, 127, true},
        {"lines after 127 without the marker", plain + "a=1\r\n[extensions]\r\nb=2\r\n", 127, false},
        {"a marker of another letter case", plain + "[Extensions]\r\na=1\r\n", 127, false},
        {"a marker with a blank", plain + "[extensions] \r\na=1\r\n", 127, false},
        {"a file without line 127", plain.substr(0, line127) + block, 126, false},
        {"LF line ends", plain + "[extensions]\na=1\n", 127, true},
        {"after a Ctrl-Z", plain + "\x1a" + block, 127, false},
    };
    for (const Case& c : cases) {
        const NetworkFileRead read = readNetworkFile(c.content);
        EXPECT_EQ(read.linesRead, c.linesRead) << c.name;
        EXPECT_EQ(read.record.extensions.find("a") != nullptr, c.hasBlock) << c.name;
        ProgramState loaded;
        ASSERT_TRUE(loaded.design.extensions.set("old", "design"));
        applyNetworkFile(read, loaded);
        EXPECT_EQ(loaded.design.extensions, read.record.extensions) << c.name;
    }
}

TEST(ExtensionBlock, TheFullestFileFitsTheReadLimit) {
    ProgramState s;
    // Every number as long as the free format writes one.
    const double longest = -1.234567890123457e-300;
    s.settings.workingFrequency = s.settings.referenceImpedance = longest;
    for (Element& e : s.design.elementTable)
        e = Element{longest, longest, longest, {longest, longest, longest}, longest, longest, longest};
    for (std::size_t i = 0; i < kMaxExtensionLines; ++i) {
        std::string key = "k" + std::to_string(i);
        key += std::string(kMaxExtensionKeyBytes - key.size(), 'x');
        ASSERT_TRUE(s.design.extensions.set(key, std::string(kMaxExtensionValueBytes, 'v')));
    }
    const std::string text = networkFileText(s);
    EXPECT_LE(text.size(), kMaxNetworkFileBytes);
    test::TempDir dir;
    dir.write("full.vdx", text);
    const Result<NetworkFileRead> read = loadDesignFile("full.vdx");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->linesRead, kNetworkFileLines);
    EXPECT_EQ(read->record.extensions, s.design.extensions);
}

// --- Whole runs: the block through Ctrl-R, Ctrl-S, undo, redo and a new network.

class ExtensionRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("vdx.cfg", test::kEnglishConfig);
        // A design saved after a load is saved as a load leaves it: that file comes back byte for byte.
        HeadlessRun design(kToMainLoop + "II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{F8}C20{Enter}P" +
                           "{Ctrl-S}1{Enter}{Ctrl-R}1{Enter}{Ctrl-S}2{Enter}");
        design.run();
        plain = test::fileContent("2.vdx");
        withBlock = plain + "[extensions]\r\nmeasured.load=loads/7 A.s1p\r\nzz.unknown=x = 1; y\r\n";
        dir.write("3.vdx", withBlock);
    }
    static std::string savedAfter(const std::string& keys) {
        std::filesystem::remove("9.vdx");
        HeadlessRun run(kToMainLoop + keys + "{Ctrl-S}9{Enter}");
        run.run();
        return test::fileContent("9.vdx");
    }
    test::TempDir dir;
    std::string plain, withBlock;
};

TEST_F(ExtensionRuns, ALoadAndASaveGiveTheSameBytes) {
    ASSERT_EQ(std::count(plain.begin(), plain.end(), '\n'), 127);
    EXPECT_EQ(savedAfter("{Ctrl-R}2{Enter}"), plain);
    EXPECT_EQ(savedAfter("{Ctrl-R}3{Enter}"), withBlock);
    // A change to the design keeps the block.
    const std::string changed = savedAfter("{Ctrl-R}3{Enter}{F8}L.1{Enter}S");
    EXPECT_EQ(changed.substr(changed.size() - (withBlock.size() - plain.size())),
              withBlock.substr(plain.size()));
}

TEST_F(ExtensionRuns, UndoAndRedoCarryTheBlock) {
    // The two files differ only in the block: loading one over the other is a step of its own.
    EXPECT_EQ(savedAfter("{Ctrl-R}3{Enter}{Ctrl-R}2{Enter}{Ctrl-Z}"), withBlock);
    EXPECT_EQ(savedAfter("{Ctrl-R}3{Enter}{Ctrl-R}2{Enter}{Ctrl-Z}{Ctrl-Y}"), plain);
    EXPECT_EQ(savedAfter("{Ctrl-R}3{Enter}{F8}L.1{Enter}S{Ctrl-Z}"), withBlock);
}

TEST_F(ExtensionRuns, ANewNetworkHasNone) {
    const std::string fresh = savedAfter("{Ctrl-R}3{Enter}ry50{Enter}100{Enter}");
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh.find("[extensions]"), std::string::npos);
}

}  // namespace
}  // namespace vdx
