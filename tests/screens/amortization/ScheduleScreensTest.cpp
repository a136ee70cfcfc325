// The schedule on the screen: the months prompt, the rows of each calendar
// year, the year totals with the pause and the cleared screen, the end pause
// and the end-of-schedule selection.
#include <gtest/gtest.h>

#include <string>

#include "loan/LoanArithmetic.h"
#include "platform/KeyCodes.h"
#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/ScheduleTestSupport.h"

namespace varno::testing {

using namespace std::chrono_literals;

namespace {

const std::string dashes(80, '-');
const std::string selectionExplanation =
    "SELECTION: (1 will continue using ending bal.  2 will allow new input  3 quits)";
const std::string selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ";
const std::string pausePrompt = std::string(14, ' ') + "PRESS ANY KEY TO CONTINUE >>";

struct ShownRow {
    int screenRow;
    int year, month, number;
    const char* balance;
    const char* interest;
    const char* principal;
};

void expectRows(const ScreenImage& screen, const std::vector<ShownRow>& rows) {
    for (const auto& r : rows) {
        EXPECT_EQ(imageRow(screen, r.screenRow),
                  scheduleLine(r.year, r.month, r.number, r.balance, r.interest, r.principal))
            << "screen row " << r.screenRow;
    }
}

void expectEmptyRows(const ScreenImage& screen, int from, int to) {
    for (int r = from; r <= to; ++r) {
        EXPECT_EQ(imageRow(screen, r), "") << "screen row " << r;
    }
}

}  // namespace

using ScheduleRun = ScheduleTest;

// Principal 100000 at 8.5 % for 30 years from January 1995, every month.
TEST_F(ScheduleRun, ThirtyYearsOneCalendarYearPerScreen) {
    standardLoan();
    keys.type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);

    // Every year leaves a balance, so each is paused on and cleared.
    const auto years = yearScreens();
    ASSERT_EQ(years.size(), 30u);
    for (const auto& pause : pauses) {
        EXPECT_EQ(pause.length, 700ms);
    }

    const ScreenImage& first = years[0];
    expectEmptyRows(first, 1, 4);
    EXPECT_EQ(imageRow(first, 5), firstHeaderText);
    EXPECT_EQ(imageRow(first, 6), "");
    // The layout of a row, character for character.
    EXPECT_EQ(imageRow(first, 7),
              " 1995          1             1               99939.42     708.33      60.58");
    expectRows(first, {{8, 1995, 2, 2, "99878.41", "707.90", "61.01"},
                       {12, 1995, 6, 6, "99630.04", "706.16", "62.75"},
                       {18, 1995, 12, 12, "99244.07", "703.44", "65.47"}});
    EXPECT_EQ(imageRow(first, 19), "");
    EXPECT_EQ(imageRow(first, 20), interestTotal("8471.00"));
    EXPECT_EQ(imageRow(first, 21), principalTotal("755.92"));
    expectEmptyRows(first, 22, 25);

    // From the second year on the header is the repeated one, and the
    // principal total covers that year alone.
    const ScreenImage& second = years[1];
    expectEmptyRows(second, 1, 4);
    EXPECT_EQ(imageRow(second, 5), repeatedHeaderText);
    expectRows(second, {{7, 1996, 1, 13, "99178.14", "702.98", "65.93"}});
    EXPECT_EQ(imageRow(second, 20), interestTotal("8404.18"));
    EXPECT_EQ(imageRow(second, 21), principalTotal("822.74"));

    // The last payment shows as principal the whole balance left before it,
    // and the 5.91 the cent-rounded payment leaves unpaid.
    const ScreenImage& last = years[29];
    expectRows(last, {{7, 2024, 1, 349, "8114.78", "62.48", "706.43"},
                      {17, 2024, 11, 359, "769.37", "10.82", "758.09"},
                      {18, 2024, 12, 360, "5.91", "5.45", "769.37"}});
    EXPECT_EQ(imageRow(last, 20), interestTotal("411.62"));
    EXPECT_EQ(imageRow(last, 21), principalTotal("8815.30"));

