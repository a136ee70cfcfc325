#pragma once
#include <chrono>
#include <string>

#include "platform/Clock.h"

namespace varno {

// mm-dd-yyyy.
std::string dateTextOf(const ClockReading& reading);
// hh:mm:ss, the seconds rounded to the nearest; the hour is not wrapped, so the
// last half second before midnight reads 24:00:00.
std::string timeTextOf(const ClockReading& reading);

// The time from a reading to the next change of the time or date text: the
// time text rounds to the nearest second, so it changes once a second, at
// the half second; the date changes at midnight, a whole second.
std::chrono::milliseconds untilClockTextChange(const ClockReading& reading);

}  // namespace varno
