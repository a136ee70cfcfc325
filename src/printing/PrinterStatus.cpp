/*
 * Maps a status byte or an errno to one failure kind, keeping no state.
 */
#include "printing/PrinterStatus.h"

#include <linux/lp.h>

#include <cerrno>

namespace varno {

std::optional<PrinterFailureKind> failureFromStatus(int status) {
    // The order decides when several bits apply: a printer out of paper and also deselected gives
    // OutOfPaper, not DeviceTimeout.
    if ((status & LP_POUTPA) != 0) {
        return PrinterFailureKind::OutOfPaper;
    }
    if ((status & LP_PSELECD) == 0) {
        return PrinterFailureKind::DeviceTimeout;
    }
    // The error line is active low.
    if ((status & LP_PERRORP) == 0) {
        return PrinterFailureKind::DeviceFault;
    }
    return std::nullopt;
}

PrinterFailureKind failureFromWriteError(int error) {
    // Unlisted values, even 0, give DeviceIoError, so call this only after a write has failed.
    switch (error) {
        case ENOSPC:
            return PrinterFailureKind::OutOfPaper;
        case EIO:
            return PrinterFailureKind::DeviceFault;
        case EAGAIN:
        case ETIMEDOUT:
        case EBUSY:
            return PrinterFailureKind::DeviceTimeout;
        default:
            return PrinterFailureKind::DeviceIoError;
    }
}

}  // namespace varno
