#pragma once
// What a line printer's status and error reports mean for the program.
#include <optional>

#include "platform/PrinterPort.h"

namespace varno {

// The failure a status byte from LPGETSTATUS shows, if any: paper out; not
// selected (offline); the error line. A busy printer is not a failure.
std::optional<PrinterFailureKind> failureFromStatus(int status);

// The failure of a write that failed with this errno (EAGAIN for one that
// did not complete in time).
PrinterFailureKind failureFromWriteError(int error);

}  // namespace varno
