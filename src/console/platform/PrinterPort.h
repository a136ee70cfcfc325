#pragma once
#include <cstdint>
#include <optional>

namespace varno {

enum class PrinterFailureKind {
    DeviceTimeout,
    DeviceFault,
    OutOfPaper,
    DeviceUnavailable,
    DeviceIoError
};

// The line printer, one byte at a time. Each call reports the failure that
// stopped it, if any; the console turns that into a PrinterFailure.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    virtual std::optional<PrinterFailureKind> open() = 0;
    virtual std::optional<PrinterFailureKind> send(std::uint8_t byte) = 0;
    // Drops the connection after a failure; the next character opens it again.
    virtual void close() = 0;
};

}  // namespace varno
