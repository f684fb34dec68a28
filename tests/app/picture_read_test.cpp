// The chart picture as the running program reads it: its table only, never waiting on a FIFO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/grid_picture.h"
#include "support/headless_run.h"
#include "support/test_picture.h"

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

// The chart picture is read up to its table only; a FIFO or device in its place is skipped like a
// missing file, so the program starts without waiting.
TEST(ReadRegularFile, ChartPictureReadsItsTableOnly) {
    const std::string picture = test::designPictureFile();
    ASSERT_EQ(picture.size(), kGridPictureBytes);
    GridLists expected{};
    ASSERT_TRUE(decodeGridPicture(std::vector<std::uint8_t>(picture.begin(), picture.end()), expected));

    test::TempDir dir;
    dir.write("vdx.cfg", test::kEnglishConfig);
    writeSparse("vdx.pic", picture, off_t{3} << 30);
    test::HeadlessRun sparse(test::kToMainLoop);
    sparse.run();
    EXPECT_EQ(sparse.state.pictures.gridLists, expected);

    fs::remove("vdx.pic");
    ASSERT_EQ(::mkfifo("vdx.pic", 0644), 0);
    test::HeadlessRun fifo(test::kToMainLoop);
    EXPECT_EQ(fifo.run(), 0);
}

}  // namespace
}  // namespace vdx
