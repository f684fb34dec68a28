// Status and Result: a failure keeps its message, error number and line through a Result, and a
// value that cannot be copied passes through.
#include "platform/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace vdx {
namespace {

Result<std::unique_ptr<int>> parsed(int n) {
    if (n < 0) return Status::failureAtLine(3, "negative");
    return std::make_unique<int>(n);
}

TEST(Result, HoldsAValueOrTheFailureThatLeftNone) {
    Result<std::unique_ptr<int>> good = parsed(7);
    ASSERT_TRUE(good.ok());
    EXPECT_TRUE(good.status().ok());
    EXPECT_EQ(**good, 7);
    const std::unique_ptr<int> taken = std::move(*good);
    EXPECT_EQ(*taken, 7);

    const Result<std::unique_ptr<int>> bad = parsed(-1);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.message(), "negative");
    EXPECT_EQ(bad.status().line(), 3);
    EXPECT_EQ(bad.status().errorNumber(), 0);

    const Result<std::string> unopened = Status::failure("cannot be read", ENOENT);
    EXPECT_EQ(unopened.status().errorNumber(), ENOENT);
    EXPECT_EQ(unopened.status().line(), 0);
}

}  // namespace
}  // namespace vdx
