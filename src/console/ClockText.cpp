#include "console/ClockText.h"

#include <cstdio>

namespace varno {

std::chrono::milliseconds untilClockTextChange(int hundredths) {
    constexpr int hundredthsPerHalfSecond = 50;
    constexpr int millisecondsPerHundredth = 10;
    return std::chrono::milliseconds(
        (hundredthsPerHalfSecond - hundredths % hundredthsPerHalfSecond) *
        millisecondsPerHundredth);
}

std::string dateTextOf(const ClockReading& r) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", r.month % 100, r.day % 100, r.year % 10000);
    return text;
}

std::string timeTextOf(const ClockReading& r) {
    int hour = r.hour;
    int minute = r.minute;
    int second = r.second;
    if (r.hundredths >= 50) {
        ++second;
    }
    if (second == 60) {
        second = 0;
        ++minute;
    }
    if (minute == 60) {
        minute = 0;
        ++hour;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute, second);
    return text;
}

}  // namespace varno
