#pragma once
// Reading and writing whole small files: the design files, impedance tables, the configuration,
// print files and the outputs of a scripted run. Every read and write goes through a FileSystem, so
// that a test can make any step of it fail.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace vdx {

// The steps of reading and writing a file, one system call each, so that a test can make any one of
// them fail. Every call returns 0 or an errno value.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Opens an existing path for reading only. A FIFO does not make it wait for a writer, and a
    // terminal does not become the program's.
    virtual int openToRead(const std::string& path, int& fd) = 0;
    // Whether the open file is a regular file, and the size it states now.
    virtual int describe(int fd, bool& regular, std::size_t& size) = 0;
    // Reads at most `size` bytes into buffer and says how many in `got`: 0 at the end of the file.
    virtual int read(int fd, char* buffer, std::size_t size, std::size_t& got) = 0;

    // Creates path for writing; it must not exist yet. With a mode, the file gets exactly those
    // permission bits (the umask does not apply); without one, the usual 0666 less the umask.
    virtual int open(const std::string& path, std::optional<unsigned> mode, int& fd) = 0;
    // Writes some of the bytes and says how many in `written`.
    virtual int write(int fd, std::string_view bytes, std::size_t& written) = 0;
    // Puts the file's data on the disk.
    virtual int sync(int fd) = 0;
    // Closes the file: the flush where some file systems report write errors they held back.
    virtual int close(int fd) = 0;
    // Gives `from` the name `to`; without `replace`, an existing `to` fails with EEXIST.
    virtual int rename(const std::string& from, const std::string& to, bool replace) = 0;
    // Puts the folder's entries (a rename in it) on the disk.
    virtual int syncFolder(const std::string& folder) = 0;
    // A second name for an existing file.
    virtual int link(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The machine's file system.
FileSystem& realFileSystem();

// What reading a file found. Only regular files are read: a folder, FIFO, socket or device is
// refused like a missing file, without waiting on it.
enum class ReadStatus { ok, missing, tooLarge, failed };

struct FileRead {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;  // at most the maxBytes asked for
    bool cut = false;   // the file was longer and only its first maxBytes were taken
    // Why it is missing or failed: the errno of the open or read, or 0 for a file that is there but
    // is no regular file.
    int errorNumber = 0;
};

// Reads a regular file of at most maxBytes. A longer one is refused (tooLarge) unless cutAtMaxBytes,
// when its first maxBytes are read. Never reads more than maxBytes + 1 bytes, whatever the file holds.
// A read that fails half-way gives no bytes at all.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes, bool cutAtMaxBytes = false,
                         FileSystem& files = realFileSystem());

// What a text reader does with a file longer than it takes.
enum class LongerText { cutAtLastLine, refused };

// The content of a regular file opened for reading only, or a failure when it is missing, not a
// regular file, or cannot be read: "cannot read PATH: why", with the errno where the system gave
// one. At most maxBytes are read; a longer file is cut where its last whole line ends, so that no
// item is read from part of its line, or refused (ErrorKind::tooLarge). A UTF-8 byte-order mark at
// the start is dropped: editors put one there and it would spoil the first item.
Result<std::string> readTextFile(const std::string& path, std::size_t maxBytes,
                                 FileSystem& files = realFileSystem(),
                                 LongerText longer = LongerText::cutAtLastLine);

// The text without the UTF-8 byte-order mark it may start with.
std::string_view withoutByteOrderMark(std::string_view text);

enum class Replace { existing, never };

// Writes content to path so that path holds either its previous content or the new one, never a
// part: a new file beside it is written, synced and renamed over path, then the folder is synced.
// Path keeps its identity: a symbolic link is written through to the file it names, and an
// existing file's permission bits stay. On failure the previous file is as it was and no temporary
// file is left. Leftover temporaries of path from runs that ended before this program started are
// removed first. With Replace::never an existing path is not touched and the write fails as
// ErrorKind::exists (errno EEXIST).
Status writeFileAtomically(const std::string& path, std::string_view content,
                           FileSystem& files = realFileSystem(), Replace replace = Replace::existing);

}  // namespace vdx
