#pragma once
// The system's print spooler, which gets a report whole or not at all: the
// job's text is gathered in the program's memory while it prints, and only
// when the report ends is `lp` started, with the whole job in a file of its
// own as its standard input. Until then there is no `lp` and no job in the
// spooler, so a report cut off in any way, a crash or SIGKILL included,
// never reaches it. The program waits a few seconds at most for `lp` to take
// the job; an `lp` that refuses it or does not end in time is a printer
// failure, at the report's end.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "linux/printer/PrinterTimeouts.h"
#include "linux/printer/SpoolerProcess.h"
#include "linux/system/EventLoop.h"
#include "platform/PrinterPort.h"
#include "printing/JobCollector.h"

namespace varno {

// How long the spooler's waits last.
struct SpoolerWaits {
    // For lp to take a job handed over and end.
    std::chrono::milliseconds handOver = spoolerHandOverWait;
    // At the end of the program, for the lp of a report complete then, its
    // ending included.
    std::chrono::milliseconds quit = spoolerQuitWait;
    // For lp to end after SIGTERM.
    std::chrono::milliseconds endGrace = spoolerEndGrace;
};

class SpoolerPrinter : public PrinterPort {
  public:
    // `searchPath` is where `lp` is looked for, as in PATH.
    // Its waits are those of `loop`.
    SpoolerPrinter(std::string searchPath, EventLoop& loop, SpoolerWaits waits = {})
        : searchPath_(std::move(searchPath)),
          loop_(loop),
          signals_(loop.signals()),
          waits_(waits) {}
    ~SpoolerPrinter() override;
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // Begins a job titled with the name and the time: DeviceUnavailable when
    // there is no `lp` on the search path to hand it to later.
    std::optional<PrinterFailureKind> open(std::string_view jobName) override;
    // Keeps the character; nothing goes to the spooler yet.
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    // Starts `lp` with the whole job and waits for it to end: DeviceUnavailable
    // when it cannot be started, DeviceIoError when it refuses the job,
    // DeviceTimeout when it has not ended in time (it is ended then). A
    // signal that asks the program to end cuts the wait short (ProgramExit);
    // the end of the program then gives lp what is left of its quit wait.
    std::optional<PrinterFailureKind> endJob() override;
    // Drops the job after a failure: nothing of it is printed.
    void close() override;

    // At the end of the program: the job under way is handed over, waiting
    // for lp the quit wait at most, or, `unfinished` (its report was cut
    // off), dropped. A signal that comes meanwhile cuts the wait short. What
    // went wrong in the session, one line each.
    std::vector<std::string> finish(bool unfinished);

    // Whether the last opening found no `lp` on the search path.
    bool missing() const { return missing_; }

  private:
    // The first `lp` on the search path that is an executable file, or empty.
    std::string findSpooler() const;
    // Gives the whole job to a new lp and waits for it, `wait` at most
    // (`saidWait` as the user is told it).
    std::optional<PrinterFailureKind> handOver(const std::string& text,
                                               std::chrono::milliseconds wait,
                                               std::chrono::milliseconds saidWait,
                                               const LoopWait& signals);
    // Waits for lp to end, reading what it says; false when the time ran out.
    bool awaitEnd(SpoolerProcess& process, std::chrono::steady_clock::time_point deadline,
                  const LoopWait& signals);
    // Ends an lp still at work when the program stops waiting for it
    // (`cause` said at the end).
    void endUnfinished(SpoolerProcess& process, const std::string& cause);
    // Forgets the job under way; `why` is said at the end.
    void drop(const std::string& why);

    std::string searchPath_;
    EventLoop& loop_;
    const ProgramSignals& signals_;
    SpoolerWaits waits_;
    // The job under way: its text, its title and the lp found for it.
    bool collecting_ = false;
    JobCollector text_;
    std::string title_;
    std::string program_;
    std::vector<std::string> problems_;
    bool missing_ = false;
};

}  // namespace varno
