#pragma once
// Where a hardcopy goes. A job is one ordered stream of bytes: text lines, printer commands and raw
// raster data arrive in the order the program produces them and pass through unchanged, so the
// byte counts of the graphics commands stay right.
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

class PrinterPort {
  public:
    virtual ~PrinterPort() = default;

    // Starts a new job; bytes of an unfinished earlier job are dropped.
    virtual void beginJob() = 0;
    // Appends bytes to the job exactly as given.
    virtual void write(std::string_view bytes) = 0;
    // Hands the job over; a failure says why it could not be delivered.
    virtual Status endJob() = 0;
};

// Collects a job's bytes and hands the whole job over at its end: what every port below shares.
class BufferingPrinterPort : public PrinterPort {
  public:
    void beginJob() final;
    void write(std::string_view bytes) final;
    Status endJob() final;

    // The bytes of the job under way.
    const std::string& pending() const { return current_; }

  private:
    // Delivers one finished job; the buffer is already empty for the next one.
    virtual Status deliver(std::string job) = 0;

    std::string current_;
};

// Keeps every finished job in memory: for tests.
class MemoryPrinterPort : public BufferingPrinterPort {
  public:
    const std::vector<std::string>& jobs() const { return jobs_; }
    // The next endJob reports this failure (and keeps nothing).
    void failNextJob(std::string reason) { failure_ = std::move(reason); }

  private:
    Status deliver(std::string job) override;

    std::vector<std::string> jobs_;
    std::string failure_;
};

// Saves each job as a new file in a folder ("." is the current folder at the time of saving):
// vdx-print-001.prn, vdx-print-002.prn, ..., the lowest number whose file does not exist. An existing
// file is never replaced, and a failed save leaves no partial file. The files suit `lp -o raw`.
class FilePrinterPort : public BufferingPrinterPort {
  public:
    explicit FilePrinterPort(std::string folder = ".", FileSystem& files = realFileSystem());

    // The path of the last file saved, or "".
    const std::string& lastFile() const { return lastFile_; }

  private:
    Status deliver(std::string job) override;

    std::string folder_;
    FileSystem& files_;
    std::string lastFile_;
};

// Hands each job to the print spooler: `lp -d QUEUE -o raw` started without a shell, the queue one
// argument of its own, the job on its standard input. Waits for the spooler to take the job; a
// spooler that cannot be started or that exits with a failure is reported, and one that has not
// finished within the time limit is killed and the job reported as failed.
class SpoolerPrinterPort : public BufferingPrinterPort {
  public:
    static constexpr double kDefaultTimeLimitSeconds = 30.0;

    // `program` is looked up in PATH unless it contains a "/".
    explicit SpoolerPrinterPort(std::string queue, std::string program = "lp",
                                double timeLimitSeconds = kDefaultTimeLimitSeconds);

  private:
    Status deliver(std::string job) override;

    std::string queue_;
    std::string program_;
    double timeLimitSeconds_;
};

// The name of the n-th print file: vdx-print-001.prn for n = 1.
std::string printFileName(int number);

}  // namespace vdx
