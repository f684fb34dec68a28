// Reading files: only regular files, never more than the limit, never waiting on a FIFO, and nothing
// of a file whose read fails at any step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "support/text_read.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that holds `start` and then a hole: it takes no room on disk.
void writeSparse(const std::string& name, const std::string& start, off_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

TEST(ReadRegularFile, OtherKindsOfFileAreRefusedLikeAMissingOneWithoutWaiting) {
    test::TempDir dir;
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);  // no writer: a blocking open would wait for ever
    for (const char* path : {"missing", "folder", "fifo", "/dev/zero", "/dev/null"}) {
        const FileRead read = readRegularFile(path, 100);
        EXPECT_EQ(read.status, ReadStatus::missing) << path;
        EXPECT_TRUE(read.bytes.empty()) << path;
        EXPECT_FALSE(readTextFile(path, 100)) << path;
    }
    // The text reader says why.
    struct Why {
        const char* path;
        const char* message;
        int errorNumber;
    };
    for (const Why& c :
         {Why{"missing", "cannot read missing: No such file or directory", ENOENT},
          Why{"folder", "cannot read folder: not a regular file", 0},
          Why{"missing/file", "cannot read missing/file: No such file or directory", ENOENT}}) {
        const Result<std::string> read = readTextFile(c.path, 100);
        EXPECT_EQ(read.message(), c.message);
        EXPECT_EQ(read.status().errorNumber(), c.errorNumber) << c.path;
        EXPECT_EQ(read.status().kind(), ErrorKind::notFound) << c.path;
    }
}

TEST(ReadRegularFile, AtMostTheLimitIsRead) {
    test::TempDir dir;
    dir.write("ten", "0123456789");
    struct Case {
        std::size_t limit;
        bool cut;
        ReadStatus status;
        const char* bytes;
    };
    const Case cases[] = {
        {10, false, ReadStatus::ok, "0123456789"}, {11, false, ReadStatus::ok, "0123456789"},
        {9, false, ReadStatus::tooLarge, ""},      {9, true, ReadStatus::ok, "012345678"},
        {0, false, ReadStatus::tooLarge, ""},      {0, true, ReadStatus::ok, ""},
    };
    for (const Case& c : cases) {
        const FileRead read = readRegularFile("ten", c.limit, c.cut);
        EXPECT_EQ(read.status, c.status) << c.limit << " " << c.cut;
        EXPECT_EQ(read.bytes, c.bytes) << c.limit << " " << c.cut;
        EXPECT_EQ(read.cut, c.cut && c.limit < 10) << c.limit;
    }
    // An empty file reads as empty, not as missing.
    dir.write("empty", "");
    EXPECT_EQ(readRegularFile("empty", 10).status, ReadStatus::ok);

    // A 3 GiB file is refused from its size, or its start is read, without reading the rest.
    writeSparse("huge", "line one\nline two\n", off_t{3} << 30);
    EXPECT_EQ(readRegularFile("huge", 1 << 20).status, ReadStatus::tooLarge);
    const FileRead start = readRegularFile("huge", 12, true);
    EXPECT_EQ(start.bytes, "line one\nlin");
    EXPECT_EQ(test::textOf(readTextFile("huge", 12)), "line one\n");  // whole lines only
    EXPECT_EQ(test::textOf(readTextFile("ten", 10)), "0123456789");   // exactly the limit is not cut
}

TEST(ReadRegularFile, AReadThatFailsAtAnyStepGivesNothingAndSaysWhy) {
    test::TempDir dir;
    const std::string content = "first line\r\nsecond line\r\nthird line\r\n";
    dir.write("text", content);
    // Reads of a few bytes each take the file in many steps and give it whole.
    test::FaultyFileSystem trickle(test::FileStep::read, 0);
    trickle.setBytesPerRead(3);
    EXPECT_EQ(test::textOf(readTextFile("text", 100, trickle)), content);
    const int reads = trickle.calls(test::FileStep::read);
    ASSERT_GT(reads, 10);
    struct Case {
        test::FileStep step;
        int occurrence;
        int errorNumber;
    };
    const Case cases[] = {
        {test::FileStep::openToRead, 1, EACCES}, {test::FileStep::describe, 1, EIO},
        {test::FileStep::read, 1, EIO},          {test::FileStep::read, reads / 2, EIO},
        {test::FileStep::read, reads, EIO},  // the read that would have seen the end
    };
    for (const Case& c : cases) {
        const std::string where = std::string(test::nameOf(c.step)) + " #" + std::to_string(c.occurrence);
        test::FaultyFileSystem faulty(c.step, c.occurrence, c.errorNumber);
        faulty.setBytesPerRead(3);
        const FileRead read = readRegularFile("text", 100, false, faulty);
        EXPECT_TRUE(faulty.failed()) << where;
        EXPECT_NE(read.status, ReadStatus::ok) << where;
        EXPECT_EQ(read.bytes, "") << where;
        EXPECT_EQ(read.errorNumber, c.errorNumber) << where;

        test::FaultyFileSystem again(c.step, c.occurrence, c.errorNumber);
        again.setBytesPerRead(3);
        const Result<std::string> text = readTextFile("text", 100, again);
        EXPECT_FALSE(text) << where;
        EXPECT_EQ(text.status().kind(), ErrorKind::io) << where;
        EXPECT_EQ(text.status().errorNumber(), c.errorNumber) << where;
        EXPECT_EQ(text.message(), "cannot read text: " + std::string(std::strerror(c.errorNumber))) << where;
    }
}

TEST(ReadTextFile, ALongerFileIsCutAtItsLastLineOrRefused) {
    test::TempDir dir;
    dir.write("text", "one\ntwo\nthree\n");
    EXPECT_EQ(test::textOf(readTextFile("text", 10)), "one\ntwo\n");
    const Result<std::string> refused = readTextFile("text", 10, realFileSystem(), LongerText::refused);
    EXPECT_EQ(refused.status().kind(), ErrorKind::tooLarge);
    EXPECT_EQ(refused.message(), "cannot read text: larger than 10 bytes");
    EXPECT_EQ(test::textOf(readTextFile("text", 14, realFileSystem(), LongerText::refused)),
              "one\ntwo\nthree\n");
}

}  // namespace
}  // namespace vdx
