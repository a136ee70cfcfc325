// The formulas the screens call beside the payment and the roundings: years to
// months, the guarded sums, the summary's amounts and a schedule row's money.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "loan/FailureOf.h"
#include "loan/GuardedSums.h"
#include "loan/PaymentFormula.h"
#include "loan/ScheduleRowArithmetic.h"
#include "loan/SummaryAmounts.h"
#include "platform/Failures.h"

namespace varno::testing {

namespace {

// A stored double widened, to write an expected formula in extended precision.
constexpr long double ext(double x) {
    return x;
}
// An extended result as it is stored.
constexpr double stored(long double x) {
    return static_cast<double>(x);
}

}  // namespace

TEST(LoanFormulas, YearsToMonthsIsStoredAndGuarded) {
    EXPECT_EQ(monthsForYears(30), 360);
    EXPECT_EQ(monthsForYears(2.55), 30.599999999999998);
    EXPECT_EQ(monthsForYears(-30), -360);
    // Beyond the double range only when stored: carried in extended precision.
    EXPECT_EQ(monthsForYears(1e307), stored(ext(1e307) * 12));
    // The largest term an entry gives: twelve times it is beyond the double range.
    EXPECT_EQ(failureOf([] { monthsForYears(DBL_MAX); }), "Overflow");
    EXPECT_EQ(failureOf([] { monthsForYears(-1e308); }), "Overflow");
}

TEST(LoanFormulas, GuardedSumsRaiseOverflowBeyondTheDoubleRange) {
    EXPECT_EQ(guardedSum(768.91, 150), 918.91);
    EXPECT_EQ(guardedDifference(1000, 708.3333333333334), stored(ext(1000) - 708.3333333333334));
    // Within the extended range first, then beyond the double range when stored.
    EXPECT_EQ(failureOf([] { guardedSum(DBL_MAX, DBL_MAX); }), "Overflow");
    EXPECT_EQ(failureOf([] { guardedDifference(-DBL_MAX, DBL_MAX); }), "Overflow");
    EXPECT_EQ(guardedSum(DBL_MAX, -DBL_MAX), 0);
}

TEST(LoanFormulas, SummaryAmounts) {
    EXPECT_EQ(totalCostFor(768.91, 30), stored(ext(768.91) * 30 * 12));
    EXPECT_EQ(totalInterestFor(276807.6, 100000), stored(ext(276807.6) - 100000));
    // The years first: 0.1 * 0.1 in extended, times 12, rounded once.
    EXPECT_EQ(totalCostFor(0.1, 0.1), stored(ext(0.1) * 0.1 * 12));
    EXPECT_EQ(paymentWithEscrow(768.91, 150), 918.91);
    EXPECT_EQ(paymentWithExtra(768.91, 231.09), 1000);
    EXPECT_EQ(paymentWithoutExtra(1000, 231.09), 768.91);
    EXPECT_EQ(paymentWithoutExtraWithEscrow(1000, 231.09, 150), 918.91);
    // One extended formula: the difference is not rounded to double before the sum.
    EXPECT_EQ(paymentWithoutExtraWithEscrow(DBL_MAX, -DBL_MAX, -DBL_MAX), DBL_MAX);
    EXPECT_EQ(failureOf([] { totalCostFor(DBL_MAX, 30); }), "Overflow");
}

// The money of one row: what a payment leaves in the fields and whether it
// paid the loan off.
struct RowCase {
    const char* name;
    // Before the payment.
    double balance, principalPart, yearInterest, yearPrincipal, monthlyPayment;
    // After it.
    double newBalance, interestPart, newPrincipalPart, newYearInterest, newYearPrincipal;
    bool paidOff;
};

// The case in a failure message and in the test's name.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr RowCase rowCases[] = {
    // The interest unrounded, the principal to cents, the year's principal not.
    {"the first row of 100000 at 8.5 %", 100000, 0, 0, 0, 768.91, 99939.42, 708.3333333333334,
     60.58, 708.3333333333334, stored(ext(768.91) - 708.3333333333334), false},
    // The principal part reaches the balance: the whole balance is paid.
    {"the payoff row", 500, 0, 0, 0, 1000, 0, 3.5416666666666665, 500, 3.5416666666666665,
     996.4583333333334, true},
    // Last row's principal part not below the balance: not recomputed, the
    // balance is paid at once and the year's principal does not grow.
    {"a principal part left from a larger loan", 50, 600, 10, 20, 768.91, 0, 0.3541666666666667, 50,
     10.354166666666666, 20, true},
    // Less than one unit left after the payment is dropped without a payoff.
    {"a remainder below one unit", 1.8, 1, 0, 0, 1.2, 0, stored(ext(1.8) * 8.5 / 1200), 1.19,
     stored(ext(1.8) * 8.5 / 1200), stored(ext(1.2) - stored(ext(1.8) * 8.5 / 1200)), false},
};

class RowMoneyPayment : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowMoneyPayment, LeavesTheFieldsAndTellsThePayoff) {
    const RowCase& c = GetParam();
    ScheduleState row{.balance = c.balance,
                      .interestPart = -1,
                      .principalPart = c.principalPart,
                      .yearInterest = c.yearInterest,
                      .yearPrincipal = c.yearPrincipal};
    const bool paidOff = payMonth(row, 8.5, c.monthlyPayment);
    EXPECT_EQ(row.balance, c.newBalance) << c.name;
    EXPECT_EQ(row.interestPart, c.interestPart) << c.name;
    EXPECT_EQ(row.principalPart, c.newPrincipalPart) << c.name;
    EXPECT_EQ(row.yearInterest, c.newYearInterest) << c.name;
    EXPECT_EQ(row.yearPrincipal, c.newYearPrincipal) << c.name;
    EXPECT_EQ(paidOff, c.paidOff) << c.name;
}

INSTANTIATE_TEST_SUITE_P(LoanFormulas, RowMoneyPayment, ::testing::ValuesIn(rowCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LoanFormulas, AlreadyPaidBelowTheSinglePrecisionFiveHundredths) {
    struct Case {
        double balance, principalPart;
        bool settled;
    };
    // The limit is the float nearest 0.05, a little above 0.05, and the balance
    // must also be below the last principal part.
    const Case cases[] = {
        {0, 60.58, true},    {0.05, 60.58, true}, {0.0500000007450580596923828125, 60.58, false},
        {0.04, 0.03, false}, {0.04, 0.04, false}, {-1, 0, true},
    };
    for (const Case& c : cases) {
        ScheduleState row{.balance = c.balance,
                          .interestPart = 5,
                          .principalPart = c.principalPart,
                          .yearInterest = 1,
                          .yearPrincipal = 2};
        const bool settled = settleAlreadyPaid(row);
        EXPECT_EQ(settled, c.settled) << c.balance << " below " << c.principalPart;
        EXPECT_EQ(row.principalPart, c.settled ? c.balance : c.principalPart);
        EXPECT_EQ(row.interestPart, c.settled ? 0 : 5);
        EXPECT_EQ(row.balance, c.balance);
        EXPECT_EQ(row.yearInterest + row.yearPrincipal, 3);
    }
}

}  // namespace varno::testing
