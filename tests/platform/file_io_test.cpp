// Whole-file reading and the one atomic writer: a byte-order mark is no part of the text; a write
// keeps the file's identity (links, permission bits) and clears the leftovers of killed runs.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "support/text_read.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::fileContent;
using test::namesIn;
using namespace std::chrono_literals;

unsigned permissionBits(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<unsigned>(info.st_mode & 07777);
}

TEST(ReadTextFile, AByteOrderMarkAtTheStartIsDropped) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        std::string read;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"mark then items", bom + "299.792\r\n20\r\n", "299.792\r\n20\r\n"},
        {"only the mark", bom, ""},
        {"mark twice: the second is text", bom + bom + "E", bom + "E"},
        {"mark inside", "1\r\n" + bom + "2", "1\r\n" + bom + "2"},
        {"part of a mark",
         "\xEF\xBB"
         "1",
         "\xEF\xBB"
         "1"},
        {"no mark", "K.ORDANIX\r\n", "K.ORDANIX\r\n"},
    };
    for (const Case& c : cases) {
        dir.write("f.txt", c.content);
        EXPECT_EQ(test::textOf(readTextFile("f.txt", 1 << 16)), c.read) << c.name;
    }
}

TEST(WriteFileAtomically, ReplacesTheFileAndKeepsItsPermissionBits) {
    test::TempDir dir;
    for (const unsigned mode : {0600u, 0640u, 0664u, 0755u, 0444u}) {
        dir.write("1.vdx", "old");
        fs::permissions("1.vdx", static_cast<fs::perms>(mode));
        const Status written = writeFileAtomically("1.vdx", "new content");
        ASSERT_TRUE(written) << written.message();
        EXPECT_EQ(fileContent("1.vdx"), "new content");
        EXPECT_EQ(permissionBits("1.vdx"), mode) << std::oct << mode;
        EXPECT_EQ(namesIn("."), std::vector<std::string>{"1.vdx"});
        fs::remove("1.vdx");
    }
    // A new file gets the usual bits: 0666 less the umask.
    const mode_t previous = ::umask(027);
    ASSERT_TRUE(writeFileAtomically("2.vdx", "x"));
    ::umask(previous);
    EXPECT_EQ(permissionBits("2.vdx"), 0640u);
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinks) {
    test::TempDir dir;
    fs::create_directory("designs");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it points at
        std::string target;                                      // the file that gets the content
        bool targetExists;
    };
    const std::string absolute = (dir.path() / "designs" / "abs.vdx").string();
    const Case cases[] = {
        {"relative link", {{"12.vdx", "designs/12.vdx"}}, "designs/12.vdx", true},
        {"link in a folder, relative to it", {{"designs/cur.vdx", "12.vdx"}}, "designs/12.vdx", true},
        {"absolute link", {{"12.vdx", absolute}}, absolute, true},
        {"chain of two", {{"12.vdx", "mid.vdx"}, {"mid.vdx", "designs/12.vdx"}}, "designs/12.vdx", true},
        {"dangling link", {{"12.vdx", "designs/new.vdx"}}, "designs/new.vdx", false},
    };
    for (const Case& c : cases) {
        if (c.targetExists) {
            std::ofstream(c.target) << "old";
            fs::permissions(c.target, static_cast<fs::perms>(0604));
        }
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        const std::string written = c.links.front().first;
        const Status status = writeFileAtomically(written, "new");
        ASSERT_TRUE(status) << c.name << ": " << status.message();
        EXPECT_EQ(fileContent(c.target), "new") << c.name;
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << c.name << ": " << link;
            EXPECT_EQ(fs::read_symlink(link).string(), to) << c.name;
        }
        if (c.targetExists) {
            EXPECT_EQ(permissionBits(c.target), 0604u) << c.name;
        }
        EXPECT_EQ(namesIn("designs").size(), 1u + (c.links.front().first == "designs/cur.vdx")) << c.name;
        for (const auto& [link, to] : c.links) fs::remove(link);
        fs::remove(c.target);
    }
}

