/*
 * Checks the texts a clock reading is turned into and the wait until the time text next changes.
 * The first three tests hand filled-in readings straight to the conversion functions and need no
 * console. The last two ask a console that runs on the virtual clock, so they also cover the way
 * from the clock to the text. One rule ties them together: the time is rounded to the nearest
 * second, so its text changes at hundredth 50 of a second, not at 0.
 */
#include "console/ClockText.h"

#include <gtest/gtest.h>

#include "support/ConsoleTest.h"

namespace varno {
namespace {

// The wait of a clock on screen ends at the next half second, when the time
// text changes, never later, and never at once (a reading on the half second
// waits a whole second); the last half second of the day waits for midnight.
TEST(ClockText, ChangesAtTheNextHalfSecondOrAtMidnight) {
    // The wait is counted in steps of 10 ms: 30.01 gives (50 - 1) * 10 = 490, and 30.51 gives (150
    // - 51) * 10 = 990.
    struct Case {
        int hour, minute, second, hundredths, milliseconds;
    };
    const Case cases[] = {
        {10, 5, 30, 0, 500},  {10, 5, 30, 1, 490},    {10, 5, 30, 49, 10},  {10, 5, 30, 50, 1000},
        {10, 5, 30, 51, 990}, {10, 5, 30, 99, 510},   {23, 59, 59, 49, 10}, {23, 59, 59, 50, 500},
        {23, 59, 59, 99, 10}, {23, 59, 58, 50, 1000}, {0, 0, 0, 0, 500},
    };
    for (const Case& c : cases) {
        ClockReading reading;
        reading.hour = c.hour;
        reading.minute = c.minute;
        reading.second = c.second;
        reading.hundredths = c.hundredths;
        EXPECT_EQ(untilClockTextChange(reading).count(), c.milliseconds)
            << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths;
    }
}

// Rounding up carries through minutes and hours, as 10:59:59.50 gives 11:00:00, but stops at the
// day: 23:59:59.50 reads 24:00:00, not 00:00:00.
TEST(ClockText, TimeRoundsToTheNearestSecond) {
    struct Case {
        int hour, minute, second, hundredths;
        const char* text;
    };
    const Case cases[] = {
        {10, 5, 30, 0, "10:05:30"},   {10, 5, 30, 49, "10:05:30"},  {10, 5, 30, 50, "10:05:31"},
        {10, 5, 59, 50, "10:06:00"},  {10, 59, 59, 50, "11:00:00"}, {9, 8, 7, 99, "09:08:08"},
        {0, 0, 0, 0, "00:00:00"},     {23, 59, 59, 49, "23:59:59"}, {23, 59, 59, 50, "24:00:00"},
        {23, 59, 59, 99, "24:00:00"},
    };
    for (const Case& c : cases) {
        ClockReading reading;
        reading.hour = c.hour;
        reading.minute = c.minute;
        reading.second = c.second;
        reading.hundredths = c.hundredths;
        EXPECT_EQ(timeTextOf(reading), c.text)
            << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths;
    }
}

// Month and day are padded to two digits and the year to four, so the year 987 reads 0987.
TEST(ClockText, DateIsMonthDayYear) {
    struct Case {
        int year, month, day;
        const char* text;
    };
    const Case cases[] = {
        {1997, 3, 14, "03-14-1997"},
        {2000, 12, 1, "12-01-2000"},
        {2024, 2, 29, "02-29-2024"},
        {987, 7, 4, "07-04-0987"},
    };
    for (const Case& c : cases) {
        ClockReading reading;
        reading.year = c.year;
        reading.month = c.month;
        reading.day = c.day;
        EXPECT_EQ(dateTextOf(reading), c.text);
    }
}

using ConsoleClock = testing::ConsoleTest;

TEST_F(ConsoleClock, TextsFollowTheSystemClock) {
    EXPECT_EQ(console.dateText(), "03-14-1997");
    EXPECT_EQ(console.timeText(), "10:05:30");
    // 499 ms still count as hundredth 49 and round down; the next millisecond reaches 50 and
    // rounds up.
    vp.clock.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(console.timeText(), "10:05:30");
    vp.clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(console.timeText(), "10:05:31");
}

// The date is not rounded with the time. Reading 00:00:00 here would pair the new day's time with
// the old day's date.
TEST_F(ConsoleClock, LastHalfSecondOfTheDayReads24ButKeepsTheDate) {
    vp.clock.set(1997, 12, 31, 23, 59, 59, 50);
    EXPECT_EQ(console.timeText(), "24:00:00");
    EXPECT_EQ(console.dateText(), "12-31-1997");
    vp.clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(console.timeText(), "00:00:00");
    EXPECT_EQ(console.dateText(), "01-01-1998");
}

}  // namespace
}  // namespace varno
