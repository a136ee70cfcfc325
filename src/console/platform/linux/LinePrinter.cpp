/*
 * Routes each byte to one active port, chosen anew at every open: the first line printer device
 * that opens, or else the spooler. While a device is in use, active_ points into the object
 * device_ owns, and otherwise it points at the spooler member or is null. Bytes sent while it is
 * null are refused as DeviceUnavailable.
 */
#include "console/platform/linux/LinePrinter.h"

#include <cstdlib>

namespace varno {

PrinterSettings systemPrinterSettings() {
    PrinterSettings settings;
    const char* path = std::getenv("PATH");
    settings.searchPath = path != nullptr ? path : "";
    return settings;
}

LinePrinter::LinePrinter(PrinterSettings settings)
    : settings_(std::move(settings)),
      spooler_(settings_.searchPath, settings_.writeWait, settings_.finishWait) {}

std::optional<PrinterFailureKind> LinePrinter::open() {
    close();
    for (const std::string& path : settings_.devices) {
        auto device = std::make_unique<DevicePrinter>(path, settings_.writeWait);
        const std::optional<PrinterFailureKind> failure = device->open();
        // Only an unavailable device passes the search on. Any other failure ends it at once, so
        // neither a later device nor the spooler is tried.
        if (failure == PrinterFailureKind::DeviceUnavailable) {
            continue;
        }
        if (failure) {
            // The printer is there but not ready.
            return failure;
        }
        device_ = std::move(device);
        active_ = device_.get();
        return std::nullopt;
    }
    if (auto failure = spooler_.open()) {
        return failure;
    }
    active_ = &spooler_;
    return std::nullopt;
}

std::optional<PrinterFailureKind> LinePrinter::send(std::uint8_t byte) {
    if (active_ == nullptr) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    return active_->send(byte);
}

void LinePrinter::close() {
    if (active_ != nullptr) {
        active_->close();
        active_ = nullptr;
    }
    device_.reset();
}

// Closing comes first because the spooler records a job's failure only when that job is closed.
std::vector<std::string> LinePrinter::finish() {
    close();
    return spooler_.rejectedJobs();
}

}  // namespace varno
