// The stored values a row leaves in the worksheet: the balance rounded to
// cents except where it is no longer above the principal part, the interest
// never rounded, the year sums of the unrounded parts.
#include <gtest/gtest.h>

#include <string>

#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/ScheduleTestSupport.h"

namespace varno::testing {

using namespace std::chrono_literals;

struct RowFields {
    const char* months;
    double balance;
    double interestPart;
    double principalPart;
};

// The case in a failure message and in the test's name.
void PrintTo(const RowFields& c, std::ostream* out) {
    *out << "months " << c.months;
}

class RowValues : public ScheduleTest, public ::testing::WithParamInterface<RowFields> {};

// The last row asked for of the standard loan from January 1995.
TEST_P(RowValues, LastRowShown) {
    const RowFields& c = GetParam();
    standardLoan();
    keys.type(std::string(c.months) + "\r").type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(loan.schedule.balance, c.balance);
    EXPECT_EQ(loan.schedule.interestPart, c.interestPart);
    EXPECT_EQ(loan.schedule.principalPart, c.principalPart);
}

INSTANTIATE_TEST_SUITE_P(
    Schedule, RowValues,
    ::testing::Values(RowFields{"1", 99939.42, 708.3333333333334, 60.58},
                      RowFields{"2", 99878.41, 707.904225, 61.01},
                      RowFields{"359", 769.37, 10.819508333333333, 758.09},
                      // Not above the principal part any more: left unrounded; the
                      // principal shown is the whole balance before the last row.
                      RowFields{"", 5.909999999999968, 5.449704166666667, 769.37}));

// The year sums of a one-year stop stay as the December row left them.
TEST_F(ScheduleTest, YearSumsOfTheUnroundedParts) {
    standardLoan();
    keys.type("12\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(loan.schedule.yearInterest, 8471.00055);
    EXPECT_EQ(loan.schedule.yearPrincipal, 755.9194499999996);
    EXPECT_EQ(loan.schedule.monthOfYear, 12);
    EXPECT_EQ(loan.schedule.pageLines, 12);
}

// yearPrincipal is not cleared when a schedule starts: a continued schedule
// adds to what the last one left.
TEST_F(ScheduleTest, YearPrincipalCarriesIntoTheNextSchedule) {
    standardLoan();
    loan.schedule.yearPrincipal = 1000;
    loan.schedule.yearInterest = 1000;
    keys.type("12\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(loan.schedule.yearInterest, 8471.00055);
    EXPECT_NEAR(loan.schedule.yearPrincipal, 1755.91945, 1e-9);
    EXPECT_EQ(row(20), interestTotal("8471.00"));
    EXPECT_EQ(row(21), principalTotal("1755.92"));
}

// A row with number termMonths - 1 keeps its balance for the last row's principal.
TEST_F(ScheduleTest, BalanceBeforeLastIsTakenAtTheRowBeforeTheTerm) {
    standardLoan();
    loan.schedule.balanceBeforeLast = -1;
    keys.type("358\r").type("\r");
    scheduleStart(console, loan);
    EXPECT_EQ(loan.schedule.balanceBeforeLast, -1);
    standardLoan();
    keys.type("359\r").type("\r");
    scheduleStart(console, loan);
    EXPECT_EQ(loan.schedule.balanceBeforeLast, 769.37);
}

// A three-month loan paid off by its second row: at row termMonths the balance
// is 0 and the schedule goes straight to the selection, with no row and no totals.
TEST_F(ScheduleTest, PaidOffBeforeTheLastMonthEndsWithoutARow) {
    standardLoan();
    loan.principal = 1000;
    loan.termYears = 0.25;
    loan.termMonths = 3;
    loan.monthlyPayment = 600;
    keys.type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(row(7), scheduleLine(1995, 1, 1, "407.08", "7.08", "592.92"));
    // The clearing payment is the whole balance left.
    EXPECT_EQ(row(8), scheduleLine(1995, 2, 2, "0.00", "2.88", "407.08"));
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(loan.schedule.paymentNumber, 3);
    EXPECT_TRUE(pauses.empty());
}

// Less than 1 left after a payment is dropped without ending the loan there;
// the next row finds the balance paid and closes the year.
TEST_F(ScheduleTest, BalanceBelowOneIsDropped) {
    standardLoan();
    loan.principal = 1000;
    loan.termYears = 1;
    loan.termMonths = 12;
    loan.monthlyPayment = 505;
    keys.type("5\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(row(7), scheduleLine(1995, 1, 1, "502.08", "7.08", "497.92"));
    // 502.08 - 501.44 leaves 0.64, shown as 0.00.
    EXPECT_EQ(row(8), scheduleLine(1995, 2, 2, "0.00", "3.56", "501.44"));
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(10), interestTotal("10.64"));
    EXPECT_EQ(row(11), principalTotal("999.36"));
}

}  // namespace varno::testing
