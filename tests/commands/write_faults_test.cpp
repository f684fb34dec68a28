// A save that fails at any step of writing: a design (Ctrl-S) or a print job ("W") whose write
// fails at its open, any write, the sync, the close, the rename or the folder sync leaves the
// previous file as it was and no temporary, and the panel says so. Also a disk that is full.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commands/network_commands.h"
#include "design/network_file.h"
#include "output/hardcopy.h"
#include "platform/printer_port.h"
#include "support/child_process.h"
#include "support/faulty_file_system.h"
#include "support/headless_run.h"
#include "text/messages.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;
using test::fileContent;
using test::FileStep;
using test::namesIn;

// One command on a bare program: Z0 50 ohm, f0 100 MHz, a start and one element, something on the panel.
struct Bench : test::HeadlessRun {
    explicit Bench(const std::string& keys) : HeadlessRun(keys, Language::english) {
        screen.selectMode();
        setChartViewport(program);
        state.design.elementCount = 1;
        state.design.elementTable[1].kind = 'L';
        state.design.elementTable[1].connection = 'S';
        state.design.elementTable[1].value = 0.05;
        printAt(program, 22, 60, "panel row 22");
    }
    bool told(const std::string& message) const {
        return test::beeps(platform) == 1 && !shownDuringWaits.empty() &&
               shownDuringWaits.back().substr(0, 19) == message;
    }
};

// The calls each step gets in a save that goes through, so that every one of them can be failed.
template <typename Save>
std::vector<std::pair<FileStep, int>> everyStepOf(Save save) {
    FaultyFileSystem counting(FileStep::open, 0);
    save(counting);
    EXPECT_FALSE(counting.failed());
    std::vector<std::pair<FileStep, int>> steps;
    for (const FileStep step : test::kFileSteps) {
        EXPECT_GE(counting.calls(step), 1) << test::nameOf(step);
        for (int n = 1; n <= counting.calls(step); ++n) steps.emplace_back(step, n);
    }
    return steps;
}

TEST(WriteFaults, ADesignSaveThatFailsAtAnyStepKeepsThePreviousFile) {
    for (const bool hadFile : {true, false}) {
        test::TempDir dir;
        auto save = [](FileSystem& files) {
            Bench b("12{Enter}");
            b.platform.setFiles(files);
            EXPECT_TRUE(b.run(saveNetwork));
            return b.told("  Save failed      ");
        };
        const auto steps = everyStepOf(save);
        // The design is written in several pieces, each of which can fail.
        EXPECT_GE(std::count(steps.begin(), steps.end(), std::pair(FileStep::write, 3)), 1);
        for (const auto& [step, n] : steps) {
            const std::string where =
                std::string(test::nameOf(step)) + " #" + std::to_string(n) + (hadFile ? ", over a file" : "");
            fs::remove("12.vdx");
            if (hadFile) dir.write("12.vdx", "previous design\r\n");
            FaultyFileSystem faulty(step, n, step == FileStep::write ? ENOSPC : EIO);
            EXPECT_TRUE(save(faulty)) << where << ": no failure shown";
            EXPECT_TRUE(faulty.failed()) << where;
            if (hadFile) {
                EXPECT_EQ(fileContent("12.vdx"), "previous design\r\n") << where;
                EXPECT_EQ(namesIn("."), std::vector<std::string>{"12.vdx"}) << where;
            } else {
                EXPECT_TRUE(fs::is_empty(".")) << where;
            }
        }
        // Nothing failing: the file is the design.
        fs::remove("12.vdx");
        if (hadFile) dir.write("12.vdx", "previous design\r\n");
        Bench b("12{Enter}");
        ASSERT_TRUE(b.run(saveNetwork));
        EXPECT_EQ(test::beeps(b.platform), 0);
        EXPECT_EQ(fileContent("12.vdx"), networkFileText(b.state));
        EXPECT_EQ(namesIn("."), std::vector<std::string>{"12.vdx"});
    }
}

