#include "linux/printer/LinePrinter.h"

#include <algorithm>
#include <cstdlib>

namespace varno {

namespace {

const char* const noPrinterText =
    "no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and no lp command on PATH; "
    "install cups-client for lp, or print to a file with --print-to FILE";

}  // namespace

PrinterSettings systemPrinterSettings(std::optional<std::string> printTo) {
    PrinterSettings settings;
    const char* path = std::getenv("PATH");
    settings.searchPath = path != nullptr ? path : "";
    settings.printTo = std::move(printTo);
    return settings;
}

LinePrinter::LinePrinter(PrinterSettings settings, EventLoop& loop)
    : settings_(std::move(settings)),
      loop_(loop),
      spooler_(settings_.searchPath, loop, settings_.spoolerWaits) {
    if (settings_.printTo) {
        file_ = reportFileFor(*settings_.printTo);
    }
}

std::optional<PrinterFailureKind> LinePrinter::open(std::string_view jobName) {
    close();
    if (file_) {
        if (auto failure = file_->open(jobName)) {
            return failure;
        }
        active_ = file_.get();
        return std::nullopt;
    }
    for (const std::string& path : settings_.devices) {
        auto device = std::make_unique<DevicePrinter>(path, loop_, settings_.writeWait);
        const std::optional<PrinterFailureKind> failure = device->open(jobName);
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
    if (auto failure = spooler_.open(jobName)) {
        foundNoPrinter_ = foundNoPrinter_ || spooler_.missing();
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

std::optional<PrinterFailureKind> LinePrinter::endJob() {
    if (active_ == nullptr) {
        return std::nullopt;
    }
    // A device stays open: its characters went out as they were printed.
    return active_->endJob();
}

void LinePrinter::close() {
    if (active_ != nullptr) {
        active_->close();
        active_ = nullptr;
    }
    device_.reset();
}

std::vector<std::string> LinePrinter::finish(bool unfinished) {
    std::vector<std::string> problems = spooler_.finish(unfinished && active_ == &spooler_);
    if (file_) {
        const std::vector<std::string> fileProblems = file_->finish(unfinished);
        problems.insert(problems.end(), fileProblems.begin(), fileProblems.end());
    }
    active_ = nullptr;
    device_.reset();
    if (foundNoPrinter_) {
        problems.push_back(noPrinterText);
    }
    std::vector<std::string> once;
    for (std::string& problem : problems) {
        if (std::find(once.begin(), once.end(), problem) == once.end()) {
            once.push_back(std::move(problem));
        }
    }
    return once;
}

}  // namespace varno
