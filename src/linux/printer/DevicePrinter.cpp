/*
 * Prints straight to a device file, one byte per write. open() has to succeed before send() is of
 * use, and a negative descriptor marks the closed state for both send() and close(). When
 * something fails, the printer's own status is asked first where it can explain more than an
 * errno.
 */
#include "linux/printer/DevicePrinter.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/system/BoundedWrite.h"
#include "printing/PrinterStatus.h"

namespace varno {

PrinterProblem DevicePrinter::problem(PrinterFailureKind kind, const std::string& why) const {
    return {kind, path_ + ": " + why};
}

PrinterOutcome DevicePrinter::open(std::string_view) {
    close();
    // Non-blocking, so that a busy device makes a write return at once and writeWithin can bound
    // the wait. O_NOCTTY keeps a terminal given as the path from becoming the controlling one.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int error = errno;
        switch (error) {
            case ENOSPC:
                return problem(PrinterFailureKind::OutOfPaper, std::strerror(error));
            case EIO:
                return problem(PrinterFailureKind::DeviceFault, std::strerror(error));
            default:
                return problem(PrinterFailureKind::DeviceUnavailable, std::strerror(error));
        }
    }
    // A parallel port printer that is not ready then fails a write at once
    // instead of retrying it for ever.
    ioctl(fd_, LPABORT, 1);
    // Closed before returning, so a later send() reports "not open" instead of writing to a
    // printer that was not ready.
    if (auto failure = statusFailure()) {
        close();
        return problem(*failure, "the printer is not ready");
    }
    return std::nullopt;
}

PrinterOutcome DevicePrinter::send(std::uint8_t byte) {
    if (fd_ < 0) {
        return problem(PrinterFailureKind::DeviceUnavailable, "not open");
    }
    const char character = static_cast<char>(byte);
    const int error =
        writeWithin(fd_, std::string_view(&character, 1), writeWait_, loop_.breakableWait());
    if (error == 0) {
        return std::nullopt;
    }
    // The status comes before the write's error: a timeout alone would not tell that, say, the
    // paper ran out.
    if (auto failure = statusFailure()) {
        return problem(*failure, "the printer stopped taking the report");
    }
    return problem(
        failureFromWriteError(error),
        error == EAGAIN ? "the printer did not take a character in time" : std::strerror(error));
}

void DevicePrinter::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second close harmless, as when the destructor follows an explicit one.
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
