#pragma once
// What cuts a printer's wait short besides its own time limit: a Ctrl+C
// typed, or a signal that asks the program to end. The printer's waits ask
// this between their slices, so that the spooler's library calls, which wait
// inside the library, give up soon after either came.
#include <functional>

#include "linux/system/ProgramSignals.h"

namespace varno {

enum class WaitCut { None, Break, Ending };

class PrinterInterrupts {
  public:
    // Tells whether a Ctrl+C has been typed; the keyboard hands it down.
    using BreakCheck = std::function<bool()>;

    explicit PrinterInterrupts(const ProgramSignals& signals) : signals_(signals) {}

    void watchBreak(BreakCheck breakCheck) { breakCheck_ = std::move(breakCheck); }
    // At the end of the program, which may be ending by a signal already:
    // from now on only a signal that comes later cuts a wait short, and the
    // keyboard is not read any more.
    void fromNow();

    // What has come to cut the wait short, if anything.
    WaitCut pending() const;
    // Raises what the cut means: BreakTyped, or ProgramExit with 128 + the signal.
    [[noreturn]] void raise(WaitCut cut) const;

  private:
    const ProgramSignals& signals_;
    BreakCheck breakCheck_;
    int countBefore_ = 0;
};

}  // namespace varno
