/*
 * Splits one wall-clock reading into local calendar fields, and takes deadlines from a separate
 * monotonic clock that a change of the system date does not move.
 */
#include "linux/system/SystemClock.h"

#include <time.h>

namespace varno {

namespace {

constexpr long nanosecondsPerHundredth = 10'000'000;
constexpr int firstYear = 1900;

}  // namespace

ClockReading SystemClock::now() {
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    tm local{};
    localtime_r(&time.tv_sec, &local);
    ClockReading reading;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    reading.year = local.tm_year + firstYear;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    // The division truncates: 999,999,999 ns gives 99, never 100.
    reading.hundredths = static_cast<int>(time.tv_nsec / nanosecondsPerHundredth);
    return reading;
}

SteadyTime steadyClockNow() {
    // Counted from the clock's arbitrary epoch, so only differences between readings mean
    // anything.
    return std::chrono::duration_cast<SteadyTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

SteadyTime SystemClock::steadyNow() {
    return steadyClockNow();
}

}  // namespace varno
