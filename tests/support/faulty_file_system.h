#pragma once
// A file system that does what the machine's does, but fails one chosen step of writing a file:
// the n-th call of open, write, sync, close (the flush), rename or the folder sync. It can also
// take only a few bytes per write, so that a small file is written in several steps.
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace vdx::test {

enum class FileStep { open, write, sync, close, rename, syncFolder };
inline constexpr std::array kFileSteps = {FileStep::open,  FileStep::write,  FileStep::sync,
                                          FileStep::close, FileStep::rename, FileStep::syncFolder};

inline const char* nameOf(FileStep step) {
    constexpr std::array<const char*, 6> names = {"open", "write", "sync", "close", "rename", "syncFolder"};
    return names[static_cast<std::size_t>(step)];
}

class FaultyFileSystem : public FileSystem {
  public:
    // Fails the occurrence-th call (from 1) of step with errorNumber; occurrence 0 fails nothing.
    FaultyFileSystem(FileStep step, int occurrence, int errorNumber = EIO, std::size_t bytesPerWrite = 256)
        : step_(step), occurrence_(occurrence), error_(errorNumber), bytesPerWrite_(bytesPerWrite) {}

    int calls(FileStep step) const { return calls_[static_cast<std::size_t>(step)]; }
    bool failed() const { return failed_; }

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
    bool fails(FileStep step) {
        const bool fail = ++calls_[static_cast<std::size_t>(step)] == occurrence_ && step == step_;
        failed_ = failed_ || fail;
        return fail;
    }

    FileStep step_;
    int occurrence_;
    int error_;
    std::size_t bytesPerWrite_;
    std::array<int, 6> calls_{};
    bool failed_ = false;
};

}  // namespace vdx::test
