#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vdx {
namespace {

constexpr int kMaxPrintFiles = 99999;

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string reasonOf(int code) {
    return code ? std::strerror(code) : "unknown error";
}

// A point in time on the monotonic clock.
class Deadline {
  public:
    explicit Deadline(double seconds) : end_(now() + seconds) {}
    int millisecondsLeft() const {
        const double left = end_ - now();
        return left <= 0 ? 0 : static_cast<int>(std::min(left * 1000.0 + 1.0, 1e9));
    }

  private:
    static double now() {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double end_;
};

enum class Waited { exited, killed, failed };

// Waits for the child until the deadline; then kills it and waits for it to go.
Waited waitUntil(pid_t child, int& status, const Deadline& deadline) {
    for (;;) {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child) return Waited::exited;
        if (waited < 0 && errno != EINTR) return Waited::failed;
        const int left = deadline.millisecondsLeft();
        if (left == 0) break;
        const timespec pause{0, 1000000L * std::min(left, 10)};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return Waited::killed;
}

// Writes all bytes to a pipe; SIGPIPE is held back so that a spooler that quits early is an error
// and not the end of the program.
// Gives up with ETIMEDOUT at the deadline: a spooler that stops reading must not hold the program.
bool writeToPipe(int fd, std::string_view bytes, int& errorCode, const Deadline& deadline) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool alreadyPending = sigismember(&pendingBefore, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool ok = true;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                const int left = deadline.millisecondsLeft();
                pollfd writable{fd, POLLOUT, 0};
                if (left > 0 && (::poll(&writable, 1, left) >= 0 || errno == EINTR)) continue;
                errno = ETIMEDOUT;
            }
            errorCode = errno;
            ok = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (!ok && errorCode == EPIPE && !alreadyPending) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

}  // namespace

std::string printFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "vdx-print-%03d.prn", number);
    return name;
}

void BufferingPrinterPort::beginJob() {
    current_.clear();
}

void BufferingPrinterPort::write(std::string_view bytes) {
    current_.append(bytes);
}

Status BufferingPrinterPort::endJob() {
    std::string job;
    job.swap(current_);
    return deliver(std::move(job));
}

Status MemoryPrinterPort::deliver(std::string job) {
    if (!failure_.empty()) {
        std::string reason;
        reason.swap(failure_);
        return Status::failure(reason);
    }
    jobs_.push_back(std::move(job));
    return Status::success();
}

FilePrinterPort::FilePrinterPort(std::string folder, FileSystem& files)
    : folder_(std::move(folder)), files_(files) {
    if (folder_.empty()) folder_ = ".";
}

Status FilePrinterPort::deliver(std::string job) {
    for (int number = 1; number <= kMaxPrintFiles; ++number) {
        const std::string path = folder_ + "/" + printFileName(number);
        const Status written = writeFileAtomically(path, job, files_, Replace::never);
        if (written.kind() == ErrorKind::exists) continue;  // taken, maybe only just now
        if (written) lastFile_ = path;
        return written;
    }
    return Status::failure("cannot save the print: every file name up to " + printFileName(kMaxPrintFiles) +
                           " is taken in " + folder_);
}

SpoolerPrinterPort::SpoolerPrinterPort(std::string queue, std::string program, double timeLimitSeconds)
    : queue_(std::move(queue)), program_(std::move(program)), timeLimitSeconds_(timeLimitSeconds) {}

Status SpoolerPrinterPort::deliver(std::string job) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Status::failure("cannot start " + program_ + ": " + reasonOf(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    // The spooler's "request id is ..." is no news to the user of a window.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::string program = program_, dashD = "-d", queue = queue_, dashO = "-o", raw = "raw";
    char* argv[] = {program.data(), dashD.data(), queue.data(), dashO.data(), raw.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    if (spawned != 0) {
        ::close(pipeFds[1]);
        return Status::failure("cannot start " + program_ + ": " + reasonOf(spawned));
    }

    const Deadline deadline(timeLimitSeconds_);
    int writeError = 0;
    const bool written = writeToPipe(pipeFds[1], job, writeError, deadline);
    ::close(pipeFds[1]);
    int status = 0;
    const Waited waited = waitUntil(child, status, deadline);
    if (waited == Waited::failed) return Status::failure(program_ + ": " + reasonOf(errno));
    if (waited == Waited::killed || (!written && writeError == ETIMEDOUT))
        return Status::failure(program_ + " did not take the job within " + secondsText(timeLimitSeconds_) +
                               " s; it was stopped");
    if (WIFSIGNALED(status))
        return Status::failure(program_ + " ended by signal " + std::to_string(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return Status::failure(program_ + " -d " + queue_ + " failed with status " +
                               std::to_string(WEXITSTATUS(status)));
    if (!written) return Status::failure("cannot send the job to " + program_ + ": " + reasonOf(writeError));
    return Status::success();
}

}  // namespace vdx
