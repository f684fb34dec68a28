// Status and Result: a failure keeps its kind, message, error number and line through a Result, and
// a value that cannot be copied passes through.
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

TEST(Status, AFailureHasAKindTheCallerCanTest) {
    EXPECT_EQ(Status::success().kind(), ErrorKind::none);
    struct Case {
        int errorNumber;
        ErrorKind kind;
    };
    for (const Case& c :
         {Case{ENOENT, ErrorKind::notFound}, Case{ENOTDIR, ErrorKind::notFound},
          Case{EEXIST, ErrorKind::exists}, Case{EFBIG, ErrorKind::tooLarge}, Case{EIO, ErrorKind::io},
          Case{EACCES, ErrorKind::io}, Case{ENOSPC, ErrorKind::io}, Case{0, ErrorKind::other}}) {
        const Status failed = Status::failure("why", c.errorNumber);
        EXPECT_FALSE(failed.ok()) << c.errorNumber;
        EXPECT_EQ(failed.kind(), c.kind) << c.errorNumber;
        EXPECT_EQ(failed.errorNumber(), c.errorNumber);
        EXPECT_EQ(failed.message(), "why");
    }
    // A kind given outright keeps the errno beside it; a fault in a text is malformed.
    const Result<int> refused = Status::failure(ErrorKind::tooLarge, "too big", EIO);
    EXPECT_EQ(refused.status().kind(), ErrorKind::tooLarge);
    EXPECT_EQ(refused.status().errorNumber(), EIO);
    EXPECT_EQ(Status::failureAtLine(4, "no number").kind(), ErrorKind::malformed);
    EXPECT_EQ(parsed(-1).status().kind(), ErrorKind::malformed);
}

}  // namespace
}  // namespace vdx
