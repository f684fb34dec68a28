// A read that fails at any step (the open, the look at the file, a read half-way) uses nothing of the
// file: the configuration's defaults stand, the start's table and the design are untouched, a chart
// picture is named as bad and not used, and where the program says anything it says the file was not
// read.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/band_export.h"
#include "app/startup.h"
#include "commands/network_commands.h"
#include "design/config_file.h"
#include "design/grid_picture.h"
#include "design/load_file.h"
#include "design/network_file.h"
#include "support/faulty_file_system.h"
#include "support/headless_run.h"
#include "support/test_picture.h"

namespace vdx {
namespace {

using test::FaultyFileSystem;
using test::FileStep;

// Which reads fail: those of one file (empty: of every file), in steps of a few bytes each, so that a
// read can fail half-way through even a small file.
struct Reads {
    std::string path;
    std::size_t bytesPerRead = 16;
};

FaultyFileSystem failing(FileStep step, int occurrence, const Reads& reads = {}) {
    FaultyFileSystem files(step, occurrence, EIO);
    files.setBytesPerRead(reads.bytesPerRead);
    files.setReadPath(reads.path);
    return files;
}

// Every read step, and every call of it, that `read` makes when nothing fails; `read` gives what it
// took from the file, the same in small reads as in one.
template <class Read>
std::vector<std::pair<FileStep, int>> readStepsOf(Read read, const Reads& reads = {}) {
    FaultyFileSystem counting = failing(FileStep::read, 0, reads);
    EXPECT_EQ(read(counting), read(realFileSystem()));
    std::vector<std::pair<FileStep, int>> steps;
    for (const FileStep step : test::kReadSteps) {
        EXPECT_GE(counting.calls(step), 1) << test::nameOf(step);
        for (int n = 1; n <= counting.calls(step); ++n) steps.emplace_back(step, n);
    }
    EXPECT_GE(counting.calls(FileStep::read), 3);  // the end is seen a few reads in
    return steps;
}

std::string where(FileStep step, int n) {
    return std::string(test::nameOf(step)) + " #" + std::to_string(n);
}

TEST(ReadFaults, TheConfigurationFallsBackToItsDefaults) {
    test::TempDir dir;
    dir.write("vdx.cfg", "300\r\n50\r\n\"nets/\"\r\ni\r\n31\r\n0\r\n7\r\n8\r\n9\r\n10\r\n");
    const auto read = [](FileSystem& files) {
        Settings s;
        readConfiguration(s, "vdx.cfg", files);
        return std::pair(s.lightSpeed, s.filePrefix);
    };
    EXPECT_EQ(read(realFileSystem()), std::pair(300.0, std::string("nets/")));
    for (const auto& [step, n] : readStepsOf(read)) {
        FaultyFileSystem faulty = failing(step, n);
        Settings s;
        s.filePrefix = "left over/";
        readConfiguration(s, "vdx.cfg", faulty);
        EXPECT_TRUE(faulty.failed()) << where(step, n);
        const Settings defaults;
        EXPECT_EQ(s.lightSpeed, defaults.lightSpeed) << where(step, n);
        EXPECT_EQ(s.configuredPointsPerArc, defaults.configuredPointsPerArc) << where(step, n);
        EXPECT_EQ(s.filePrefix, "") << where(step, n);
        EXPECT_EQ(s.language, 0) << where(step, n);
        EXPECT_EQ(s.layerColours, defaults.layerColours) << where(step, n);
    }
}

TEST(ReadFaults, AnImpedanceTableOrMeasuredLoadLeavesTheTable) {
    test::TempDir dir;
    dir.write("5.inp", "3\r\n100, 30, -10\r\n150, 40, 0\r\n200, 50, 10\r\n");
    dir.write("5.s1p", "# MHz Z RI R 50\r\n100 .6 -.2\r\n150 .8 0\r\n200 1 .2\r\n");
    for (const char* name : {"5.inp", "5.s1p"}) {
        SCOPED_TRACE(name);
        const auto read = [name](FileSystem& files) {
            StartEntry e;
            EXPECT_TRUE(readLoadFile(e, name, files).ok());
            return std::pair(e.tableRows, e.table[3].rOhm);
        };
        EXPECT_EQ(read(realFileSystem()), std::pair(3, 50.0));
        for (const auto& [step, n] : readStepsOf(read)) {
            FaultyFileSystem faulty = failing(step, n);
            StartEntry e;
            e.tableRows = 1;
            e.table[1] = {7, 8, 9};
            const Status status = readLoadFile(e, name, faulty);
            EXPECT_TRUE(faulty.failed()) << where(step, n);
            EXPECT_EQ(status.kind(), ErrorKind::io) << where(step, n);
            EXPECT_EQ(status.errorNumber(), EIO) << where(step, n);
            EXPECT_EQ(status.message(), "cannot be read") << where(step, n);
            EXPECT_TRUE(wasNotOpened(status)) << where(step, n);
            EXPECT_EQ(e.tableRows, 1) << where(step, n);
            EXPECT_EQ(e.table[1].freqMhz, 7) << where(step, n);
            EXPECT_EQ(e.table[2].freqMhz, 0) << where(step, n);
        }
    }
}

TEST(ReadFaults, AChartPictureThatCannotBeReadIsNamedAndNotUsed) {
    test::TempDir dir;
    const std::string picture = test::patternPictureFile({.firstRow = 10,
                                                          .rowStep = 7,
                                                          .rowLimit = 340,
                                                          .firstColumn = 5,
                                                          .columnShift = 3,
                                                          .columnStep = 13,
                                                          .columnLimit = 460});
    GridLists own{};
    ASSERT_TRUE(decodeGridPicture(std::vector<std::uint8_t>(picture.begin(), picture.end()), own));
    dir.write("vdx.pic", picture);
    const auto read = [](FileSystem& files) {
        test::HeadlessRun b("", Language::english);
        b.platform.setFiles(files);
        loadGridPicture(b.program);
        return b.state.pictures.gridLists;
    };
    ASSERT_EQ(read(realFileSystem()), own);
    const Reads reads{"", kGridPictureBytes / 5};
    for (const auto& [step, n] : readStepsOf(read, reads)) {
        FaultyFileSystem faulty = failing(step, n, reads);
        test::HeadlessRun b("", Language::english);
        b.platform.setFiles(faulty);
        loadGridPicture(b.program);
        EXPECT_TRUE(faulty.failed()) << where(step, n);
        EXPECT_NE(b.state.pictures.gridLists, own) << where(step, n);
        EXPECT_EQ(b.cells(22, 60, 78), "  Bad vdx.pic      ") << where(step, n);
    }
}

// Ctrl-R on a bare program that holds a design of two elements.
struct LoadBench : test::HeadlessRun {
    explicit LoadBench(FileSystem& files) : HeadlessRun("12{Enter}", Language::english) {
        platform.setFiles(files);
        screen.selectMode();
        setChartViewport(program);
        makeDotImages(program);
        state.design.elementCount = 2;
        state.settings.workingFrequency = 100;
    }
};

TEST(ReadFaults, ADesignThatCannotBeReadIsNotFoundAndChangesNothing) {
    test::TempDir dir;
    ProgramState saved;
    saved.settings.workingFrequency = 250;
    saved.settings.referenceImpedance = 75;
    saved.design.elementCount = 1;
    saved.design.elementTable[1] = Element{76, 0.05, 83};
    dir.write("12.vdx", networkFileText(saved));
    const auto read = [](FileSystem& files) {
        LoadBench b(files);
        EXPECT_TRUE(b.run(loadNetwork));
        return std::pair(b.state.design.elementCount, b.state.settings.workingFrequency);
    };
    EXPECT_EQ(read(realFileSystem()), std::pair(1, 250.0));
    for (const auto& [step, n] : readStepsOf(read)) {
        FaultyFileSystem faulty = failing(step, n);
        LoadBench b(faulty);
        ASSERT_TRUE(b.run(loadNetwork));
        EXPECT_TRUE(faulty.failed()) << where(step, n);
        ASSERT_EQ(b.shownDuringWaits.size(), 1u) << where(step, n);
        EXPECT_EQ(b.shownDuringWaits[0].substr(0, 19), "  File not found   ") << where(step, n);
        EXPECT_EQ(b.state.design.elementCount, 2) << where(step, n);
        EXPECT_EQ(b.state.settings.workingFrequency, 100) << where(step, n);
        EXPECT_EQ(b.state.settings.referenceImpedance, 50) << where(step, n);
    }
}

TEST(ReadFaults, TheExportNamesTheFileItCouldNotReadAndWritesNothing) {
    test::TempDir dir;
    ProgramState s;
    s.settings.workingFrequency = 100;
    s.settings.referenceImpedance = 50;
    s.engine.gammaTable[0] = {0.2, -0.1, 1};
    s.design.elementCount = 1;
    s.design.elementTable[1] = Element{76, 0.05, 83};
    dir.write("3.vdx", networkFileText(s));
    dir.write("5.inp", "2\r\n50, 30, -10\r\n150, 50, 10\r\n");
    ExportRequest request;
    request.outPath = "out.s1p";
    request.designPath = "3.vdx";
    for (const std::string load : {"", "5.inp"}) {
        request.loadPath = load;
        const std::string failed = load.empty() ? "3.vdx" : "5.inp";
        SCOPED_TRACE(failed);
        const auto read = [&](FileSystem& files) {
            const bool exported = exportBand(request, "vdx.cfg", files).ok();
            EXPECT_EQ(test::fileContent("out.s1p").empty(), !exported);
            std::filesystem::remove("out.s1p");
            return exported;
        };
        ASSERT_TRUE(read(realFileSystem()));
        for (const auto& [step, n] : readStepsOf(read, Reads{failed})) {
            FaultyFileSystem faulty = failing(step, n, Reads{failed});
            const Status exported = exportBand(request, "vdx.cfg", faulty);
            EXPECT_TRUE(faulty.failed()) << where(step, n);
            EXPECT_EQ(exported.message(), failed + ": cannot be read") << where(step, n);
            EXPECT_EQ(exported.kind(), ErrorKind::io) << where(step, n);
            EXPECT_EQ(exported.errorNumber(), EIO) << where(step, n);
            EXPECT_FALSE(std::filesystem::exists("out.s1p")) << where(step, n);
        }
    }
}

}  // namespace
}  // namespace vdx