    // A balance is left: the screen is cleared once more, with only the header.
    expectEmptyRows(console.screen().image(), 1, 4);
    EXPECT_EQ(row(5), repeatedHeaderText);
    expectEmptyRows(console.screen().image(), 6, 25);
    EXPECT_EQ(loan.schedule.monthsToShow, 361);
    EXPECT_EQ(loan.schedule.principalPart, 769.37);
    EXPECT_EQ(shownAmount(loan.schedule.balance), "5.91");
    EXPECT_TRUE(vp.printer.bytes.empty());
    EXPECT_EQ(vp.printer.opens, 0);
    EXPECT_EQ(loan.schedule.pageLines, 360);

    // The selection, while it waits for the answer: the prompt scrolled the
    // window by one line.
    keys.wait(1s).type("3\r");
    EXPECT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);
    const ScreenImage& waiting = vp.terminal.last();
    EXPECT_EQ(imageRow(waiting, 4), repeatedHeaderText);
    expectEmptyRows(waiting, 5, 18);
    EXPECT_EQ(imageRow(waiting, 19), dashes);
    expectEmptyRows(waiting, 20, 21);
    EXPECT_EQ(imageRow(waiting, 22), selectionExplanation);
    EXPECT_EQ(imageRow(waiting, 23), "");
    EXPECT_EQ(imageRow(waiting, 24), selectionPrompt + "?");
    EXPECT_EQ(imageRow(waiting, 25), "");
    EXPECT_EQ(loan.selection, 3);
    // All months were shown: nothing is carried.
    EXPECT_EQ(loan.carryBalance, 0);
}

// Row 18 is blanked from column 2 to column 75 before the selection is drawn.
TEST_F(ScheduleRun, SelectionBlanksRowEighteenFromColumnTwo) {
    standardLoan();
    console.moveCursor(18, 1);
    console.printText(std::string(80, '*'), Separator::Semicolon);
    keys.wait(1s).type("3\r");
    endSelection(console, loan);
    // The blanked row has moved up to row 17 with the scroll.
    EXPECT_EQ(imageRow(vp.terminal.last(), 17), "*" + std::string(74, ' ') + "*****");
}

struct MarchCase {
    const char* months;
    EntryPoint end;
    int pauses;
    bool endPause;
};

// The case in a failure message and in the test's name.
void PrintTo(const MarchCase& c, std::ostream* out) {
    *out << "months " << c.months;
}

class MarchStart : public ScheduleTest, public ::testing::WithParamInterface<MarchCase> {};

// The first payment in March: ten rows to the first December.
TEST_P(MarchStart, FirstYearHasTenRows) {
    const MarchCase& c = GetParam();
    standardLoan(3);
    keys.type(std::string(c.months) + "\r");
    if (c.endPause) {
        keys.wait(1s).key(extendedKey(scan::F1));
    }
    EXPECT_EQ(scheduleStart(console, loan), c.end);
    EXPECT_TRUE(keys.exhausted()) << "the key that ends the end pause is used up";
    ASSERT_EQ(pauses.size(), static_cast<std::size_t>(c.pauses));

    // The year as it stood: March to December on rows 7 to 16, then the totals.
    const ScreenImage year = c.pauses ? pauses[0].screen : console.screen().image();
    expectRows(year, {{7, 1995, 3, 1, "99939.42", "708.33", "60.58"},
                      {16, 1995, 12, 10, "99374.55", "704.36", "64.55"}});
    EXPECT_EQ(imageRow(year, 17), "");
    EXPECT_EQ(imageRow(year, 18), interestTotal("7063.65"));
    EXPECT_EQ(imageRow(year, 19), principalTotal("625.45"));
}

INSTANTIATE_TEST_SUITE_P(Schedule, MarchStart,
                         ::testing::Values(
                             // The one-year stop: the year stays on the screen.
                             MarchCase{"12", EntryPoint::EndSelection, 0, false},
                             MarchCase{"10", EntryPoint::EndSelection, 1, true},
                             MarchCase{"11", EntryPoint::EndSelection, 1, true}));

TEST_F(ScheduleRun, TwelveMonthsStopAtTheFirstDecember) {
    standardLoan(3);
    keys.type("12\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(loan.schedule.stopFlag, 1);
    EXPECT_EQ(loan.schedule.requestedMonths, 0);
    EXPECT_EQ(loan.schedule.paymentNumber, 10);
    // The December row did not advance the month: a continued run starts there again.
    EXPECT_EQ(loan.schedule.paymentMonth, 12);
    EXPECT_EQ(loan.schedule.paymentYear, 1995);
    expectEmptyRows(console.screen().image(), 20, 25);
    // Fewer months than the term: the balance is carried, whatever the choice.
    keys.type("3\r");
    EXPECT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);
    EXPECT_EQ(loan.carryBalance, 99374.55);
}

