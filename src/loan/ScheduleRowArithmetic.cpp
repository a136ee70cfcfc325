#include "loan/ScheduleRowArithmetic.h"

#include "loan/CentRounding.h"
#include "loan/FormulaGuard.h"
#include "loan/GuardedSums.h"
#include "loan/LoanConstants.h"

namespace varno {

namespace {

// balance * rate / 1200: the product first, then the quotient; not rounded.
double monthlyInterestOn(double balance, double annualRatePercent) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(balance)) * annualRatePercent /
                       percentPerMonthDivisor);
}

}  // namespace

bool settleAlreadyPaid(ScheduleState& row) {
    if (row.balance < row.principalPart && row.balance < singlePrecisionFiveHundredths) {
        row.principalPart = row.balance;
        row.interestPart = 0;
        return true;
    }
    return false;
}

bool payMonth(ScheduleState& row, double annualRatePercent, double monthlyPayment) {
    row.interestPart = monthlyInterestOn(row.balance, annualRatePercent);
    row.yearInterest = guardedSum(row.yearInterest, row.interestPart);
    // principalPart still holds the previous row's value here (at a schedule's
    // first row, the last value of the schedule before); once that reaches the
    // balance, neither is recomputed.
    if (row.principalPart < row.balance) {
        row.principalPart = guardedDifference(monthlyPayment, row.interestPart);
        row.yearPrincipal = guardedSum(row.yearPrincipal, row.principalPart);
    }
    // The principal to cents, or, when it reaches the balance, the whole balance:
    // the payment that clears the loan.
    if (row.principalPart < row.balance) {
        row.principalPart = roundScheduleCents(row.principalPart);
    } else {
        row.principalPart = row.balance;
    }
    // The balance less the principal paid, or nothing when the principal is the
    // greater. When the two are equal the balance stays, so that the payoff test
    // below finds them equal.
    if (row.balance > row.principalPart) {
        row.balance = guardedDifference(row.balance, row.principalPart);
    } else if (row.balance < row.principalPart) {
        row.balance = 0;
    }
    // The new balance to cents; one no longer above the principal part stays
    // unrounded.
    if (row.balance > row.principalPart) {
        row.balance = roundScheduleCents(row.balance);
    }
    // The payoff: a balance equal to the principal part is paid with it.
    bool paidOff = false;
    if (row.principalPart == row.balance) {
        row.balance = 0;
        paidOff = true;
    }
    // Less than one unit left after the payment is dropped; the schedule goes on.
    if (row.balance < smallestBalanceKept) {
        row.balance = 0;
    }
    return paidOff;
}

}  // namespace varno
