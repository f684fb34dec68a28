#pragma once
// The outcome of an operation that can fail: success, or a failure with its kind, a message for the
// user and, where the system gave one, its error number; for a fault in a text, the line it is on.
// Result<T> is the same for an operation that gives a value.
#include <cassert>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace vdx {

// What went wrong, for a caller that acts on it: it tests the kind, never an errno.
enum class ErrorKind {
    none,       // no failure
    notFound,   // no such file or folder, or no regular file where one was named
    exists,     // a name that had to be new is taken
    tooLarge,   // more than the reader takes
    malformed,  // content that does not hold what it should
    io,         // the system failed the operation: a read or write error, no permission, a full disk
    other,      // anything else: an argument refused, a window that cannot open
};

// The kind of a failure the system reported with errorNumber (0: it reported none).
inline ErrorKind errorKindOf(int errorNumber) {
    switch (errorNumber) {
        case 0:
            return ErrorKind::other;
        case ENOENT:
        case ENOTDIR:
            return ErrorKind::notFound;
        case EEXIST:
            return ErrorKind::exists;
        case EFBIG:
            return ErrorKind::tooLarge;
        default:
            return ErrorKind::io;
    }
}

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(); }
    static Status failure(ErrorKind kind, std::string message, int errorNumber = 0) {
        assert(kind != ErrorKind::none);
        Status status;
        status.kind_ = kind;
        status.message_ = std::move(message);
        status.errorNumber_ = errorNumber;
        return status;
    }
    // The kind follows from the error number.
    static Status failure(std::string message, int errorNumber = 0) {
        return failure(errorKindOf(errorNumber), std::move(message), errorNumber);
    }
    // A fault on a 1-based line of a text that was read (0: the text as a whole).
    static Status failureAtLine(int line, std::string message) {
        Status status = failure(ErrorKind::malformed, std::move(message));
        status.line_ = line;
        return status;
    }

    bool ok() const { return kind_ == ErrorKind::none; }
    explicit operator bool() const { return ok(); }
    // ErrorKind::none on success.
    ErrorKind kind() const { return kind_; }
    // Empty on success.
    const std::string& message() const { return message_; }
    // The errno behind a failure, or 0.
    int errorNumber() const { return errorNumber_; }
    // The 1-based line of the fault, or 0 when it concerns no one line.
    int line() const { return line_; }

  private:
    ErrorKind kind_ = ErrorKind::none;
    std::string message_;
    int errorNumber_ = 0;
    int line_ = 0;
};

// A value, or the failure that left none.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    // Only a failure: a success without a value would be no answer.
    Result(Status failure) : status_(std::move(failure)) { assert(!status_.ok()); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Success, or the failure.
    const Status& status() const { return status_; }
    const std::string& message() const { return status_.message(); }

    // Only when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

  private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace vdx
