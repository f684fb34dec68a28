#pragma once
// A file system that does what the machine's does, but fails one chosen step of writing a file (the
// n-th call of open, write, sync, close (the flush), rename or the folder sync) or of reading one
// (the n-th open to read, look at the file, or read). It can also take only a few bytes per write
// and give only a few per read, so that a small file is written and read in several steps.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_io.h"

namespace vdx::test {

enum class FileStep { open, write, sync, close, rename, syncFolder, openToRead, describe, read };
// The steps of writing a file, and those of reading one.
inline constexpr std::array kFileSteps = {FileStep::open,  FileStep::write,  FileStep::sync,
                                          FileStep::close, FileStep::rename, FileStep::syncFolder};
inline constexpr std::array kReadSteps = {FileStep::openToRead, FileStep::describe, FileStep::read};

inline const char* nameOf(FileStep step) {
    constexpr std::array<const char*, 9> names = {"open",       "write",      "sync",     "close", "rename",
                                                  "syncFolder", "openToRead", "describe", "read"};
    return names[static_cast<std::size_t>(step)];
}

class FaultyFileSystem : public FileSystem {
  public:
    // Fails the occurrence-th call (from 1) of step with errorNumber; occurrence 0 fails nothing.
    FaultyFileSystem(FileStep step, int occurrence, int errorNumber = EIO, std::size_t bytesPerWrite = 256)
        : step_(step), occurrence_(occurrence), error_(errorNumber), bytesPerWrite_(bytesPerWrite) {}

    int calls(FileStep step) const { return calls_[static_cast<std::size_t>(step)]; }
    bool failed() const { return failed_; }
    // Every read gives at most this many bytes.
    void setBytesPerRead(std::size_t bytes) { bytesPerRead_ = bytes; }
    // Only the reading of this one file counts and can fail; other files are read as they are.
    void setReadPath(std::string path) { readPath_ = std::move(path); }

    int openToRead(const std::string& path, int& fd) override {
        fd = -1;
        const bool watched = readPath_.empty() || path == readPath_;
        if (watched && fails(FileStep::openToRead)) return error_;
        const int code = real().openToRead(path, fd);
        if (watched && code == 0) watchedFd_ = fd;
        return code;
    }
    int describe(int fd, bool& regular, std::size_t& size) override {
        if (isWatched(fd) && fails(FileStep::describe)) return error_;
        return real().describe(fd, regular, size);
    }
    int read(int fd, char* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        if (isWatched(fd) && fails(FileStep::read)) return error_;
        return real().read(fd, buffer, std::min(size, bytesPerRead_), got);
    }

    int open(const std::string& path, std::optional<unsigned> mode, int& fd) override {
        if (fails(FileStep::open)) return error_;
        return real().open(path, mode, fd);
    }
    int write(int fd, std::string_view bytes, std::size_t& written) override {
        written = 0;
        if (fails(FileStep::write)) return error_;
        return real().write(fd, bytes.substr(0, bytesPerWrite_), written);
    }
    int sync(int fd) override { return fails(FileStep::sync) ? error_ : real().sync(fd); }
    int close(int fd) override {
        // The descriptor is closed even when the close reports a failure, as close(2) does.
        if (fd == watchedFd_) watchedFd_ = -1;  // its number may come back for another file
        const int code = real().close(fd);
        return fails(FileStep::close) ? error_ : code;
    }
    int rename(const std::string& from, const std::string& to, bool replace) override {
        return fails(FileStep::rename) ? error_ : real().rename(from, to, replace);
    }
    int syncFolder(const std::string& folder) override {
        // A failed folder sync comes after the rename has happened: the name is already changed.
        const int code = real().syncFolder(folder);
        return fails(FileStep::syncFolder) ? error_ : code;
    }
    int link(const std::string& from, const std::string& to) override { return real().link(from, to); }
    int remove(const std::string& path) override { return real().remove(path); }

  private:
    static FileSystem& real() { return realFileSystem(); }
    bool isWatched(int fd) const { return readPath_.empty() || fd == watchedFd_; }
    bool fails(FileStep step) {
        const bool fail = ++calls_[static_cast<std::size_t>(step)] == occurrence_ && step == step_;
        failed_ = failed_ || fail;
        return fail;
    }

    FileStep step_;
    int occurrence_;
    int error_;
    std::size_t bytesPerWrite_;
    std::size_t bytesPerRead_ = static_cast<std::size_t>(-1);
    std::string readPath_;
    int watchedFd_ = -1;
    std::array<int, 9> calls_{};
    bool failed_ = false;
};

}  // namespace vdx::test
