// The list of design files Ctrl-R shows and the designs opened last, through a file system whose
// folder listing is made up here (names, kinds of entry, dates) while the files are real.
#include "design/design_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/network_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

// The machine's files, but the folder listing is the one given: dates fixed, folders among them.
class ListedFileSystem : public test::FaultyFileSystem {
  public:
    explicit ListedFileSystem(std::vector<FolderEntry> entries)
        : FaultyFileSystem(test::FileStep::read, 0), entries_(std::move(entries)) {}
    int listFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
        listed.push_back(folder);
        entries = entries_;
        return 0;
    }
    std::vector<std::string> listed;

  private:
    std::vector<FolderEntry> entries_;
};

std::string designWith(std::initializer_list<double> kinds) {
    ProgramState s;
    s.settings.referenceImpedance = 50;
    s.settings.workingFrequency = 100;
    int i = 0;
    for (const double kind : kinds)
        s.design.elementTable[static_cast<std::size_t>(++i)] = Element{kind, 1, 83};
    s.design.elementCount = i;
    return networkFileText(s);
}

TEST(DesignList, NamesThatNEqualsTakes) {
    for (const char* good : {"a", "amp-stage_2", "Z", "abcdefghijklmnopqrstuvwxyz0123"})
        EXPECT_TRUE(isDesignName(good)) << good;
    for (const char* bad : {"", "1abc", "-a", "_a", "a.b", "a/b", "../a", "a b",
                            "abcdefghijklmnopqrstuvwxyz01234", "a\\b", "\xc3\xa9t\xc3\xa9"})
        EXPECT_FALSE(isDesignName(bad)) << bad;
}

TEST(DesignList, DesignFilesOfThePrefixWithKindsAndTheOnesOpenedLastFirst) {
    test::TempDir dir;
    fs::create_directory("nets");
    const std::string lc = designWith({76, 67}), t = designWith({84}), none = designWith({});
    dir.write("nets/pre12.vdx", lc);
    dir.write("nets/preamp.vdx", t);
    dir.write("nets/prebeta.vdx", none);
    dir.write("nets/prenot-a-design.vdx", "hello\r\n");
    dir.write("nets/other.vdx", lc);  // no prefix
    dir.write("nets/pre.vdx", lc);    // no name
    dir.write("nets/pre a.vdx", lc);  // a name N= cannot type
    dir.write("nets/pre12.inp", lc);  // no design's ending
    ListedFileSystem files({{"pre12.vdx", true, 1000},
                            {"preamp.vdx", true, 2000},
                            {"prebeta.vdx", true, 3000},
                            {"prenot-a-design.vdx", true, 0},
                            {"other.vdx", true, 0},
                            {"pre.vdx", true, 0},
                            {"pre a.vdx", true, 0},
                            {"pre12.inp", true, 0},
                            {"prefolder.vdx", false, 0}});
    const std::vector<std::string> recent = {(dir.path() / "nets/preamp.vdx").string(), "/gone/x.vdx",
                                             (dir.path() / "nets/pre12.vdx").string()};
    const std::vector<ListedDesign> listed = listDesigns("nets/pre", recent, files);
    EXPECT_EQ(files.listed, std::vector<std::string>{"nets/"});
    ASSERT_EQ(listed.size(), 3u);
    // The ones opened last in their order, then the rest by name.
    EXPECT_EQ(listed[0].name, "amp");
    EXPECT_EQ(listed[0].kinds, "T");
    EXPECT_EQ(listed[1].name, "12");
    EXPECT_EQ(listed[1].kinds, "LC");
    EXPECT_EQ(listed[1].path, "nets/pre12.vdx");
    EXPECT_EQ(listed[1].modifiedSeconds, 1000);
    EXPECT_EQ(listed[2].name, "beta");
    EXPECT_EQ(listed[2].kinds, "");
    // A bare prefix lists the current folder, by paths in it.
    ListedFileSystem here({{"7.vdx", true, 0}});
    dir.write("7.vdx", t);
    const std::vector<ListedDesign> current = listDesigns("", {}, here);
    EXPECT_EQ(here.listed, std::vector<std::string>{"./"});
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0].path, "./7.vdx");
}

TEST(DesignList, TheRealFolderListingAndALineOfTheList) {
    test::TempDir dir;
    dir.write("5.vdx", designWith({77, 90}));
    fs::create_directory("6.vdx");
    const std::vector<ListedDesign> listed = listDesigns("", {});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].kinds, "MZ");
    EXPECT_GT(listed[0].modifiedSeconds, 1600000000);
    ListedDesign d{"amp", "amp.vdx", 0, "LC"};
    const std::string line = listedDesignLine(d, 6);
    EXPECT_EQ(line.substr(0, 8), "amp     ");
    EXPECT_EQ(line.size(), 8 + 16 + 2 + 2u);  // the date as YYYY-MM-DD HH:MM
    EXPECT_EQ(line.substr(line.size() - 4), "  LC");
}

TEST(DesignList, TheDesignsOpenedLastAreKeptTenAndOnceEach) {
    test::TempDir dir;
    const std::string folder = (dir.path() / "settings").string();
    EXPECT_TRUE(recentDesigns(folder).empty());
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(rememberOpenedDesign(folder, std::to_string(i) + ".vdx"));
    ASSERT_TRUE(rememberOpenedDesign(folder, "./5.vdx"));  // the same file by another name
    const std::vector<std::string> recent = recentDesigns(folder);
    ASSERT_EQ(recent.size(), kRecentDesigns);
    EXPECT_EQ(recent[0], (dir.path() / "5.vdx").string());
    EXPECT_EQ(recent[1], (dir.path() / "12.vdx").string());
    EXPECT_EQ(recent[9], (dir.path() / "3.vdx").string());  // 5 moved up, 1 and 2 dropped
    EXPECT_EQ(std::count(recent.begin(), recent.end(), (dir.path() / "5.vdx").string()), 1);
    EXPECT_FALSE(rememberOpenedDesign("", "1.vdx"));  // no folder: nothing kept
}

}  // namespace
}  // namespace vdx
