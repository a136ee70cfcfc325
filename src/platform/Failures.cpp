/*
 * Maps each kind of printer failure to its message, which the exception's constructor fixes as its
 * what() text.
 */
#include "platform/Failures.h"

namespace varno {

const char* printerFailureText(PrinterFailureKind kind) {
    switch (kind) {
        case PrinterFailureKind::DeviceTimeout:
            return "Device timeout";
        case PrinterFailureKind::DeviceFault:
            return "Device fault";
        case PrinterFailureKind::OutOfPaper:
            return "Out of paper";
        case PrinterFailureKind::DeviceUnavailable:
            return "Device unavailable";
        case PrinterFailureKind::DeviceIoError:
            return "Device I/O error";
    }
    // Reached only by a value that is none of the enumerators; it gets the general message instead
    // of no return value.
    return "Device I/O error";
}

PrinterFailure::PrinterFailure(PrinterFailureKind kind)
    : RuntimeFailure(printerFailureText(kind)), kind_(kind) {}

}  // namespace varno
