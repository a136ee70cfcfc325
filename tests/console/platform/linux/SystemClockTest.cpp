// The system clock: local time with hundredths, and pauses that a signal
// asking the program to end cuts short.
#include "console/platform/linux/SystemClock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <thread>

#include "console/Failures.h"

namespace varno {
namespace {

using namespace std::chrono_literals;

TEST(SystemClockTest, ReadsTheLocalTimeWithHundredths) {
    ProgramSignals signals;
    SystemClock clock(signals);
    // The reading is taken between two calls of time(). If both give the same second, the reading
    // belongs to it too; otherwise it could belong to either, and the test is skipped.
    const time_t before = time(nullptr);
    const ClockReading reading = clock.now();
    const time_t after = time(nullptr);
    tm local{};
    localtime_r(&before, &local);
    if (before != after) {
        GTEST_SKIP() << "the second changed while reading";
    }
    // tm_year counts from 1900 and tm_mon from 0, so January 1995 is 95 and 0.
    EXPECT_EQ(reading.year, local.tm_year + 1900);
    EXPECT_EQ(reading.month, local.tm_mon + 1);
    EXPECT_EQ(reading.day, local.tm_mday);
    EXPECT_EQ(reading.hour, local.tm_hour);
    EXPECT_EQ(reading.minute, local.tm_min);
    EXPECT_EQ(reading.second, local.tm_sec);
    EXPECT_GE(reading.hundredths, 0);
    EXPECT_LE(reading.hundredths, 99);
}

TEST(SystemClockTest, PauseLastsItsLength) {
    ProgramSignals signals;
    SystemClock clock(signals);
    const SteadyTime start = clock.steadyNow();
    clock.sleepFor(120ms);
    const SteadyTime slept = clock.steadyNow() - start;
    EXPECT_GE(slept, 120ms);
    // The upper bound is loose to allow for a busy machine.
    EXPECT_LT(slept, 1000ms);
}

TEST(SystemClockTest, TerminationSignalEndsAPauseWithItsExitStatus) {
    ProgramSignals signals;
    SystemClock clock(signals);
    std::thread sender([] {
        std::this_thread::sleep_for(50ms);
        kill(getpid(), SIGTERM);
    });
    const SteadyTime start = clock.steadyNow();
    // Stays 0 if the pause runs out without a ProgramExit, which then fails the status check.
    int status = 0;
    try {
        clock.sleepFor(5000ms);
    } catch (const ProgramExit& exit) {
        status = exit.status();
    }
    // Joined before the checks, because destroying a thread that is still joinable ends the whole
    // process.
    sender.join();
    // SIGTERM is 15, so the status is 143.
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LT(clock.steadyNow() - start, 2000ms);
    EXPECT_EQ(signals.terminationSignal(), SIGTERM);
}

}  // namespace
}  // namespace varno
