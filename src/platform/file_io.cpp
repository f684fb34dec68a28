#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/escape.h"

namespace vdx {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Temporaries older than this were left by a run that ended before this one started. File times
// come from a coarser clock than now(), so a margin keeps the temporary of a run that began just
// after this one from looking old.
const std::filesystem::file_time_type kStaleBefore =
    std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTemporaryNames = 100;
constexpr std::size_t kWriteChunk = 1 << 16;

class RealFileSystem : public FileSystem {
  public:
    int openToRead(const std::string& path, int& fd) override {
        // O_NONBLOCK: opening a FIFO for reading must not wait for a writer; describe then refuses it.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return 0;
    }
    int describe(int fd, bool& regular, std::size_t& size) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return errno;
        regular = S_ISREG(info.st_mode);
        size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
        return 0;
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, size);
            if (n >= 0) {
                got = static_cast<std::size_t>(n);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }
    int open(const std::string& path, std::optional<unsigned> mode, int& fd) override {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? *mode : 0666u);
        if (fd < 0) return errno;
        // File systems without permission bits (FAT and the like) refuse to set them: nothing to keep.
        if (mode && ::fchmod(fd, *mode) != 0 && errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
            const int code = errno;
            ::close(fd);
            ::unlink(path.c_str());
            fd = -1;
            return code;
        }
        return 0;
    }
    int write(int fd, std::string_view bytes, std::size_t& written) override {
        written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n >= 0) {
                written = static_cast<std::size_t>(n);
                return n == 0 && !bytes.empty() ? ENOSPC : 0;
            }
            if (errno != EINTR) return errno;
        }
    }
    int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
    int rename(const std::string& from, const std::string& to, bool replace) override {
        if (replace) return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
        // A file system without the no-replace rename: a hard link refuses an existing name too.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
        // Neither (FAT and the like): check, then rename.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) return EEXIST;
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int code = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // Some file systems cannot sync a folder; their renames are as safe as they get.
        if (code == EINVAL || code == ENOTSUP || code == EOPNOTSUPP) code = 0;
        return code;
    }
    int link(const std::string& from, const std::string& to) override {
        return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

Status failure(const std::string& path, int code) {
    return Status::failure(
        "cannot write " + terminalSafe(path) + ": " + (code ? std::strerror(code) : "unknown error"), code);
}

// The file a write to path ends in: symbolic links followed to the name they point at, which
// need not exist yet. A failure names path.
Result<std::string> followLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            if (errno == ENOENT) return at;
            return failure(path, errno);
        }
        if (!S_ISLNK(info.st_mode)) return at;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0) return failure(path, errno);
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path link(target);
        at = link.is_absolute() ? target : (std::filesystem::path(at).parent_path() / link).string();
    }
    return failure(path, ELOOP);
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool isTemporaryOf(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() + 4 || name.compare(0, base.size(), base) != 0 ||
        name.compare(base.size(), 4, ".tmp") != 0)
        return false;
    for (std::size_t i = base.size() + 4; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Temporaries "name.tmpN" of a run that was killed while saving would otherwise stay for ever and
// use up the names; those of a run going on now are newer than this program and stay.
void removeStaleTemporaries(const std::string& path, FileSystem& files) {
    const std::filesystem::path target(path);
    const std::string base = target.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(folderOf(path), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!isTemporaryOf(name, base)) continue;
        std::error_code ignored;
        if (!entries->is_regular_file(ignored) || entries->is_symlink(ignored)) continue;
        const auto written = std::filesystem::last_write_time(entries->path(), ignored);
        if (!ignored && written < kStaleBefore) files.remove(entries->path().string());
    }
}

// A new file "path.tmpN" under a name nobody holds; its name goes to `temporary`.
int createTemporary(const std::string& path, std::optional<unsigned> mode, FileSystem& files,
                    std::string& temporary, int& fd) {
    for (int n = 0; n < kMaxTemporaryNames; ++n) {
        temporary = path + ".tmp" + std::to_string(n);
        const int code = files.open(temporary, mode, fd);
        if (code != EEXIST) return code;
    }
    return EEXIST;
}

