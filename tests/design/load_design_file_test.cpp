// loadDesignFile: the one reader of a design file for the command line, Ctrl-R and the export, with
// one size limit and a failure whose kind says whether the file was read at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "design/network_file.h"
#include "support/headless_run.h"

namespace vdx {
namespace {

std::string smallDesignText() {
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    s.design.elementCount = 1;
    s.design.elementTable[1] = Element{76, 0.05, 83};
    return networkFileText(s);
}

TEST(LoadDesignFile, ReadsWholeAndShortDesignsAndSaysWhyItGivesNone) {
    test::TempDir dir;
    const std::string text = smallDesignText();
    dir.write("whole.vdx", text);
    dir.write("short.vdx", text.substr(0, text.find("\r\n", 40) + 2));
    dir.write("other.vdx", "k.ORDANIX\r\n 100 \r\n");
    dir.write("empty.vdx", "");
    std::filesystem::create_directory("folder.vdx");

    const Result<NetworkFileRead> whole = loadDesignFile("whole.vdx");
    ASSERT_TRUE(whole.ok()) << whole.message();
    EXPECT_EQ(whole->linesRead, kNetworkFileLines);
    EXPECT_EQ(whole->record.main[1][1], 0.05);
    EXPECT_EQ(networkFileText(whole->record), text);
    const Result<NetworkFileRead> shortFile = loadDesignFile("short.vdx");
    ASSERT_TRUE(shortFile.ok());
    EXPECT_GT(shortFile->linesRead, 1);
    EXPECT_LT(shortFile->linesRead, kNetworkFileLines);

    struct Case {
        const char* path;
        ErrorKind kind;
        int errorNumber;
        const char* message;
    };
    const Case cases[] = {
        {"missing.vdx", ErrorKind::notFound, ENOENT, "cannot read missing.vdx: No such file or directory"},
        {"folder.vdx", ErrorKind::notFound, 0, "cannot read folder.vdx: not a regular file"},
        {"other.vdx", ErrorKind::malformed, 0, "not a design file (its first line is not the signature)"},
        {"empty.vdx", ErrorKind::malformed, 0, "not a design file (its first line is not the signature)"},
    };
    for (const Case& c : cases) {
        const Result<NetworkFileRead> read = loadDesignFile(c.path);
        EXPECT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.status().kind(), c.kind) << c.path;
        EXPECT_EQ(read.status().errorNumber(), c.errorNumber) << c.path;
        EXPECT_EQ(read.message(), c.message) << c.path;
    }
}

TEST(LoadDesignFile, ReadsAtMostTheLimitAndOnlyWholeLines) {
    // A text line (line 9, the unit letter) long enough that the file is exactly the limit, then two
    // bytes more: the end of line 127 then lies past the limit, and the line is not read.
    test::TempDir dir;
    const std::string text = smallDesignText();
    std::size_t at = 0;
    for (int line = 1; line < 9; ++line) at = text.find("\r\n", at) + 2;
    ASSERT_EQ(text.compare(at, 2, "\r\n"), 0);  // an empty unit letter
    for (const std::size_t extra : {std::size_t{0}, std::size_t{2}}) {
        std::string padded = text;
        padded.insert(at, std::string(kMaxNetworkFileBytes - text.size() + extra, 'x'));
        dir.write("big.vdx", padded);
        const Result<NetworkFileRead> read = loadDesignFile("big.vdx");
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->linesRead, extra == 0 ? kNetworkFileLines : kNetworkFileLines - 1) << extra;
    }
}

}  // namespace
}  // namespace vdx
