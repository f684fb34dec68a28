// The user's settings folder: where it is, the language and standard-value series kept there, and the
// start-up that reads them after vdx.cfg (and asks the language only when neither names one).
#include "design/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "support/headless_run.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

TEST(UserSettings, FolderFromTheEnvironment) {
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/veldranox"},
        {nullptr, "/home/u", "/home/u/.config/veldranox"},
        {"", "/home/u", "/home/u/.config/veldranox"},         // set but empty: as unset
        {"rel/cfg", "/home/u", "/home/u/.config/veldranox"},  // relative: ignored
        {"/x/cfg", nullptr, "/x/cfg/veldranox"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userSettingsFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(UserSettings, LanguageIsKeptInAFolderMadeForItAndOtherLinesStay) {
    test::TempDir dir;
    const std::string folder = (dir.path() / "cfg" / "veldranox").string();
    EXPECT_EQ(rememberedLanguage(folder), 0);
    EXPECT_EQ(rememberedLanguage(""), 0);
    ASSERT_TRUE(rememberLanguage(folder, 'I'));
    EXPECT_EQ(rememberedLanguage(folder), 'I');
    EXPECT_EQ(test::fileContent(std::filesystem::path(folder) / "settings"), "language=I\n");
    // A later version's line stays; a line ended CR LF reads the same.
    dir.write("cfg/veldranox/settings", "colour=3\r\nlanguage=I\r\n");
    EXPECT_EQ(rememberedLanguage(folder), 'I');
    ASSERT_TRUE(rememberLanguage(folder, 'E'));
    EXPECT_EQ(test::fileContent(std::filesystem::path(folder) / "settings"), "colour=3\nlanguage=E\n");
    for (const char* content : {"language=x\n", "language=\n", "lang=E\n", ""}) {
        dir.write("cfg/veldranox/settings", content);
        EXPECT_EQ(rememberedLanguage(folder), 0) << content;
    }
    // A file where the folder should be: nothing kept, and said so.
    dir.write("plain", "");
    EXPECT_FALSE(rememberLanguage((dir.path() / "plain" / "veldranox").string(), 'E'));
}

// The whole start-up with a settings folder in a temporary place.
struct Start {
    explicit Start(const std::string& keys, const std::string& folder) : run(keys) {
        run.state.settings.userSettingsFolder = folder;
        run.platform.setObserver([this](HeadlessPlatform::Moment) {
            askedOnce = askedOnce || run.line(15).find("Language/Linguaggio") != std::string::npos;
        });
        run.run();
    }
    bool asked() const { return askedOnce; }
    test::HeadlessRun run;
    bool askedOnce = false;
};

TEST(UserSettings, TheFirstAnswerIsKeptAndVdxCfgStillComesFirst) {
    test::TempDir dir;
    const std::string folder = (dir.path() / "home-cfg" / "veldranox").string();
    // No vdx.cfg, nothing kept: asked, and the answer kept.
    Start first("i", folder);
    EXPECT_TRUE(first.asked());
    EXPECT_EQ(rememberedLanguage(folder), 'I');
    // The next start asks nothing and is in Italian.
    Start second(" 50{Enter}100{Enter}", folder);
    EXPECT_FALSE(second.asked());
    EXPECT_EQ(second.run.state.settings.language, 'I');
    EXPECT_NE(second.run.line(12).find("Tipo Val Conn Key Sel"), std::string::npos);
    // A language in vdx.cfg wins and changes nothing kept; one without a language item uses the kept one.
    dir.write("vdx.cfg", test::kEnglishConfig);
    Start configured(" 50{Enter}100{Enter}", folder);
    EXPECT_EQ(configured.run.state.settings.language, 'E');
    EXPECT_EQ(rememberedLanguage(folder), 'I');
    dir.write("vdx.cfg", "299.792\n20\n\n\n");
    Start withoutLanguage(" 50{Enter}100{Enter}", folder);
    EXPECT_FALSE(withoutLanguage.asked());
    EXPECT_EQ(withoutLanguage.run.state.settings.language, 'I');
    // Without a folder (as every in-process run) the question comes each time and nothing is written.
    std::filesystem::remove("vdx.cfg");
    EXPECT_TRUE(Start("e", "").asked());
    EXPECT_TRUE(Start("e", "").asked());
}

TEST(UserSettings, TheStandardSeriesIsKeptBesideTheLanguage) {
    test::TempDir dir;
    const std::string folder = (dir.path() / "cfg" / "veldranox").string();
    const auto settings = std::filesystem::path(folder) / "settings";
    EXPECT_EQ(rememberedStandardSeries(folder), 0);
    EXPECT_EQ(rememberedStandardSeries(""), 0);
    ASSERT_TRUE(rememberLanguage(folder, 'I'));
    EXPECT_EQ(rememberedStandardSeries(folder), 0);  // a file without the line: off
    ASSERT_TRUE(rememberStandardSeries(folder, 24));
    EXPECT_EQ(test::fileContent(settings), "language=I\nstandard-series=24\n");
    ASSERT_TRUE(rememberStandardSeries(folder, 0));
    EXPECT_EQ(test::fileContent(settings), "language=I\nstandard-series=0\n");
    EXPECT_EQ(rememberedLanguage(folder), 'I');
    for (const auto& [content, series] : std::initializer_list<std::pair<const char*, int>>{
             {"standard-series=192\r\n", 192},
             {"standard-series=6\nlanguage=E\n", 6},
             {"standard-series=12\nstandard-series=48\n", 48},  // the last line counts
             {"standard-series=13\n", 0},
             {"standard-series=-12\n", 0},
             {"standard-series=12x\n", 0},
             {"standard-series=0012\n", 0},
             {"standard-series=\n", 0},
         }) {
        dir.write("cfg/veldranox/settings", content);
        EXPECT_EQ(rememberedStandardSeries(folder), series) << content;
    }
}

TEST(UserSettings, TheSeriesChosenWithEIsUsedAtTheNextStartUnlessVdxCfgNamesOne) {
    test::TempDir dir;
    const std::string folder = (dir.path() / "home-cfg" / "veldranox").string();
    dir.write("vdx.cfg", test::kEnglishConfig);
    Start choosing(test::kToMainLoop + "E12{Enter}", folder);
    EXPECT_EQ(choosing.run.state.settings.standardSeries, 12);
    EXPECT_EQ(rememberedStandardSeries(folder), 12);
    EXPECT_EQ(Start(test::kToMainLoop, folder).run.state.settings.standardSeries, 12);
    // A vdx.cfg with the 11th item wins, also when it says off; choosing again still keeps the choice.
    const std::string tenItems = "299.792\n20\n\nE\n32\n32\n1\n2\n4\n56\n";
    for (const auto& [item, series] :
         std::initializer_list<std::pair<const char*, int>>{{"0\n", 0}, {"96\n", 96}}) {
        dir.write("vdx.cfg", tenItems + item);
        EXPECT_EQ(Start(test::kToMainLoop, folder).run.state.settings.standardSeries, series) << item;
    }
    EXPECT_EQ(Start(test::kToMainLoop + "E6{Enter}", folder).run.state.settings.standardSeries, 6);
    EXPECT_EQ(rememberedStandardSeries(folder), 6);
    dir.write("vdx.cfg", tenItems);
    EXPECT_EQ(Start(test::kToMainLoop, folder).run.state.settings.standardSeries, 6);
    // Esc at the prompt keeps nothing new.
    EXPECT_EQ(Start(test::kToMainLoop + "E{Esc}", folder).run.state.settings.standardSeries, 6);
    EXPECT_EQ(rememberedStandardSeries(folder), 6);
}

}  // namespace
}  // namespace vdx
