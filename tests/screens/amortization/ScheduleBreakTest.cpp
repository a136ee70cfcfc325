// Ctrl+C while a schedule runs: the year pause on the screen ends with the
// break under the year's totals and the schedule goes no further; other keys
// typed meanwhile wait for the end pause.
#include <gtest/gtest.h>

#include "platform/Failures.h"
#include "screens/amortization/ScheduleTestSupport.h"

namespace varno::testing {

using namespace std::chrono_literals;

namespace {

const std::string selectionStart = "        1) CONTINUE WITH CURRENT VALUES";

class ScheduleBreak : public ScheduleTest {
  protected:
    // From the menu: the standard loan, no payoff balance, no additional
    // payment, shown on the screen only, with this answer for the months.
    void typeStandardRun(const std::string& months) {
        keys.type("2");
        keys.type("01/01/1995\r100000\r0\r8.5\r30\r");
        keys.type("+0\r0\r2\r");
        keys.type(months + "\r");
    }
};

TEST_F(ScheduleBreak, CtrlCThreeSecondsIntoTheRunStopsItAtTheYearOnTheScreen) {
    typeStandardRun("");
    keys.wait(3000ms).type("\x03").wait(1000ms).type("q");

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), exitAfterBreak);
    // The break came at once, and the key after it ended the program.
    EXPECT_EQ(vp.clock.steadyNow(), 4000ms);
    EXPECT_TRUE(keys.exhausted());
    // The year stands whole, "*Break*" where the cursor stood below its totals.
    EXPECT_EQ(row(5), repeatedHeaderText);
    EXPECT_EQ(row(18).substr(0, 20), " 1999          12   ");
    EXPECT_EQ(row(21).substr(28, 18), "  Principal for ye");
    EXPECT_EQ(row(22), "*Break*");
    EXPECT_EQ(row(23), "Hit any key to return to system");
    // No row of the next year was worked out: December 1999 was the 60th.
    EXPECT_EQ(loan.schedule.paymentNumber, 60);
}

TEST_F(ScheduleBreak, KeysTypedDuringTheScheduleWaitForTheEndPause) {
    typeStandardRun("13");
    // Typed while the first year stands; the end pause takes it after month 13.
    keys.wait(300ms).type("x");

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    EXPECT_TRUE(keys.exhausted());
    EXPECT_EQ(row(24).substr(0, selectionStart.size()), selectionStart);
}

}  // namespace
}  // namespace varno::testing
