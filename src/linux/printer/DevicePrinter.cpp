#include "linux/printer/DevicePrinter.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "linux/system/BoundedWrite.h"
#include "printing/PrinterStatus.h"

namespace varno {

std::optional<PrinterFailureKind> DevicePrinter::open(std::string_view) {
    close();
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        switch (errno) {
            case ENOSPC:
                return PrinterFailureKind::OutOfPaper;
            case EIO:
                return PrinterFailureKind::DeviceFault;
            default:
                return PrinterFailureKind::DeviceUnavailable;
        }
    }
    // A parallel port printer that is not ready then fails a write at once
    // instead of retrying it for ever.
    ioctl(fd_, LPABORT, 1);
    if (auto failure = statusFailure()) {
        close();
        return failure;
    }
    return std::nullopt;
}

std::optional<PrinterFailureKind> DevicePrinter::send(std::uint8_t byte) {
    if (fd_ < 0) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    const char character = static_cast<char>(byte);
    const int error =
        writeWithin(fd_, std::string_view(&character, 1), writeWait_, loop_.breakableWait());
    if (error == 0) {
        return std::nullopt;
    }
    if (auto failure = statusFailure()) {
        return failure;
    }
    return failureFromWriteError(error);
}

void DevicePrinter::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::optional<PrinterFailureKind> DevicePrinter::statusFailure() const {
    // Zeroed first: some drivers fill in only one byte.
    int status = 0;
    if (ioctl(fd_, LPGETSTATUS, &status) != 0) {
        // A file or a terminal has no printer status (ENOTTY).
        return std::nullopt;
    }
    return failureFromStatus(status);
}

}  // namespace varno