TEST_F(ScheduleRun, TenMonthsFromMarchPauseOnTheClearedScreen) {
    standardLoan(3);
    keys.type("10\r").wait(1s).type("x");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    // The screen while the end pause waits: only the header and the prompt.
    const ScreenImage& waiting = vp.terminal.last();
    expectEmptyRows(waiting, 1, 4);
    EXPECT_EQ(imageRow(waiting, 5), repeatedHeaderText);
    expectEmptyRows(waiting, 6, 17);
    EXPECT_EQ(imageRow(waiting, 18), pausePrompt);
    expectEmptyRows(waiting, 19, 25);
    EXPECT_EQ(loan.schedule.monthsToShow, 11);
    EXPECT_EQ(loan.schedule.paymentNumber, 11);
}

TEST_F(ScheduleRun, ElevenMonthsFromMarchShowJanuaryAndNoTotals) {
    standardLoan(3);
    keys.type("11\r").wait(1s).type(" ");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    const ScreenImage& waiting = vp.terminal.last();
    EXPECT_EQ(imageRow(waiting, 5), repeatedHeaderText);
    expectRows(waiting, {{7, 1996, 1, 11, "99309.54", "703.90", "65.01"}});
    expectEmptyRows(waiting, 8, 17);
    EXPECT_EQ(imageRow(waiting, 18), pausePrompt);
    expectEmptyRows(waiting, 19, 25);
}

// The end pause draws its prompt again on every pass until a key comes.
TEST_F(ScheduleRun, EndPauseRedrawsUntilAKeyAndDropsIt) {
    standardLoan(3);
    keys.type("11\r").wait(1s).key(extendedKey(scan::F10)).type("3\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(keys.keysLeft(), 2u);
    EXPECT_GE(keys.waits(), 1);
    // The F10 is gone; the selection reads the 3.
    EXPECT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);
}

struct AcceleratedCase {
    const char* months;
    bool endPause;
    bool zeroRowShown;
    int totalsRow;  // 0: no totals
};

// The case in a failure message and in the test's name.
void PrintTo(const AcceleratedCase& c, std::ostream* out) {
    *out << "months " << c.months;
}

class AcceleratedPayoff : public ScheduleTest,
                          public ::testing::WithParamInterface<AcceleratedCase> {};

// Payoff balance 5000 with 1000 a month: paid off at row 6 (June 1995).
TEST_P(AcceleratedPayoff, RowAfterThePayoff) {
    const AcceleratedCase& c = GetParam();
    acceleratedLoan();
    keys.type(std::string(c.months) + "\r");
    if (c.endPause) {
        keys.wait(1s).type("\r");
    }
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_TRUE(keys.exhausted());
    // A paid-off year is never cleared.
    EXPECT_TRUE(pauses.empty());

    const ScreenImage& screen = c.endPause ? vp.terminal.last() : console.screen().image();
    EXPECT_EQ(imageRow(screen, 5), firstHeaderText);
    expectRows(screen, {{7, 1995, 1, 1, "4035.42", "35.42", "964.58"},
                        {11, 1995, 5, 5, "108.26", "7.79", "992.21"},
                        {12, 1995, 6, 6, "0.00", "0.77", "108.26"}});
    int next = 13;
    if (c.zeroRowShown) {
        expectRows(screen, {{13, 1995, 7, 7, "0.00", "0.00", "0.00"}});
        next = 14;
    }
    if (c.totalsRow) {
        EXPECT_EQ(next + 1, c.totalsRow);
        EXPECT_EQ(imageRow(screen, next), "");
        EXPECT_EQ(imageRow(screen, c.totalsRow), interestTotal("109.04"));
        // The clearing payment adds nothing to the year's principal.
        EXPECT_EQ(imageRow(screen, c.totalsRow + 1), principalTotal("4891.73"));
        expectEmptyRows(screen, c.totalsRow + 2, 25);
    } else {
        expectEmptyRows(screen, next, 17);
        EXPECT_EQ(imageRow(screen, 18), pausePrompt);
    }
    EXPECT_EQ(loan.schedule.stopFlag, 1);
}

