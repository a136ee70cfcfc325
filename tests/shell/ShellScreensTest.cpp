/*
 * Checks the main menu and the short start and quit steps around it, both by direct calls and
 * through the screen loop. A test first scripts the virtual clock and the keys, then runs the
 * screens, and only afterwards compares the text, colours, tones, lock-key writes and session
 * fields left behind. The script has to be complete before the run, because the run returns only
 * when the program ends or a wait finds no key left. Tests that need the screen at an earlier
 * moment use the recorded fixture, which keeps each frame with its time and the screen at each
 * tone.
 */
#include "shell/ShellScreens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "support/ScreenTest.h"

namespace varno::testing {

namespace {

using std::chrono::milliseconds;

std::string blanks(int n) {
    return std::string(n, ' ');
}

// Row 23 of the menu: the time at column 4 and the date at column 68.
std::string clockRow(const std::string& time, const std::string& date) {
    // The time fills columns 4 to 11, so 68 - 12 = 56 blanks cover columns 12 to 67 and the date
    // starts at 68. The sum holds only for a time of eight characters.
    return placed(4, time) + blanks(68 - 12) + date;
}

// The menu as it stands while it waits, rows 1 to 25, trailing blanks dropped.
std::vector<std::string> menuRows(const std::string& time, const std::string& date) {
    // Indexes are written as the screen row minus one, so that the numbers can be read against the
    // screen. Rows not set here stay empty strings and so are expected to be blank.
    std::vector<std::string> rows(25);
    rows[2 - 1] = placed(27, "VARNO 6.3");
    rows[3 - 1] = placed(31, "Loan Planning Program");
    rows[4 - 1] = placed(35, "MARCH 14 1997");
    rows[10 - 1] = placed(20, std::string(45, '*'));
    rows[11 - 1] = placed(24, "1) TO DO EARLY PAYOFF COMPARISON");
    rows[12 - 1] = placed(24, "2) FOR AMORTIZATION");
    rows[13 - 1] = placed(24, "3) TO QUIT");
    rows[14 - 1] = placed(20, std::string(45, '*'));
    rows[22 - 1] = placed(4, std::string(74, '_'));
    rows[23 - 1] = clockRow(time, date);
    return rows;
}

// 2 clock ticks of 1/18.2 second.
constexpr milliseconds twoTicks{110};

}  // namespace

using ShellScreens = ScreenTest;
using ShellScreensRecorded = RecordedScreenTest;

TEST_F(ShellScreens, ColdStartDrawsTheMenuInGreenWithTheLocksOn) {
    // No key is scripted, so the run stops at the menu's first wait and returns no exit status.
    // That leaves the finished menu on the screen to be examined.
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);

    const auto expected = menuRows("10:05:30", "03-14-1997");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
    }
    // The credit line fills exactly columns 31 to 51.
    EXPECT_NE(at(3, 31, 1), " ");
    EXPECT_NE(at(3, 51, 1), " ");
    EXPECT_EQ(console.screen().cursorRow(), 13);
    EXPECT_EQ(console.screen().cursorColumn(), 38);
    // Green on black, for the text and for the cleared cells alike.
    for (const auto& [r, column] : {std::pair{2, 27}, {23, 4}, {1, 1}, {25, 80}}) {
        EXPECT_EQ(console.screen().cell(r, column).foreground, 2) << r << "," << column;
        EXPECT_EQ(console.screen().cell(r, column).background, 0) << r << "," << column;
    }
    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x60});
    ASSERT_EQ(vp.speaker.tones.size(), 1u);
    EXPECT_EQ(vp.speaker.tones[0].frequencyHz, 1700);
    // Two ticks are 2 / 18.2 s = 109.9 ms, which the constant holds as 110.
    EXPECT_EQ(vp.speaker.tones[0].length, twoTicks);
    EXPECT_EQ(bells(), 0);
}

