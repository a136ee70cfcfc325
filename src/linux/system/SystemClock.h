#pragma once
// The system's local time and a steady clock for deadlines. The program's
// pauses sleep in the keyboard, which watches the keys and the signals
// meanwhile.
#include "platform/Clock.h"

namespace varno {

// The steady clock's reading, for every wait of the program to compare with.
SteadyTime steadyClockNow();

class SystemClock : public Clock {
  public:
    // Local date and time, the hundredths cut from the nanoseconds.
    ClockReading now() override;
    SteadyTime steadyNow() override;
};

}  // namespace varno
