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

// The time from a reading with these hundredths to the next whole or half
// second: the clock text rounds to the nearest second, so the time text can
// change only at a half second and the date only at a whole one.
std::chrono::milliseconds untilClockTextChange(int hundredths);

}  // namespace varno
