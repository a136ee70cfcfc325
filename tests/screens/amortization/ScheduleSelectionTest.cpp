// The end-of-schedule selection after a schedule that left a balance and after
// one that paid the loan off, on the screen only and printed.
#include <gtest/gtest.h>

#include <string>

#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/ScheduleTestSupport.h"

namespace varno::testing {

namespace {

// A form feed line, the 14 blanks of the zone advance, the header and an empty line.
const std::string newPageTail =
    "\f\r\n" + std::string(14, ' ') + "\r\n" + firstHeaderText + "\r\n\r\n";

enum class Ending { BalanceLeft, PaidOff };

struct SelectionCase {
    Ending ending;
    bool printed;
    const char* answer;
    EntryPoint next;
    bool carried;  // carryBalance holds the ending balance afterwards
    bool newPage;  // the printer gets a new page with its header
};

// The case in a failure message and in the test's name.
void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << (c.ending == Ending::PaidOff ? "paid off" : "balance left")
         << (c.printed ? ", printed" : "") << ", answer "
         << ::testing::PrintToString(std::string(c.answer));
}

std::string describe(const ::testing::TestParamInfo<SelectionCase>& info) {
    const SelectionCase& c = info.param;
    std::string answer = c.answer[0] ? c.answer : "Enter";
    if (answer[0] == '-') {
        answer = "minus" + answer.substr(1);
    }
    return std::string(c.ending == Ending::BalanceLeft ? "BalanceLeft" : "PaidOff") +
           (c.printed ? "Printed" : "Screen") + "Answer" + answer;
}

}  // namespace

class Selection : public ScheduleTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, Answer) {
    const SelectionCase& c = GetParam();
    if (c.ending == Ending::BalanceLeft) {
        // Twelve months from January: the one-year stop leaves 99244.07.
        c.printed ? printedLoan() : standardLoan();
        keys.type("12\r");
    } else {
        acceleratedLoan();
        loan.printChoice = c.printed ? 1 : 2;
        keys.type("\r");
    }
    ASSERT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    ASSERT_EQ(loan.schedule.balance == 0, c.ending == Ending::PaidOff);
    const std::size_t printedBefore = vp.printer.bytes.size();
    const double pageLinesBefore = loan.schedule.pageLines;
    loan.carryBalance = 0;

    keys.type(std::string(c.answer) + "\r");
    EXPECT_EQ(endSelection(console, loan), c.next);

    EXPECT_EQ(loan.carryBalance, c.carried ? loan.schedule.balance : 0);
    EXPECT_EQ(printed().substr(printedBefore), c.newPage ? newPageTail : "");
    const bool otherAnswer =
        c.next == EntryPoint::RunStart || (c.next == EntryPoint::QuitProgram && c.answer[0] != '3');
    EXPECT_EQ(loan.schedule.pageLines, otherAnswer ? 0 : pageLinesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, Selection,
    ::testing::Values(
        // Continue from the ending balance; the balance is carried.
        SelectionCase{Ending::BalanceLeft, false, "1", EntryPoint::PaymentStep, true, false},
        SelectionCase{Ending::BalanceLeft, true, "1", EntryPoint::PaymentStep, true, false},
        // New values clear the carry taken a moment before.
        SelectionCase{Ending::BalanceLeft, false, "2", EntryPoint::TermsStart, false, false},
        SelectionCase{Ending::BalanceLeft, true, "2", EntryPoint::TermsStart, false, false},
        // Quitting keeps it, and leaves the printed page open.
        SelectionCase{Ending::BalanceLeft, true, "3", EntryPoint::QuitProgram, true, false},
        // Any other number: a new run while a balance is left...
        SelectionCase{Ending::BalanceLeft, false, "", EntryPoint::RunStart, true, false},
        SelectionCase{Ending::BalanceLeft, false, "5", EntryPoint::RunStart, true, false},
        SelectionCase{Ending::BalanceLeft, true, "", EntryPoint::RunStart, true, true},
        SelectionCase{Ending::BalanceLeft, true, "5", EntryPoint::RunStart, true, true},
        SelectionCase{Ending::BalanceLeft, true, "-1", EntryPoint::RunStart, true, true},
        // ... and the end of the program once the loan is paid off.
        SelectionCase{Ending::PaidOff, false, "", EntryPoint::QuitProgram, true, false},
        SelectionCase{Ending::PaidOff, false, "5", EntryPoint::QuitProgram, true, false},
        SelectionCase{Ending::PaidOff, true, "", EntryPoint::QuitProgram, true, true},
        SelectionCase{Ending::PaidOff, true, "5", EntryPoint::QuitProgram, true, true},
        SelectionCase{Ending::PaidOff, true, "1", EntryPoint::PaymentStep, true, false}),
    describe);

// Text that is no number is refused by the entry and asked again.
TEST_F(ScheduleTest, SelectionAsksAgainAfterText) {
    standardLoan();
    keys.type("abc\r3\r");
    EXPECT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);
    EXPECT_EQ(loan.selection, 3);
    EXPECT_TRUE(keys.exhausted());
}

// The previous schedule's last principal part (769.37) is not below the new
// starting balance of 500, so the first row pays the whole balance at once.
TEST_F(ScheduleTest, SmallerLoanAfterALargerOnePaysOffInItsFirstRow) {
    standardLoan();
    keys.type("\r3\r");
    ASSERT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    ASSERT_EQ(loan.schedule.principalPart, 769.37);
    ASSERT_EQ(endSelection(console, loan), EntryPoint::QuitProgram);

    // The new loan as the loan terms, their resets and the payment step leave it.
    loan.principal = 500;
    loan.termYears = 1;
    loan.termMonths = 12;
    loan.monthlyPayment = 43.61;
    loan.schedule.paymentMonth = 1;
    loan.schedule.paymentYear = 2000;
    loan.schedule.balance = 0;
    loan.schedule.stopFlag = 0;
    loan.schedule.yearPrincipal = 0;
    loan.schedule.monthsToShow = 0;
    loan.monthsToShowText.clear();
    console.clearScreen();
    pauses.clear();

    keys.type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(row(7), scheduleLine(2000, 1, 1, "0.00", "3.54", "500.00"));
    // Row 2 finds the loan paid: the closing totals follow at once and stay.
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(row(9), interestTotal("3.54"));
    EXPECT_EQ(row(10), principalTotal("0.00"));
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(loan.schedule.stopFlag, 1);
}

// After a schedule that paid the loan off and carried nothing, stopFlag is
// still 1: the next schedule's first row ends it without showing a row.
TEST_F(ScheduleTest, StopFlagLeftFromAPaidOffScheduleEndsTheNextAtOnce) {
    standardLoan();
    loan.schedule.stopFlag = 1;
    keys.type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8), interestTotal("0.00"));
    EXPECT_EQ(loan.schedule.paymentNumber, 1);
}

}  // namespace varno::testing
