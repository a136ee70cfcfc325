#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

enum class PrinterFailureKind {
    DeviceTimeout,
    DeviceFault,
    OutOfPaper,
    DeviceUnavailable,
    DeviceIoError
};

// Why a printer could not print: the kind the user is shown, and the reason,
// one line said on standard error when the program ends.
struct PrinterProblem {
    PrinterFailureKind kind;
    std::string reason;
};

// Nothing when the call did its work; its problem otherwise.
using PrinterOutcome = std::optional<PrinterProblem>;

// The printer, one byte at a time, in reports: a report is opened by its
// first character and ended when it is complete. Each call says what stopped
// it, if anything; the console turns that into a PrinterFailure.
class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // A report begins; `jobName` tells it apart from the others (the
    // borrower's name, code page 437, possibly empty). A printer that cannot
    // take a report fails here, before the report's first character.
    virtual PrinterOutcome open(std::string_view jobName) = 0;
    virtual PrinterOutcome send(std::uint8_t byte) = 0;
    // The report is complete: it is handed on whole (a spooler prints it
    // now). The next character opens a new report.
    virtual PrinterOutcome endJob() = 0;
    // Drops the report after a failure or when it is left unfinished: what
    // was not handed on is not printed. The next character opens a new one.
    virtual void close() = 0;
};

}  // namespace varno