TEST(WriteFaults, APrintJobThatFailsAtAnyStepLeavesTheFolderAsItWas) {
    test::TempDir dir;
    dir.write(printFileName(1), "earlier job");
    auto print = [](FileSystem& files) {
        Bench b("E");
        b.platform.setPrinter(std::make_unique<FilePrinterPort>(".", files));
        EXPECT_TRUE(b.run(hardcopyCommand));
        return b.told("  Print failed     ");
    };
    const auto steps = everyStepOf(print);
    ASSERT_EQ(namesIn("."), (std::vector<std::string>{printFileName(1), printFileName(2)}));
    fs::remove(printFileName(2));
    for (const auto& [step, n] : steps) {
        const std::string where = std::string(test::nameOf(step)) + " #" + std::to_string(n);
        FaultyFileSystem faulty(step, n);
        EXPECT_TRUE(print(faulty)) << where << ": no failure shown";
        EXPECT_EQ(fileContent(printFileName(1)), "earlier job") << where;
        EXPECT_EQ(namesIn("."), std::vector<std::string>{printFileName(1)}) << where;
    }
}

TEST(WriteFaults, AFullDiskKeepsThePreviousDesign) {
    test::TempDir dir;
    test::inOwnMountNamespace([&] {
        fs::create_directory("disk");
        if (::mount("tmpfs", "disk", "tmpfs", 0, "size=16k") != 0)
            throw test::ChildSkip{std::string("cannot mount a small tmpfs: ") + std::strerror(errno)};
        dir.write("disk/12.vdx", "previous design\r\n");
        {
            // Fill what is left of the disk.
            std::ofstream filler("disk/filler", std::ios::binary);
            const std::string block(4096, 'x');
            for (int i = 0; i < 16 && filler.write(block.data(), block.size()).flush(); ++i) {
            }
        }
        Bench full("12{Enter}");
        full.state.settings.filePrefix = "disk/";
        ASSERT_TRUE(full.run(saveNetwork));
        EXPECT_TRUE(full.told("  Save failed      "));
        EXPECT_EQ(fileContent("disk/12.vdx"), "previous design\r\n");
        EXPECT_EQ(namesIn("disk"), (std::vector<std::string>{"12.vdx", "filler"}));

        fs::remove("disk/filler");
        Bench roomy("12{Enter}");
        roomy.state.settings.filePrefix = "disk/";
        ASSERT_TRUE(roomy.run(saveNetwork));
        EXPECT_EQ(test::beeps(roomy.platform), 0);
        EXPECT_EQ(fileContent("disk/12.vdx"), networkFileText(roomy.state));
        ::umount("disk");
    });
}

}  // namespace
}  // namespace vdx

namespace vdx {
namespace {

// A save, a picture or a print that fails says why across the chart's bottom row while its notice
// is held, and puts back what was there.
TEST(WriteFaults, AFailedWriteSaysWhyWhileItsNoticeIsHeld) {
    struct Case {
        const char* name;
        const char* keys;
        void (*command)(Program&);
    };
    const Case cases[] = {
        {"Ctrl-S", "12{Enter}", saveNetwork},
        {"W", "E", hardcopyCommand},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        FaultyFileSystem full(FileStep::write, 1, ENOSPC);
        Bench b(c.keys);
        b.platform.setFiles(full);
        b.platform.setPrinter(std::make_unique<FilePrinterPort>(".", full));
        std::vector<std::string> bottomRow;
        b.platform.setObserver([&](HeadlessPlatform::Moment moment) {
            if (moment == HeadlessPlatform::Moment::wait) bottomRow.push_back(b.cells(24, 2, 58));
        });
        const std::string before = b.cells(24, 2, 58);
        EXPECT_TRUE(b.run(c.command)) << c.name;
        ASSERT_FALSE(bottomRow.empty()) << c.name;
        EXPECT_NE(bottomRow.back().find(std::strerror(ENOSPC)), std::string::npos)
            << c.name << ": " << bottomRow.back();
        EXPECT_EQ(b.cells(24, 2, 58), before) << c.name;
    }
}

}  // namespace
}  // namespace vdx
