// The user's settings folder: where it is, the language kept there, and the start-up that reads it
// after vdx.cfg and asks only when neither names a language.
#include "design/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace vdx
