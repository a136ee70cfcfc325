#pragma once
// A line printer device (/dev/lp0, /dev/usb/lp0): bytes as they are, one at
// a time, each write given a few seconds at most; the printer's status read
// with LPGETSTATUS to tell what stopped it.
#include <chrono>
#include <string>

#include "console/platform/PrinterPort.h"
#include "console/platform/linux/PrinterTimeouts.h"

namespace varno {

class DevicePrinter : public PrinterPort {
  public:
    explicit DevicePrinter(std::string path, std::chrono::milliseconds writeWait = printerWriteWait)
        : path_(std::move(path)), writeWait_(writeWait) {}
    ~DevicePrinter() override { close(); }
    DevicePrinter(const DevicePrinter&) = delete;
    DevicePrinter& operator=(const DevicePrinter&) = delete;

    // DeviceUnavailable when the device cannot be opened for writing; the
    // failure its status shows when it is not ready.
    std::optional<PrinterFailureKind> open() override;
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    void close() override;

  private:
    // The failure the printer's status shows, if it has a status to read.
    std::optional<PrinterFailureKind> statusFailure() const;

    std::string path_;
    std::chrono::milliseconds writeWait_;
    int fd_ = -1;
};

}  // namespace varno
