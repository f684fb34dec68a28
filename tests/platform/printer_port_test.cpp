// The printer ports: print files numbered without ever replacing one, bytes kept exactly, failures
// reported; the spooler started without a shell, fed the job, its failures reported.
#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::fileContent;
using test::namesIn;

std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes + "\r\n\n\r\x1a";
}

bool printJob(PrinterPort& port, const std::string& bytes, std::string* error = nullptr) {
    port.beginJob();
    const std::size_t half = bytes.size() / 2;
    port.write(bytes.substr(0, half));
    port.write(bytes.substr(half));
    const Status delivered = port.endJob();
    if (!delivered && error) *error = delivered.message();
    return delivered.ok();
}

TEST(PrintFiles, NamesRunFromOneWithThreeDigitsAtLeast) {
    EXPECT_EQ(printFileName(1), "vdx-print-001.prn");
    EXPECT_EQ(printFileName(42), "vdx-print-042.prn");
    EXPECT_EQ(printFileName(1000), "vdx-print-1000.prn");
}

TEST(PrintFiles, EachJobTakesTheLowestFreeNumberAndNothingIsReplaced) {
    test::TempDir dir;
    dir.write("vdx-print-001.prn", "first");
    fs::create_directory("vdx-print-003.prn");  // a folder holds that name
    FilePrinterPort port;
    std::string error;
    ASSERT_TRUE(printJob(port, "job two", &error)) << error;
    EXPECT_EQ(port.lastFile(), "./vdx-print-002.prn");
    ASSERT_TRUE(printJob(port, everyByte(), &error)) << error;
    EXPECT_EQ(port.lastFile(), "./vdx-print-004.prn");
    EXPECT_EQ(fileContent("vdx-print-001.prn"), "first");
    EXPECT_EQ(fileContent("vdx-print-002.prn"), "job two");
    EXPECT_EQ(fileContent("vdx-print-004.prn"), everyByte());
    EXPECT_TRUE(fs::is_empty("vdx-print-003.prn"));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"vdx-print-001.prn", "vdx-print-002.prn",
                                                             "vdx-print-003.prn", "vdx-print-004.prn"}));
}

TEST(PrintFiles, AnUnfinishedJobIsDroppedByTheNextBegin) {
    test::TempDir dir;
    FilePrinterPort port("out");
    fs::create_directory("out");
    port.beginJob();
    port.write("abandoned");
    ASSERT_TRUE(printJob(port, "kept"));
    EXPECT_EQ(fileContent("out/vdx-print-001.prn"), "kept");
    EXPECT_EQ(namesIn("out"), std::vector<std::string>{"vdx-print-001.prn"});
}

TEST(PrintFiles, AMissingFolderIsReported) {
    test::TempDir dir;
    FilePrinterPort port("missing");
    std::string error;
    EXPECT_FALSE(printJob(port, "job", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(port.lastFile(), "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PrintFiles, AReadOnlyFolderIsReportedAndLeavesNothing) {
    test::TempDir dir;
    test::asUnprivilegedUser([] {
        fs::create_directory("ro");
        fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
        if (::access("ro", W_OK) == 0) {
            fs::permissions("ro", fs::perms::owner_all);
            throw test::ChildSkip{"permissions are not enforced for this user"};
        }
        FilePrinterPort port("ro");
        std::string error;
        EXPECT_FALSE(printJob(port, "job", &error));
        EXPECT_NE(error.find("ro/vdx-print-001.prn"), std::string::npos) << error;
        fs::permissions("ro", fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty("ro"));
    });
}

TEST(PrintFiles, ThePlatformSavesFilesUnlessGivenAnotherPort) {
    Raster screen;
    HeadlessPlatform platform(screen, {});
    EXPECT_NE(dynamic_cast<FilePrinterPort*>(&platform.printer()), nullptr);
    platform.setPrinter(std::make_unique<MemoryPrinterPort>());
    EXPECT_NE(dynamic_cast<MemoryPrinterPort*>(&platform.printer()), nullptr);
    platform.setPrinter(nullptr);  // ignored
    EXPECT_NE(dynamic_cast<MemoryPrinterPort*>(&platform.printer()), nullptr);
}

TEST(MemoryPrinter, KeepsJobsAndFailsOnRequest) {
    MemoryPrinterPort port;
    port.failNextJob("out of paper");
    std::string error;
    EXPECT_FALSE(printJob(port, "lost", &error));
    EXPECT_EQ(error, "out of paper");
    EXPECT_TRUE(port.jobs().empty());
    EXPECT_TRUE(printJob(port, everyByte()));
    EXPECT_EQ(port.jobs(), std::vector<std::string>{everyByte()});
}

// ---- the spooler ----

// A stand-in for lp in the current folder: records its arguments one a line and its input.
void writeScript(const std::string& name, const std::string& body) {
    std::ofstream out(name, std::ios::binary);
    out << "#!/bin/sh\n" << body;
    out.close();
    fs::permissions(name, fs::perms::owner_all);
}

TEST(Spooler, QueueIsOneArgumentAndTheJobArrivesUnchanged) {
    test::TempDir dir;
    writeScript("fake-lp", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\ncat > data.bin\n");
    const std::string queue = "office laser;touch pwned $(touch pwned2)";
    SpoolerPrinterPort port(queue, (dir.path() / "fake-lp").string());
    std::string error;
    ASSERT_TRUE(printJob(port, everyByte(), &error)) << error;
    EXPECT_EQ(fileContent("args.txt"), "-d\n" + queue + "\n-o\nraw\n");
    EXPECT_EQ(fileContent("data.bin"), everyByte());
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

TEST(Spooler, FailuresAreReported) {
    test::TempDir dir;
    writeScript("refuses", "cat > /dev/null\nexit 3\n");
    // Quits without reading a large job: the program must survive the broken pipe.
    writeScript("deaf", "exit 0\n");
    writeScript("killed", "kill -9 $$\n");
    struct Case {
        const char* program;
        const char* reasonPart;
    };
    const Case cases[] = {{"refuses", "status 3"},
                          {"deaf", "cannot send"},
                          {"killed", "signal 9"},
                          {"no-such-spooler-here", "cannot start"}};
    for (const Case& c : cases) {
        const std::string program =
            fs::exists(c.program) ? (dir.path() / c.program).string() : std::string(c.program);
        SpoolerPrinterPort port("q", program);
        std::string error;
        EXPECT_FALSE(printJob(port, std::string(4 << 20, 'x'), &error)) << c.program;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.program << ": " << error;
    }
}

// A spooler that never finishes is stopped at the time limit and the job reported as failed, both
// when it reads the job and then hangs and when it never reads (the pipe fills up).
TEST(Spooler, ASpoolerThatHangsIsStoppedAtTheTimeLimit) {
    test::TempDir dir;
    writeScript("hangs", "cat > /dev/null\nexec sleep 60\n");
    writeScript("stuck", "exec sleep 60\n");
    for (const char* program : {"hangs", "stuck"}) {
        SpoolerPrinterPort port("q", (dir.path() / program).string(), 0.3);
        std::string error;
        EXPECT_FALSE(printJob(port, std::string(4 << 20, 'x'), &error)) << program;
        EXPECT_NE(error.find("did not take the job within 0.3 s"), std::string::npos)
            << program << ": " << error;
    }
    EXPECT_EQ(SpoolerPrinterPort::kDefaultTimeLimitSeconds, 30.0);
}

}  // namespace
}  // namespace vdx