INSTANTIATE_TEST_SUITE_P(Schedule, AcceleratedPayoff,
                         ::testing::Values(
                             // Exactly k rows: the end pause, no totals.
                             AcceleratedCase{"6", true, false, 0},
                             // k + 1 rows: a row of zeros, then the closing totals.
                             AcceleratedCase{"7", false, true, 15},
                             // More: row k + 1 is not shown; the totals follow at once.
                             AcceleratedCase{"100", false, false, 14},
                             AcceleratedCase{"", false, false, 14}));

struct FirstMonthCase {
    double firstMonth;
    int firstYearOfDecember;
    std::vector<ShownRow> rows;
};

// The case in a failure message and in the test's name.
void PrintTo(const FirstMonthCase& c, std::ostream* out) {
    *out << "first month " << c.firstMonth;
}

class FirstMonth : public ScheduleTest, public ::testing::WithParamInterface<FirstMonthCase> {};

// A first month outside 1 to 12 is shown as it is and followed by month 1.
TEST_P(FirstMonth, FirstYearRows) {
    const FirstMonthCase& c = GetParam();
    standardLoan(c.firstMonth);
    keys.type("24\r").wait(1s).type("\r");
    scheduleStart(console, loan);
    ASSERT_GE(pauses.size(), 1u);
    const ScreenImage& year = pauses[0].screen;
    expectRows(year, c.rows);
    // Thirteen rows (7 to 19) before the first December's totals.
    expectRows(year, {{19, c.firstYearOfDecember, 12, 13, "99178.14", "702.98", "65.93"}});
    EXPECT_EQ(imageRow(year, 20), "");
    EXPECT_EQ(imageRow(year, 21), interestTotal("9173.98"));
    EXPECT_EQ(imageRow(year, 22), principalTotal("821.85"));
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, FirstMonth,
    ::testing::Values(FirstMonthCase{0,
                                     1995,
                                     {{7, 1995, 0, 1, "99939.42", "708.33", "60.58"},
                                      {8, 1995, 1, 2, "99878.41", "707.90", "61.01"}}},
                      FirstMonthCase{13,
                                     1996,
                                     {{7, 1995, 13, 1, "99939.42", "708.33", "60.58"},
                                      {8, 1996, 1, 2, "99878.41", "707.90", "61.01"}}}));

struct MonthsAnswer {
    const char* typed;
    EntryPoint end;
    double requestedMonths;  // as the rows began
};

// The case in a failure message and in the test's name.
void PrintTo(const MonthsAnswer& c, std::ostream* out) {
    *out << "typed " << ::testing::PrintToString(std::string(c.typed));
}

class MonthsPrompt : public ScheduleTest, public ::testing::WithParamInterface<MonthsAnswer> {};

