// The system clock: local time with hundredths.
#include "linux/system/SystemClock.h"

#include <gtest/gtest.h>
#include <time.h>

namespace varno {
namespace {

// One clock reading is taken between two calls of time() and checked field by field against the
// local breakdown of the first; when the two calls differ the test skips, because the reading
// could then belong to either second.
TEST(SystemClockTest, ReadsTheLocalTimeWithHundredths) {
    SystemClock clock;
    const time_t before = time(nullptr);
    const ClockReading reading = clock.now();
    const time_t after = time(nullptr);
    tm local{};
    localtime_r(&before, &local);
    if (before != after) {
        GTEST_SKIP() << "the second changed while reading";
    }
    EXPECT_EQ(reading.year, local.tm_year + 1900);
    EXPECT_EQ(reading.month, local.tm_mon + 1);
    EXPECT_EQ(reading.day, local.tm_mday);
    EXPECT_EQ(reading.hour, local.tm_hour);
    EXPECT_EQ(reading.minute, local.tm_min);
    EXPECT_EQ(reading.second, local.tm_sec);
    EXPECT_GE(reading.hundredths, 0);
    EXPECT_LE(reading.hundredths, 99);
}

}  // namespace
}  // namespace varno
