#pragma once
// What cuts a printer's wait short besides its own time limit: a Ctrl+C
// typed, or a signal that asks the program to end. The spooler's library
// waits inside itself; between its slices it asks this, which takes a look
// at the program's loop without sleeping (the keys typed meanwhile are read,
// the signals seen), so that either ends the wait soon after it came.
#include <optional>

#include "linux/system/EventLoop.h"

namespace varno {

enum class WaitCut { None, Break, Ending };

class PrinterInterrupts {
  public:
    explicit PrinterInterrupts(EventLoop& loop) : loop_(loop) {}

    // At the end of the program, which may be ending by a signal already:
    // from now on only a signal that comes later cuts a wait short, and the
    // keys are not read any more.
    void fromNow() { ending_.emplace(loop_.endingWait()); }

    // What has come to cut the wait short, if anything.
    WaitCut pending();
    // Raises what the cut means: BreakTyped, or ProgramExit with 128 + the signal.
    [[noreturn]] void raise(WaitCut cut) const;

  private:
    EventLoop& loop_;
    std::optional<LoopWait> ending_;
    int endingStatus_ = 0;
};

}  // namespace varno
