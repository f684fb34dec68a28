// The load a design names: its path from the design's folder and back, and the frequencies it holds.
#include "design/load_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vdx {
namespace {

TEST(LoadReference, NamesRelativeToTheDesignsFolderAndBack) {
    struct Case {
        const char* design;  // as the program reads and writes it
        const char* load;    // as the program reads it
        const char* name;    // what the design file holds
    };
    const Case cases[] = {
        {"12.vdx", "5.s1p", "5.s1p"},
        {"nets/12.vdx", "nets/5.s1p", "5.s1p"},
        {"nets/12.vdx", "nets/loads/7.inp", "loads/7.inp"},
        {"nets/12.vdx", "7.s1p", "../7.s1p"},
        {"nets/deep/12.vdx", "other/7.s1p", "../../other/7.s1p"},
        {"/srv/nets/12.vdx", "/srv/loads/7.s1p", "../loads/7.s1p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.design) + " " + c.load);
        EXPECT_EQ(loadNameInDesign(c.load, c.design), c.name);
        EXPECT_EQ(loadPathFromDesign(c.name, c.design), c.load);
    }
    // An absolute name is taken as it is.
    EXPECT_EQ(loadPathFromDesign("/data/7.s1p", "nets/12.vdx"), "/data/7.s1p");
}

TEST(LoadReference, OutsideTheDataOnlyForATableStart) {
    Design d;
    d.startEntry.table[1] = {130, 30, -10};
    d.startEntry.table[2] = {160, 60, 20};
    d.startEntry.tableRows = 2;
    d.startImpedanceMode = kStartFromTable;
    for (const auto& [f, outside] :
         {std::pair{129.999, true}, {130.0, false}, {145.0, false}, {160.0, false}, {160.001, true}})
        EXPECT_EQ(outsideLoadData(d, f), outside) << f;
    d.startImpedanceMode = kStartFixed;
    EXPECT_FALSE(outsideLoadData(d, 100));
    d.startImpedanceMode = kStartFromTable;
    d.startEntry.tableRows = 0;
    EXPECT_FALSE(outsideLoadData(d, 100));
}

TEST(LoadReference, RememberedUntilAnotherStartAndRefusedPathsNotKept) {
    Design d;
    rememberLoadFile(d, "loads/7.s1p");
    ASSERT_NE(d.extensions.find(kLoadFileKey), nullptr);
    EXPECT_EQ(*d.extensions.find(kLoadFileKey), "loads/7.s1p");
    rememberLoadFile(d, "bad\nname.s1p");  // no value can hold it: the design names no file
    EXPECT_EQ(d.extensions.find(kLoadFileKey), nullptr);
    rememberLoadFile(d, "7.s1p");
    forgetLoadFile(d);
    EXPECT_TRUE(d.extensions.empty());
}

}  // namespace
}  // namespace vdx
