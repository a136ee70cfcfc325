#pragma once
// The system's print spooler: one `lp` for each job, started at the job's
// first printed character with the report on its standard input in UTF-8,
// a line at a time; the job prints when it is ended, while the program goes
// on. A job that cannot be finished is cancelled: its `lp` is ended before
// it sees the end of its input, so that nothing is queued.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "linux/printer/PrinterTimeouts.h"
#include "linux/printer/SpoolerProcess.h"
#include "linux/system/ProgramSignals.h"
#include "linux/system/SignalWait.h"
#include "platform/PrinterPort.h"
#include "printing/JobText.h"

namespace varno {

// How long the spooler's waits last.
struct SpoolerWaits {
    // For one line to go into lp's pipe.
    std::chrono::milliseconds write = printerWriteWait;
    // At the end of the program, for every job's lp, the ending of those
    // that do not finish included.
    std::chrono::milliseconds quit = spoolerQuitWait;
    // For lp to end after SIGTERM.
    std::chrono::milliseconds endGrace = spoolerEndGrace;
};

class SpoolerPrinter : public PrinterPort {
  public:
    // `searchPath` is where `lp` is looked for, as in PATH.
    SpoolerPrinter(std::string searchPath, const ProgramSignals& signals, SpoolerWaits waits = {})
        : searchPath_(std::move(searchPath)), signals_(signals), waits_(waits) {}
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // Starts `lp` for a job titled with the name and the time: DeviceUnavailable
    // when there is no `lp` to start.
    std::optional<PrinterFailureKind> open(std::string_view jobName) override;
    // DeviceIoError when `lp` has gone; DeviceTimeout when it stops reading
    // (it is ended then). Both show at the end of a line.
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    // Hands the job to `lp` by the end of its input and goes on at once.
    std::optional<PrinterFailureKind> endJob() override;
    // Cancels the job after a failure.
    void close() override;

    // At the end of the program: ends the job under way (`unfinished`: its
    // report was cut off, so it is cancelled), then waits for every job's
    // `lp`, ending those that do not finish in time. A signal that asks the
    // program to end cuts the wait short. What went wrong, one line each.
    std::vector<std::string> finish(bool unfinished);

    // Whether the last opening found no `lp` on the search path.
    bool missing() const { return missing_; }

    // A Ctrl+C found by the check while a write waits for `lp` cuts the
    // wait short (BreakTyped); the program's end then cancels the job.
    void watchBreak(BreakCheck breakCheck) { breakCheck_ = std::move(breakCheck); }

  private:
    std::string findSpooler() const;
    // Writes the bytes to the job's `lp`; on a failure, the job is cancelled.
    std::optional<PrinterFailureKind> write(const std::string& bytes);
    // Ends the job's `lp` before it sees the end of its input; `why` is said at the end.
    void cancel(const std::string& why);
    // Notes how the handed-on jobs whose `lp` has ended went, and forgets them.
    void collectEnded();

    std::string searchPath_;
    const ProgramSignals& signals_;
    SpoolerWaits waits_;
    BreakCheck breakCheck_;
    std::optional<SpoolerProcess> job_;
    JobText text_;
    // Jobs handed on whose lp has not been seen to end.
    std::vector<SpoolerProcess> handedOn_;
    std::vector<std::string> problems_;
    bool missing_ = false;
};

}  // namespace varno
