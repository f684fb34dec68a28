#pragma once
// The outcome of an operation that can fail: success, or a failure with a message for the user and,
// where the system gave one, its error number; for a fault in a text, the line it is on. Result<T>
// is the same for an operation that gives a value.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace vdx {

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(); }
    static Status failure(std::string message, int errorNumber = 0) {
        Status status;
        status.failed_ = true;
        status.message_ = std::move(message);
        status.errorNumber_ = errorNumber;
        return status;
    }
    // A fault on a 1-based line of a text that was read.
    static Status failureAtLine(int line, std::string message) {
        Status status = failure(std::move(message));
        status.line_ = line;
        return status;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& message() const { return message_; }
    // The errno behind a failure, or 0.
    int errorNumber() const { return errorNumber_; }
    // The 1-based line of the fault, or 0 when it concerns no one line.
    int line() const { return line_; }

  private:
    bool failed_ = false;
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