// A two-year loan, so that every month of the term is 24 rows.
TEST_P(MonthsPrompt, Answer) {
    const MonthsAnswer& c = GetParam();
    standardLoan();
    loan.termYears = 2;
    loan.termMonths = 24;
    keys.type(std::string(c.typed) + "\r");
    EXPECT_EQ(scheduleStart(console, loan), c.end);
    if (c.end == EntryPoint::ColdStart) {
        // Nothing is cleared or reset: the prompt and the answer stay.
        EXPECT_EQ(row(2), dashes);
        EXPECT_EQ(row(3), "");
        EXPECT_EQ(at(4, 1, 6), "      ");
        EXPECT_EQ(row(4).substr(6),
                  "How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ? " +
                      std::string(c.typed));
        EXPECT_EQ(loan.monthsToShowText, c.typed);
        EXPECT_EQ(loan.schedule.balance, 0);
        EXPECT_EQ(loan.schedule.paymentNumber, 0);
        return;
    }
    if (c.requestedMonths == 24) {
        // Row 24 (December 1996) ends the term; the limit was 24 rows.
        EXPECT_EQ(loan.schedule.paymentNumber, 24);
        EXPECT_EQ(loan.schedule.requestedMonths, 24);
        EXPECT_EQ(pauses.size(), 2u);
    } else {
        EXPECT_EQ(loan.schedule.requestedMonths, c.requestedMonths);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, MonthsPrompt,
    ::testing::Values(MonthsAnswer{"X", EntryPoint::ColdStart, 0},
                      MonthsAnswer{"x", EntryPoint::ColdStart, 0},
                      MonthsAnswer{"", EntryPoint::EndSelection, 24},
                      MonthsAnswer{"0", EntryPoint::EndSelection, 24},
                      MonthsAnswer{"abc", EntryPoint::EndSelection, 24},
                      MonthsAnswer{"XX", EntryPoint::EndSelection, 24},
                      // A fractional answer runs the whole rows below it, then closes.
                      MonthsAnswer{"2.5", EntryPoint::EndSelection, 2.5},
                      MonthsAnswer{"-3", EntryPoint::EndSelection, -3}));

// The prompt's rows: the dash line pushed onto row 2, the question from column 7 of row 4.
TEST_F(ScheduleRun, MonthsPromptRows) {
    standardLoan();
    console.moveCursor(1, 1);
    console.printText("Date  03-14-1997", Separator::Newline);
    keys.wait(1s).type("X\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::ColdStart);
    const ScreenImage& waiting = vp.terminal.last();
    EXPECT_EQ(imageRow(waiting, 1), "Date  03-14-1997");
    EXPECT_EQ(imageRow(waiting, 2), dashes);
    EXPECT_EQ(imageRow(waiting, 3), "");
    EXPECT_EQ(imageRow(waiting, 4),
              "      How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ?");
    EXPECT_EQ(waiting.cursorRow, 4);
    EXPECT_EQ(waiting.cursorColumn, 76);
}

// An x with blanks around it is trimmed by the entry and still leaves.
TEST_F(ScheduleRun, BlanksAroundTheXStillLeave) {
    standardLoan();
    keys.type("  x  \r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::ColdStart);
}

TEST_F(ScheduleRun, FractionalAnswerClosesWithTheTotals) {
    standardLoan();
    keys.type("2.5\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    // Two rows, then the closing totals with a balance left: pause, cleared, header.
    ASSERT_EQ(pauses.size(), 1u);
    const ScreenImage& year = pauses[0].screen;
    expectRows(year, {{8, 1995, 2, 2, "99878.41", "707.90", "61.01"}});
    EXPECT_EQ(imageRow(year, 9), "");
    EXPECT_EQ(imageRow(year, 10), interestTotal("1416.24"));
    EXPECT_EQ(imageRow(year, 11), principalTotal("121.58"));
    EXPECT_EQ(row(5), repeatedHeaderText);
    EXPECT_EQ(loan.schedule.paymentNumber, 3);
}

TEST_F(ScheduleRun, NegativeAnswerRunsNoRow) {
    standardLoan();
    keys.type("-3\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    ASSERT_EQ(pauses.size(), 1u);
    const ScreenImage& year = pauses[0].screen;
    EXPECT_EQ(imageRow(year, 5), firstHeaderText);
    EXPECT_EQ(imageRow(year, 7), "");
    EXPECT_EQ(imageRow(year, 8), interestTotal("0.00"));
    EXPECT_EQ(imageRow(year, 9), principalTotal("0.00"));
    EXPECT_EQ(loan.schedule.paymentNumber, 1);
}

struct CarryCase {
    const char* months;
    const char* carried;  // "" when nothing is carried
};

// The case in a failure message and in the test's name.
void PrintTo(const CarryCase& c, std::ostream* out) {
    *out << "months " << c.months;
}

class CarryBalance : public ScheduleTest, public ::testing::WithParamInterface<CarryCase> {};

// 359 rows of a 360-month loan: the last row raises monthsToShow to 360, so the
// schedule counts as the whole term and carryBalance keeps its 0. One row
// fewer carries the ending balance, taken before the answer (3) is looked at.
TEST_P(CarryBalance, EndingBalanceOfAThirtyYearLoan) {
    const CarryCase& c = GetParam();
    standardLoan();
    keys.type(std::string(c.months) + "\r").wait(1s).type("a").type("3\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    // The year pauses have let the scripted key come before the end pause looked.
    EXPECT_EQ(row(18), pausePrompt);
    EXPECT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);
    if (std::string(c.carried).empty()) {
        EXPECT_EQ(loan.carryBalance, 0);
    } else {
        EXPECT_EQ(shownAmount(loan.carryBalance), c.carried);
        EXPECT_EQ(loan.carryBalance, loan.schedule.balance);
    }
}

INSTANTIATE_TEST_SUITE_P(Schedule, CarryBalance,
                         ::testing::Values(CarryCase{"359", ""}, CarryCase{"358", "1527.46"}));

}  // namespace varno::testing
