#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace varno {

enum class PrinterFailureKind {
    DeviceTimeout,
    DeviceFault,
    OutOfPaper,
    DeviceUnavailable,
    DeviceIoError
};

// The line printer, one byte at a time, in print jobs: a job is opened by its
// first character and ended when its report is complete. Each call reports
// the failure that stopped it, if any; the console turns that into a
// PrinterFailure.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // Starts a job; `jobName` tells it apart from the others (the borrower's
    // name, code page 437, possibly empty).
    virtual std::optional<PrinterFailureKind> open(std::string_view jobName) = 0;
    virtual std::optional<PrinterFailureKind> send(std::uint8_t byte) = 0;
    // The job's report is complete: it is handed on whole (a spooler prints
    // it now). The next character opens a new job.
    virtual std::optional<PrinterFailureKind> endJob() = 0;
    // Drops the job after a failure: what it did not hand on is not printed.
    // The next character opens a new job.
    virtual void close() = 0;
};

}  // namespace varno
