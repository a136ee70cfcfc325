#pragma once
// A line printer device (/dev/lp0, /dev/usb/lp0): bytes as they are, one at
// a time, each write given a few seconds at most; the printer's status read
// with LPGETSTATUS to tell what stopped it. Its characters go out as they
// are printed, so that a job's end changes nothing.
#include <chrono>
#include <string>

#include "linux/printer/PrinterTimeouts.h"
#include "linux/system/EventLoop.h"
#include "platform/PrinterPort.h"

namespace varno {

class DevicePrinter : public PrinterPort {
  public:
    // Its waits are those of `loop` (keys read meanwhile, Ctrl+C and signals).
    DevicePrinter(std::string path, EventLoop& loop,
                  std::chrono::milliseconds writeWait = printerWriteWait)
        : path_(std::move(path)), loop_(loop), writeWait_(writeWait) {}
    ~DevicePrinter() override { close(); }
    DevicePrinter(const DevicePrinter&) = delete;
    DevicePrinter& operator=(const DevicePrinter&) = delete;

    // DeviceUnavailable when the device cannot be opened for writing; the
    // failure its status shows when it is not ready.
    PrinterOutcome open(std::string_view jobName) override;
    // A signal that asks the program to end cuts a write's wait short, and
    // so does a Ctrl+C (BreakTyped).
    PrinterOutcome send(std::uint8_t byte) override;
    PrinterOutcome endJob() override { return std::nullopt; }
    void close() override;

  private:
    // The failure, its reason naming the device.
    PrinterProblem problem(PrinterFailureKind kind, const std::string& why) const;
    // The failure the printer's status shows, if it has a status to read.
    std::optional<PrinterFailureKind> statusFailure() const;

    std::string path_;
    EventLoop& loop_;
    std::chrono::milliseconds writeWait_;
    int fd_ = -1;
};

}  // namespace varno
