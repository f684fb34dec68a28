#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace vdx {
namespace {

std::vector<std::string> keysOf(const std::vector<ScriptStep>& steps) {
    std::vector<std::string> keys;
    for (const auto& step : steps)
        if (step.kind == ScriptStep::Kind::key) keys.push_back(step.key);
    return keys;
}

TEST(KeyScript, PlainCharactersNamedKeysAndRepeats) {
    const auto script = parseKeyScript("e \n5{Enter}{Up*3}{LBrace}{Ctrl-P}{F10}{F12}{Space}{Bksp}\r\n#");
    ASSERT_EQ(script.message(), "");
    ASSERT_TRUE(script.ok());
    const std::vector<std::string> expected = {"e",
                                               " ",
                                               "5",
                                               "\r",
                                               extendedKey(72),
                                               extendedKey(72),
                                               extendedKey(72),
                                               "{",
                                               "\x10",
                                               extendedKey(68),
                                               extendedKey(134),
                                               " ",
                                               "\b",
                                               "#"};
    EXPECT_EQ(keysOf(*script), expected);
}

TEST(KeyScript, Directives) {
    const auto script = parseKeyScript("{wait 2.5}{shot a b.png}{text out.txt}{burst}ab{/burst}");
    ASSERT_EQ(script.message(), "");
    ASSERT_TRUE(script.ok());
    const std::vector<ScriptStep>& steps = *script;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::shot);
    EXPECT_EQ(steps[1].path, "a b.png");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::text);
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::burstBegin);
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::burstEnd);
}

struct BadScript {
    const char* source;
    const char* error;
    int line;
};

TEST(KeyScript, MalformedTokensNameTheProblemAndPosition) {
    const BadScript cases[] = {
        {"ab\n  {Entr}", "unknown key {Entr} at line 2, column 3", 2},
        {"{Enter", "unclosed \"{\" at line 1, column 1", 1},
        {"x{Up*}", "bad repeat count in {Up*} at line 1, column 2", 1},
        {"{wait soon}", "{wait S} needs a number of seconds at line 1, column 1", 1},
        {"{wait -1}", "{wait S} needs a number of seconds at line 1, column 1", 1},
        {"{shot}", "{shot FILE} needs a file name at line 1, column 1", 1},
        {"{burst}a", "{burst} without {/burst} at line 1, column 1", 1},
        {"a{/burst}", "{/burst} without {burst} at line 1, column 2", 1},
        {"{burst}{burst}", "{burst} inside a burst at line 1, column 8", 1},
        {"a\r\nb\n\n{burst}\n{/burst}{/burst}", "{/burst} without {burst} at line 5, column 9", 5},
    };
    for (const auto& c : cases) {
        const auto script = parseKeyScript(c.source);
        EXPECT_EQ(script.message(), c.error) << c.source;
        EXPECT_EQ(script.status().line(), c.line) << c.source;
        EXPECT_FALSE(script.ok());  // no steps at all
    }
}

// Printing a script and parsing the print gives the same steps, for every kind of key and directive.
TEST(KeyScript, PrintedScriptParsesToTheSameSteps) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '{' && byte != '\n' && byte != '\r' && (byte < 0xC0))
            every.push_back(static_cast<char>(byte));
    const char* sources[] = {
        "e \n5{Enter}{Up*3}{LBrace}{Ctrl-P}{Ctrl-J}{Ctrl-M}{F10}{F12}{Space}{Bksp}{Tab}{Del}\r\n#",
        "{wait 2.5}{wait 0}{wait 1000000}{wait 0.1}{shot a b.png}{text  out.txt }{burst}ab{/burst}",
        "\xc3\xa9\xe2\x96\x91\xce\xa9 end \xc3",  // UTF-8 characters, one cut short at the end
        "{click 0,0}{click  9,888}{click 32767, 349}{wheel 3}{wheel -100 shift}{wheel 1  shift}",  // the
                                                                                                   // mouse
    };
    std::vector<std::string> all(std::begin(sources), std::end(sources));
    all.push_back(every);
    for (const std::string& source : all) {
        const auto script = parseKeyScript(source);
        ASSERT_EQ(script.message(), "") << source;
        ASSERT_TRUE(script.ok()) << source;
        const std::string printed = keyScriptText(*script);
        const auto again = parseKeyScript(printed);
        ASSERT_EQ(again.message(), "") << printed;
        ASSERT_TRUE(again.ok()) << printed;
        EXPECT_EQ(*again, *script) << printed;
    }
    const auto simple = parseKeyScript("a{LBrace}{Up}{F1}");
    ASSERT_TRUE(simple.ok());
    EXPECT_EQ(keyScriptText(*simple), "a{LBrace}{Up}{F1}");
}

// A script may type at most ten million keys: one more is refused where it crosses the limit,
// before any key of it is kept.
TEST(KeyScript, MoreThanTenMillionKeysAreRefused) {
    std::string script;
    for (int n = 0; n < 100; ++n) script += "{Up*100000}";
    const std::string column = std::to_string(script.size() + 1);
    for (const std::string& extra : {std::string("x"), std::string("{Esc*2}")}) {
        const auto refused = parseKeyScript(script + extra);
        EXPECT_EQ(refused.message(), "more than 10000000 keys in all at line 1, column " + column);
        EXPECT_FALSE(refused.ok());  // no steps at all
    }
}

}  // namespace
}  // namespace vdx
