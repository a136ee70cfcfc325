/*
 * Turns one clock reading into date and time texts and computes how long those texts stay valid.
 * The wait must follow the same half-second rounding as the time text, so the two change together.
 */
#include "console/ClockText.h"

#include <cstdio>

namespace varno {

std::chrono::milliseconds untilClockTextChange(const ClockReading& reading) {
    constexpr int halfSecond = 50;
    constexpr int wholeSecond = 100;
    constexpr int millisecondsPerHundredth = 10;
    const int hundredths = reading.hundredths % wholeSecond;
    // The last half second of the day reads 24:00:00; the next texts are
    // those of midnight, which come at the whole second with the new date.
    const bool lastHalfOfTheDay = reading.hour == 23 && reading.minute == 59 &&
                                  reading.second == 59 && hundredths >= halfSecond;
    // At 20 hundredths this gives 30, or 300 ms. At 70 it gives -20, and the added second makes
    // 80, or 800 ms. At exactly 50 the wait is a full second, never zero.
    int until = halfSecond - hundredths;
    if (lastHalfOfTheDay) {
        until = wholeSecond - hundredths;
    } else if (hundredths >= halfSecond) {
        until += wholeSecond;
    }
    return std::chrono::milliseconds(until * millisecondsPerHundredth);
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
    // Seconds carry before minutes so that one round-up can reach the hour: 09:59:59.50 becomes
    // 10:00:00.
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