TEST_F(ShellScreensRecorded, MenuToneSoundsBetweenTheStarLinesAndTheChoices) {
    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    ASSERT_EQ(vp.speaker.tones.size(), 1u);
    const auto& atTone = vp.speaker.tones[0].screen;
    auto expected = menuRows("", "");
    // At the tone the title lines and both star lines are already drawn, while the three choices,
    // the underline and the clock are still to come. The clock row must be emptied by hand,
    // because clockRow pads with blanks even when given empty texts.
    expected[11 - 1] = expected[12 - 1] = expected[13 - 1] = "";
    expected[22 - 1] = expected[23 - 1] = "";
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(atTone[r - 1], expected[r - 1]) << "row " << r;
    }
}

TEST_F(ShellScreensRecorded, MenuClockFollowsTheSystemClockThroughMidnight) {
    vp.clock.set(1997, 12, 31, 23, 59, 58, 0);
    // The key arrives at 3000 ms, after the change at 2500 and before the one due at 3500, which
    // fixes the number of frames.
    keys.wait(milliseconds(3000)).type("3");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), 0);

    // The menu sleeps until the clock text changes, at the half second, and
    // at midnight at the whole second with the date; it shows the clock as
    // it stood when it went to sleep; the last frame is the cleared screen.
    struct Shown {
        long long at;
        std::string clock;
    };
    // The shown time is rounded to the nearest second while the date is not. At 1500 ms the clock
    // stands at 23:59:59.50, which rounds up to 24:00:00 with the old date still beside it. At
    // 2000 ms the day turns, so the text becomes 00:00:00 with the new date, and the half second
    // at 2500 gives 00:00:01.
    const std::vector<Shown> expected = {
        {0, clockRow("23:59:58", "12-31-1997")},    {500, clockRow("23:59:59", "12-31-1997")},
        {1500, clockRow("24:00:00", "12-31-1997")}, {2000, clockRow("00:00:00", "01-01-1998")},
        {2500, clockRow("00:00:01", "01-01-1998")},
    };
    ASSERT_EQ(vp.terminal.frames().size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(vp.terminal.frames()[i].at.count(), expected[i].at) << "frame " << i;
        EXPECT_EQ(imageRow(vp.terminal.frames()[i].image, 23), expected[i].clock) << "frame " << i;
        EXPECT_EQ(vp.terminal.frames()[i].image.cursorRow, 13) << "frame " << i;
        EXPECT_EQ(vp.terminal.frames()[i].image.cursorColumn, 38) << "frame " << i;
    }
    // One wait for each of the five menu frames: the menu does not wake in between to find nothing
    // changed.
    EXPECT_EQ(keys.waits(), 5);
}

TEST_F(ShellScreensRecorded, MenuWakesOnceASecondAtTheHalfSecondFromAnyHundredth) {
    // 37 hundredths: the first change is 130 ms away, then every 1000 ms.
    vp.clock.set(1997, 3, 14, 10, 5, 30, 37);
    // The change after 2130 ms would come at 3130, so a key at 2200 leaves four menu frames and
    // the cleared screen.
    keys.wait(milliseconds(2200)).type("3");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), 0);

    const std::vector<std::pair<long long, std::string>> expected = {
        {0, "10:05:30"}, {130, "10:05:31"}, {1130, "10:05:32"}, {2130, "10:05:33"}};
    ASSERT_EQ(vp.terminal.frames().size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(vp.terminal.frames()[i].at.count(), expected[i].first) << "frame " << i;
        EXPECT_EQ(imageRow(vp.terminal.frames()[i].image, 23),
                  clockRow(expected[i].second, "03-14-1997"))
            << "frame " << i;
    }
}

