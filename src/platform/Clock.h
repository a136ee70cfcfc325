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

// The system clock. Time passes in the keyboard's waits and pauses, which
// also watch the keys typed meanwhile.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual ClockReading now() = 0;
    virtual SteadyTime steadyNow() = 0;
};

}  // namespace varno
