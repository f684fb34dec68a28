#pragma once
// The outcome of an operation that can fail: success, or a failure with a message for the user and,
// where the system gave one, its error number.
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

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& message() const { return message_; }
    // The errno behind a failure, or 0.
    int errorNumber() const { return errorNumber_; }

  private:
    bool failed_ = false;
    std::string message_;
    int errorNumber_ = 0;
};

}  // namespace vdx