TEST(WriteFileAtomically, RefusesWhatItCannotReplaceAndLeavesItAlone) {
    test::TempDir dir;
    fs::create_directory("folder.vdx");
    dir.write("folder.vdx/inside", "kept");
    fs::create_symlink("loop.vdx", "loop.vdx");
    dir.write("taken.prn", "earlier");
    struct Case {
        const char* name;
        std::string path;
        Replace replace;
        int errorNumber;
    };
    const Case cases[] = {
        {"a folder", "folder.vdx", Replace::existing, EISDIR},
        {"a link to itself", "loop.vdx", Replace::existing, ELOOP},
        {"a file that must not be replaced", "taken.prn", Replace::never, EEXIST},
        {"a missing folder", "missing/1.vdx", Replace::existing, ENOENT},
    };
    for (const Case& c : cases) {
        const Status status = writeFileAtomically(c.path, "new", realFileSystem(), c.replace);
        EXPECT_FALSE(status) << c.name;
        EXPECT_EQ(status.errorNumber(), c.errorNumber) << c.name;
        EXPECT_NE(status.message().find(c.path), std::string::npos) << c.name << ": " << status.message();
    }
    EXPECT_EQ(fileContent("folder.vdx/inside"), "kept");
    EXPECT_EQ(fileContent("taken.prn"), "earlier");
    EXPECT_EQ(namesIn("."), (std::vector<std::string>{"folder.vdx", "loop.vdx", "taken.prn"}));
}

TEST(WriteFileAtomically, LeftoversOfKilledRunsGoAndOthersStay) {
    test::TempDir dir;
    const auto past = fs::file_time_type::clock::now() - 1h;
    // A hundred leftovers of earlier runs used to take every temporary name.
    for (int n = 0; n < 100; ++n) {
        const std::string name = "1.vdx.tmp" + std::to_string(n);
        dir.write(name, "half a design");
        fs::last_write_time(name, past);
    }
    struct Kept {
        const char* name;
        bool folder;
        bool old;
    };
    const Kept kept[] = {
        {"1.vdx.tmp100", false, false},                               // a save of another run going on now
        {"1.vdx.tmp101", true, true},                                 // a folder is nobody's temporary
        {"1.vdx.tmpx", false, true},                                  // not one of our names
        {"1.vdx.tmp", false, true},     {"2.vdx.tmp0", false, true},  // another file's
        {"11.vdx.tmp0", false, true},
    };
    for (const Kept& k : kept) {
        if (k.folder)
            fs::create_directory(k.name);
        else
            dir.write(k.name, "other");
        if (k.old) fs::last_write_time(k.name, past);
    }
    fs::create_symlink("2.vdx.tmp0", "1.vdx.tmp102");
    fs::last_write_time("2.vdx.tmp0", past);

    const Status written = writeFileAtomically("1.vdx", "design");
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(fileContent("1.vdx"), "design");
    std::vector<std::string> expected = {"1.vdx", "1.vdx.tmp102"};
    for (const Kept& k : kept) expected.push_back(k.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn("."), expected);
}

// Pieces "piece 0;" .. "piece N-1;", one a call, each made only when the write asks for it.
ContentPieces numberedPieces(int count, int& made) {
    return [count, &made](std::string& piece) {
        piece = "piece " + std::to_string(made++) + ";";
        return made < count;
    };
}

TEST(WriteFileAtomically, WritesPiecesOneAfterTheOtherAndKeepsTheOldFileWhenOneFails) {
    test::TempDir dir;
    int made = 0;
    ASSERT_TRUE(writeFileAtomically("1.csv", numberedPieces(3, made)));
    EXPECT_EQ(fileContent("1.csv"), "piece 0;piece 1;piece 2;");
    EXPECT_EQ(made, 3);

    // A write that fails on the third piece (a few bytes a write: the fifth call) leaves the old file
    // and no temporary, and names the reason.
    made = 0;
    test::FaultyFileSystem full(test::FileStep::write, 5, ENOSPC, 4);
    const Status failed = writeFileAtomically("1.csv", numberedPieces(6, made), full);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.errorNumber(), ENOSPC);
    EXPECT_NE(failed.message().find(std::strerror(ENOSPC)), std::string::npos) << failed.message();
    EXPECT_EQ(made, 3);  // no piece is made after the failure
    EXPECT_EQ(fileContent("1.csv"), "piece 0;piece 1;piece 2;");
    EXPECT_EQ(namesIn("."), std::vector<std::string>{"1.csv"});
}

}  // namespace
}  // namespace vdx
