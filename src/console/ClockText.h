#pragma once
#include <string>

#include "console/platform/Clock.h"

namespace varno {

// mm-dd-yyyy.
std::string dateTextOf(const ClockReading& reading);
// hh:mm:ss, the seconds rounded to the nearest; the hour is not wrapped, so the
// last half second before midnight reads 24:00:00.
std::string timeTextOf(const ClockReading& reading);

}  // namespace varno
