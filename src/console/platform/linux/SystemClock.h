#pragma once
// The system's local time, a steady clock for deadlines, and pauses that a
// signal asking the program to end cuts short.
#include "console/platform/Clock.h"
#include "console/platform/linux/ProgramSignals.h"

namespace varno {

class SystemClock : public Clock {
  public:
    explicit SystemClock(const ProgramSignals& signals) : signals_(signals) {}

    // Local date and time, the hundredths cut from the nanoseconds.
    ClockReading now() override;
    SteadyTime steadyNow() override;
    // Sleeps the whole length; keys typed meanwhile stay in the terminal's queue.
    void sleepFor(std::chrono::milliseconds length) override;

  private:
    const ProgramSignals& signals_;
};

}  // namespace varno