// The whole second changes no text: the menu sleeps through it to the next
// half second.
TEST_F(ShellScreensRecorded, MenuFromTheSecondHalfOfASecondSleepsToTheNextHalfSecond) {
    vp.clock.set(1997, 3, 14, 10, 5, 30, 75);
    keys.wait(milliseconds(900)).type("3");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), 0);

    // 30.75 seconds already shows as 31. The whole second passes at 250 ms without a frame, and
    // 31.50 is reached at 750 ms, where 32 appears. The third frame is the cleared screen after
    // the key.
    ASSERT_EQ(vp.terminal.frames().size(), 3u);
    EXPECT_EQ(vp.terminal.frames()[0].at.count(), 0);
    EXPECT_EQ(imageRow(vp.terminal.frames()[0].image, 23), clockRow("10:05:31", "03-14-1997"));
    EXPECT_EQ(vp.terminal.frames()[1].at.count(), 750);
    EXPECT_EQ(imageRow(vp.terminal.frames()[1].image, 23), clockRow("10:05:32", "03-14-1997"));
}

// Each way out of the menu, on the whole key text.
struct MenuExit {
    const char* name;
    std::string key;
    EntryPoint next;
    // Whether the menu itself has cleared the screen by the time it returns. It has not for "2",
    // where runStart does the clearing.
    bool screenCleared;
};

// The case in a failure message and in the test's name.
void PrintTo(const MenuExit& c, std::ostream* out) {
    *out << c.name;
}

class MenuDispatch : public ScreenTest, public ::testing::WithParamInterface<MenuExit> {};

TEST_P(MenuDispatch, GoesWhereTheKeySays) {
    const MenuExit& c = GetParam();
    // A value no key produces, so that a later check can tell a stored key from one left alone.
    session.menuKey = "stale";
    keys.key(c.key);

    EXPECT_EQ(mainMenu(console, session.menuKey), c.next);

    if (c.screenCleared) {
        for (int r = 1; r <= 25; ++r) {
            EXPECT_EQ(row(r), "") << "row " << r;
        }
    } else {
        EXPECT_EQ(row(2), placed(27, "VARNO 6.3"));
    }
    // Only the way to the comparison hands the key on, since that screen goes by it; the other
    // exits must leave the old text in place.
    if (c.next == EntryPoint::ComparisonScreen) {
        EXPECT_EQ(session.menuKey, c.key);
    } else {
        EXPECT_EQ(session.menuKey, "stale");
    }
    // The menu itself never touches the lock keys.
    EXPECT_TRUE(vp.locks.written.empty());
    EXPECT_TRUE(keys.exhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuDispatch,
    ::testing::Values(MenuExit{"One", "1", EntryPoint::ComparisonScreen, true},
                      MenuExit{"Two", "2", EntryPoint::RunStart, false},
                      MenuExit{"Three", "3", EntryPoint::ProgramEnd, true},
                      MenuExit{"F1", extendedKey(scan::F1), EntryPoint::ComparisonScreen, true},
                      // Alt+M and Alt+comma: the character 0, then the scan
                      // codes 50 and 51, which are the characters "2" and "3".
                      MenuExit{"AltM", extendedKey(50), EntryPoint::ComparisonScreen, true},
                      MenuExit{"AltComma", extendedKey(51), EntryPoint::ComparisonScreen, true},
                      MenuExit{"Enter", "\r", EntryPoint::ComparisonScreen, true},
                      MenuExit{"Letter", "q", EntryPoint::ComparisonScreen, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellScreens, ThreeAtTheMenuEndsTheProgramWithTheLocksLeftOn) {
    keys.type("3");

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), 0);

    // A single write, the one from the cold start: leaving by "3" does not go through QuitProgram,
    // which would add a 0x00.
    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x60});
    EXPECT_EQ(screenText(), std::string(25, '\n'));
}

