#pragma once
// The text a read gave, for tests that expect the read to succeed.
#include <gtest/gtest.h>

#include <string>

#include "platform/status.h"

namespace vdx::test {

// The text; a failed read fails the running test and gives "".
inline std::string textOf(const Result<std::string>& read) {
    EXPECT_TRUE(read.ok()) << read.message();
    return read ? *read : std::string();
}

}  // namespace vdx::test