// A name "path.tmpN" nobody holds, given to the previous file as a second name.
std::optional<std::string> keepPrevious(const std::string& path, FileSystem& files) {
    for (int n = 0; n < kMaxTemporaryNames; ++n) {
        const std::string backup = path + ".tmp" + std::to_string(n);
        const int code = files.link(path, backup);
        if (code == 0) return backup;
        if (code != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

int writeAll(int fd, std::string_view content, FileSystem& files) {
    while (!content.empty()) {
        std::size_t written = 0;
        const int code = files.write(fd, content.substr(0, kWriteChunk), written);
        if (code != 0) return code;
        content.remove_prefix(std::min(written, content.size()));
    }
    return 0;
}

// Closes a file opened for reading on every way out; nothing was written, so the close cannot lose data.
struct ReadDescriptor {
    FileSystem& files;
    int fd = -1;
    ~ReadDescriptor() {
        if (fd >= 0) files.close(fd);
    }
};

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, bool cutAtMaxBytes,
                         FileSystem& files) {
    FileRead result;
    ReadDescriptor file{files};
    if (const int code = files.openToRead(path, file.fd); code != 0) {
        file.fd = -1;
        result.errorNumber = code;
        return result;
    }
    bool regular = false;
    std::size_t stated = 0;
    if (const int code = files.describe(file.fd, regular, stated); code != 0) {
        result.errorNumber = code;
        return result;
    }
    if (!regular) return result;

    // The size stated now only sizes the buffer: the file may still grow or shrink while it is read.
    if (stated > maxBytes && !cutAtMaxBytes) {
        result.status = ReadStatus::tooLarge;
        return result;
    }
    const std::size_t limit = maxBytes == static_cast<std::size_t>(-1) ? maxBytes : maxBytes + 1;
    result.bytes.resize(std::min(stated, limit - 1) + 1);  // one more byte sees the end
    std::size_t have = 0;
    for (;;) {
        if (have == result.bytes.size()) {
            if (have >= limit) break;
            result.bytes.resize(std::min(limit, have + std::max<std::size_t>(have / 2, 4096)));
        }
        std::size_t got = 0;
        if (const int code = files.read(file.fd, result.bytes.data() + have, result.bytes.size() - have, got);
            code != 0) {
            result.errorNumber = code;
            result.bytes.clear();
            result.status = ReadStatus::failed;
            return result;
        }
        if (got == 0) break;
        have += std::min(got, result.bytes.size() - have);
    }
    result.bytes.resize(have);
    result.status = ReadStatus::ok;
    if (have > maxBytes) {
        result.bytes.resize(maxBytes);
        result.cut = true;
        if (!cutAtMaxBytes) {
            result.bytes.clear();
            result.status = ReadStatus::tooLarge;
        }
    }
    return result;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

Result<std::string> readTextFile(const std::string& path, std::size_t maxBytes, FileSystem& files,
                                 LongerText longer) {
    FileRead read = readRegularFile(path, maxBytes, longer == LongerText::cutAtLastLine, files);
    if (read.status == ReadStatus::tooLarge)
        return Status::failure(ErrorKind::tooLarge, "cannot read " + terminalSafe(path) + ": larger than " +
                                                        std::to_string(maxBytes) + " bytes");
    if (read.status != ReadStatus::ok) {
        // Something other than a regular file is refused as a missing one is.
        const ErrorKind kind = read.errorNumber ? errorKindOf(read.errorNumber) : ErrorKind::notFound;
        return Status::failure(
            kind,
            "cannot read " + terminalSafe(path) + ": " +
                (read.errorNumber ? std::strerror(read.errorNumber) : "not a regular file"),
            read.errorNumber);
    }
    std::string& content = read.bytes;
    if (read.cut) {
        const std::size_t end = content.find_last_of("\r\n");
        content.resize(end == std::string::npos ? 0 : end + 1);
    }
    if (content.starts_with(kByteOrderMark)) content.erase(0, kByteOrderMark.size());
    return std::move(content);
}

FileSystem& realFileSystem() {
    static RealFileSystem files;
    return files;
}

Status writeFileAtomically(const std::string& path, std::string_view content, FileSystem& files,
                           Replace replace) {
    if (path.empty()) return Status::failure("cannot write a file without a name", ENOENT);
    int code = 0;
    std::string target = path;
    std::optional<unsigned> mode;
    struct stat info {};
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (replace == Replace::never) {
        if (exists) return failure(path, EEXIST);
    } else {
        const Result<std::string> followed = followLinks(path);
        if (!followed) return followed.status();
        target = *followed;
        if (::stat(target.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode)) return failure(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
            mode = static_cast<unsigned>(info.st_mode & 0777);
        }
    }
    const std::string folder = folderOf(target);
    removeStaleTemporaries(target, files);

    std::string temporary;
    int fd = -1;
    code = createTemporary(target, mode, files, temporary, fd);
    if (code != 0) return failure(path, code);
    code = writeAll(fd, content, files);
    if (code == 0) code = files.sync(fd);
    const int closed = files.close(fd);
    if (code == 0) code = closed;
    if (code != 0) {
        files.remove(temporary);
        return failure(path, code);
    }

    // A second name for the previous file, so that it can come back if the folder cannot be synced.
    const std::optional<std::string> previous = mode ? keepPrevious(target, files) : std::nullopt;
    code = files.rename(temporary, target, replace == Replace::existing);
    if (code != 0) {
        files.remove(temporary);
        if (previous) files.remove(*previous);
        return failure(path, code);
    }
    code = files.syncFolder(folder);
    if (code != 0) {
        // The new name may not last: put the previous file back, or take the new one away. Where no
        // second name could be made (no hard links) the new file stays rather than losing both.
        if (previous)
            files.rename(*previous, target, true);
        else if (!mode)
            files.remove(target);
        return failure(path, code);
    }
    if (previous) files.remove(*previous);
    return Status::success();
}

}  // namespace vdx