TEST_F(ShellScreens, ColdStartSetsTheLocksEveryTimeAndClearsNothing) {
    // Start from other colours, so that the green on black found below must come from coldStart.
    console.setColours(7, 1);
    session.loan.reportDate = "03-14-1997";
    session.loan.principal = 100000;

    EXPECT_EQ(coldStart(console), EntryPoint::MenuStart);
    EXPECT_EQ(coldStart(console), EntryPoint::MenuStart);

    EXPECT_EQ(vp.locks.written, (std::vector<std::uint8_t>{0x60, 0x60}));
    EXPECT_EQ(console.screen().foreground(), 2);
    EXPECT_EQ(console.screen().background(), 0);
    EXPECT_EQ(session.loan.reportDate, "03-14-1997");
    EXPECT_EQ(session.loan.principal, 100000);
}

TEST_F(ShellScreens, MenuStartEmptiesOnlyTheReportDate) {
    console.setColours(7, 1);
    session.loan.reportDate = "03-14-1997";
    session.loan.principal = 100000;
    session.loan.carryBalance = 1234.5;
    session.comparison.amountText = "100000";
    // The expected worksheet is a copy taken after the fields are filled, with just the date
    // emptied. Comparing it whole catches a change to any field that the worksheet's equality
    // covers.
    LoanWorksheet expectedLoan = session.loan;
    expectedLoan.reportDate.clear();

    EXPECT_EQ(menuStart(session.loan), EntryPoint::MainMenu);

    EXPECT_EQ(session.loan, expectedLoan);
    EXPECT_EQ(session.comparison.amountText, "100000");
    // The user's lock state and the colours stay as they are.
    EXPECT_TRUE(vp.locks.written.empty());
    EXPECT_EQ(console.screen().foreground(), 7);
    EXPECT_EQ(console.screen().background(), 1);
}

TEST_F(ShellScreens, RunStartZeroesTheNineRunFieldsAndKeepsTheRest) {
    LoanWorksheet& loan = session.loan;
    // The nine fields to be zeroed get nonzero values first, as a field that was already zero
    // would pass even if runStart missed it.
    loan.extraPayment = 50;
    loan.printChoice = 1;
    loan.carryBalance = 1234.5;
    loan.termMonths = 360;
    loan.schedule.monthsToShow = 12;
    loan.schedule.balance = 99000;
    loan.schedule.monthOfYear = 7;
    loan.schedule.pageLines = 20;
    loan.schedule.stopFlag = 1;
    loan.principal = 100000;
    loan.annualRatePercent = 8.5;
    // The payment number sits in the schedule beside fields that are zeroed, yet it must survive,
    // so runStart cannot simply reset the whole schedule.
    loan.schedule.paymentNumber = 42;
    loan.reportDate = "03-14-1997";
    loan.firstPaymentDate = "01-01-1995";
    LoanWorksheet expected = loan;
    expected.extraPayment = expected.printChoice = expected.carryBalance = 0;
    expected.termMonths = expected.schedule.monthsToShow = expected.schedule.balance = 0;
    expected.schedule.monthOfYear = expected.schedule.pageLines = expected.schedule.stopFlag = 0;
    // Text left on the screen makes the check for 25 empty rows prove that runStart cleared it.
    console.printText("OLD SCREEN", Separator::Newline);

    EXPECT_EQ(runStart(console, loan), EntryPoint::TermsStart);

    EXPECT_EQ(loan, expected);
    EXPECT_EQ(screenText(), std::string(25, '\n'));
    ASSERT_EQ(vp.speaker.tones.size(), 1u);
    EXPECT_EQ(vp.speaker.tones[0].frequencyHz, 1700);
    EXPECT_EQ(vp.speaker.tones[0].length, twoTicks);
    EXPECT_TRUE(vp.locks.written.empty());
}

TEST_F(ShellScreens, QuitProgramClearsTheScreenAndTurnsEveryLockOff) {
    console.printText("OLD SCREEN", Separator::Newline);

    EXPECT_EQ(runFrom(EntryPoint::QuitProgram), 0);

    // Quitting writes 0x00 once, with no cold start before it in this run, and sounds no tone.
    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(screenText(), std::string(25, '\n'));
    EXPECT_TRUE(vp.speaker.tones.empty());
}

}  // namespace varno::testing
