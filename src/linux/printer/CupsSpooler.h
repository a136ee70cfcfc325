#pragma once
// The system's print spooler, reached through CUPS's own library in the
// spooler module (printing/SpoolerEntry.h), loaded at the first report that
// goes to it: at a report's start the destination is looked up as lp looks
// it up (LPDEST, PRINTER, lpoptions' default, the scheduler's default) and
// must exist and accept jobs; at its end the whole report goes to it as one
// Print-Job request, sent in pieces. The scheduler makes the job only once
// the whole request has come, so a report cut off in any way (a crash or
// SIGKILL included) leaves no job, empty or partial, in the queue. Every call
// is bounded, and a Ctrl+C or an ending signal cuts it short.
#include <chrono>
#include <functional>
#include <string>

#include "linux/printer/PrinterInterrupts.h"
#include "linux/printer/PrinterTimeouts.h"
#include "printing/ReportDestination.h"
#include "printing/SpoolerEntry.h"

namespace varno {

struct SpoolerEntries;

// Where the program's spooler module is: beside the running program, at the
// same place relative to it in the build tree and once installed.
std::string spoolerModuleBesideProgram();

struct SpoolerWaits {
    // For the check at a report's start.
    std::chrono::milliseconds check = spoolerCheckWait;
    // For the hand-over at its end, the scheduler's answer included.
    std::chrono::milliseconds handOver = spoolerHandOverWait;
    // At the end of the program, for a report complete then.
    std::chrono::milliseconds quit = spoolerQuitWait;
    // How long the library waits at a time before the program looks at the
    // clock, the keyboard and the signals.
    std::chrono::milliseconds slice = spoolerWaitSlice;
};

class CupsSpooler : public ReportDestination {
  public:
    // Sets the line a crash says (nullptr takes it away).
    using CrashNotice = std::function<void(const char* line)>;

    // `module` is the spooler module, loaded at the first report's start.
    CupsSpooler(PrinterInterrupts& interrupts, std::string module, SpoolerWaits waits = {},
                CrashNotice notice = {})
        : interrupts_(interrupts),
          module_(std::move(module)),
          waits_(waits),
          notice_(std::move(notice)) {}

    // DeviceUnavailable when no scheduler answers, no destination is found
    // or it does not accept jobs; DeviceTimeout when the scheduler does not
    // answer in time. A stopped queue takes the report: a note says so.
    PrinterOutcome prepare(PrintingNotes& notes) override;
    // DeviceIoError when the scheduler refuses the job, DeviceTimeout when
    // it does not take it in time: then no job was made, or, when the whole
    // report went out and no answer came, the reason says it may be queued.
    // A Ctrl+C (BreakTyped) or an ending signal (ProgramExit) cuts it short,
    // with a note of what became of the report.
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) override;
    // Nothing reached the spooler before the report's end.
    void drop() override {}

    // From now on the waits are the end of the program's.
    void programEnds() { ending_ = true; }

  private:
    // Loads the module, calls it through `call` with the program's side of
    // it, bounded by `wait`, and raises what cut the call short.
    template <typename Call>
    PrinterOutcome callModule(PrintingNotes& notes, std::chrono::milliseconds wait,
                              const Call& call);

    PrinterInterrupts& interrupts_;
    std::string module_;
    SpoolerWaits waits_;
    CrashNotice notice_;
    bool ending_ = false;
    std::string destination_;
};

}  // namespace varno
