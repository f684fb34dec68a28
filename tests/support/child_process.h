#pragma once
// Runs part of a test in a child process: as an unprivileged user (permissions are not enforced for
// root, and CI runs as root) or in a mount namespace of its own (for a small full disk).
#include <functional>
#include <string>

namespace vdx::test {

// What a body run in a child asks for: go on, or skip with a message on standard output.
struct ChildSkip {
    std::string reason;
};

// Runs body as the user "nobody" in a child process when this process is root, in the current
// folder (handed to nobody first); else runs it here. The child's test failures are reported as
// failures of the calling test; a body that throws ChildSkip skips the test.
void asUnprivilegedUser(const std::function<void()>& body);

// Runs body in a child process with a mount namespace of its own, so that it can mount a file
// system that nobody else sees and that goes when the child ends. Skips the test when no such
// namespace can be made.
void inOwnMountNamespace(const std::function<void()>& body);

}  // namespace vdx::test
