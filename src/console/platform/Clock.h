#pragma once
#include <chrono>

namespace varno {

// Time on a steady clock, counted from an arbitrary start; used for deadlines.
using SteadyTime = std::chrono::milliseconds;

// A local date and time of day with hundredths of a second.
struct ClockReading {
    int year = 1997;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// The system clock and the means to let time pass.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual ClockReading now() = 0;
    virtual SteadyTime steadyNow() = 0;
    // Lets the given time pass with nothing shown or read.
    virtual void sleepFor(std::chrono::milliseconds length) = 0;
};

}  // namespace varno
