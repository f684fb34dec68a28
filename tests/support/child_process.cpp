#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace vdx::test {
namespace {

constexpr int kChildFailed = 1;
constexpr int kChildSkipped = 77;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::string reasonOf(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Runs body in a forked child once `enter` (run in the child first) returns no reason to skip.
void runInChild(const std::function<std::string()>& enter, const std::function<void()>& body) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0) << std::strerror(errno);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        ::close(fds[0]);
        std::string skip;
        try {
            skip = enter();
            if (skip.empty()) body();
        } catch (const ChildSkip& skipped) {
            skip = skipped.reason;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "in the child process: " << error.what();
        }
        int status = 0;
        if (!skip.empty()) {
            status = kChildSkipped;
            if (::write(fds[1], skip.data(), skip.size()) < 0) status = kChildFailed;
        } else if (::testing::Test::HasFailure()) {
            status = kChildFailed;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    ::close(fds[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        reason.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kChildSkipped) GTEST_SKIP() << reason;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run in a child process failed (its failures are shown above)";
}

}  // namespace

void asUnprivilegedUser(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        try {
            body();
        } catch (const ChildSkip& skipped) {
            GTEST_SKIP() << skipped.reason;
        }
        return;
    }
    // Root writes wherever it likes: the body runs as nobody, in this folder handed over to it.
    ASSERT_EQ(::chown(".", kNobody, kNoGroup), 0) << std::strerror(errno);
    runInChild(
        [] {
            if (::setgroups(0, nullptr) != 0) return reasonOf("setgroups");
            if (::setgid(kNoGroup) != 0) return reasonOf("setgid");
            if (::setuid(kNobody) != 0) return reasonOf("setuid");
            if (::access(".", W_OK) != 0) return reasonOf("nobody cannot write in the test folder");
            return std::string();
        },
        body);
}

void inOwnMountNamespace(const std::function<void()>& body) {
    runInChild(
        [] {
            if (::unshare(CLONE_NEWNS) != 0) return reasonOf("no mount namespace of its own (unshare)");
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return reasonOf("cannot make the mounts private");
            return std::string();
        },
        body);
}

}  // namespace vdx::test
