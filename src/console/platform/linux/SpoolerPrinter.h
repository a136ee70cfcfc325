#pragma once
// The system's print spooler: the `lp` command, started at the first printed
// character with the report on its standard input in UTF-8; the job prints
// when the program closes it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/platform/PrinterPort.h"
#include "console/platform/linux/PrinterTimeouts.h"

namespace varno {

class SpoolerPrinter : public PrinterPort {
  public:
    // `searchPath` is where `lp` is looked for, as in PATH.
    explicit SpoolerPrinter(std::string searchPath,
                            std::chrono::milliseconds writeWait = printerWriteWait,
                            std::chrono::milliseconds finishWait = spoolerFinishWait)
        : searchPath_(std::move(searchPath)), writeWait_(writeWait), finishWait_(finishWait) {}
    ~SpoolerPrinter() override { close(); }
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // Starts `lp`: DeviceUnavailable when there is no `lp` to start.
    std::optional<PrinterFailureKind> open() override;
    // DeviceIoError when `lp` has gone; DeviceTimeout when it stops reading.
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    // Ends the job and waits for `lp`.
    void close() override;

    // Why each job that `lp` did not accept failed, oldest first.
    const std::vector<std::string>& rejectedJobs() const { return rejected_; }

  private:
    std::string findSpooler() const;
    // The last line `lp` wrote on its standard output or error.
    std::string spoolerMessage() const;

    std::string searchPath_;
    std::chrono::milliseconds writeWait_;
    std::chrono::milliseconds finishWait_;
    pid_t child_ = -1;
    int input_ = -1;
    int messages_ = -1;
    bool writeFailed_ = false;
    std::vector<std::string> rejected_;
};

// The bytes the spooler gets for one printed code page 437 character: ASCII
// and the control characters (carriage return, line feed, form feed) as they
// are, the codes 128-255 in UTF-8.
std::string spoolerBytes(std::uint8_t code);

}  // namespace varno
