/*
 * Gives each kind of printer failure its text and builds the exception that carries it.
 */
#include "platform/Failures.h"

#include <utility>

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
    // Reached only by a value that is none of the enumerators.
    return "Device I/O error";
}

// The base is initialised before problem_, so the kind is read before `problem` is moved from.
PrinterFailure::PrinterFailure(PrinterProblem problem)
    : RuntimeFailure(printerFailureText(problem.kind)), problem_(std::move(problem)) {}

}  // namespace varno
