/*
 * Builds each amount as one formula rounded to double once: two-operand cases go through the
 * guarded sums, longer ones hold a guard here.
 */
#include "loan/SummaryAmounts.h"

#include "loan/FormulaGuard.h"
#include "loan/GuardedSums.h"
#include "loan/LoanConstants.h"

namespace varno {

double totalCostFor(double monthlyPayment, double termYears) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(monthlyPayment)) * termYears *
                       monthsPerYear);
}

double totalInterestFor(double totalCost, double principal) {
    // Not clamped: a total below the principal comes out negative.
    return guardedDifference(totalCost, principal);
}

double paymentWithEscrow(double monthlyPayment, double escrowPerMonth) {
    return guardedSum(monthlyPayment, escrowPerMonth);
}

double paymentWithExtra(double monthlyPayment, double extraPayment) {
    return guardedSum(monthlyPayment, extraPayment);
}

double paymentWithoutExtra(double monthlyPayment, double extraPayment) {
    return guardedDifference(monthlyPayment, extraPayment);
}

double paymentWithoutExtraWithEscrow(double monthlyPayment, double extraPayment,
                                     double escrowPerMonth) {
    FormulaGuard guard;
    // One guard spans both steps, so the difference is not rounded to double before escrow joins
    // it: 1100 - 100 + 250 gives 1250.
    return guard.store(fenced(static_cast<long double>(monthlyPayment)) - extraPayment +
                       escrowPerMonth);
}

}  // namespace varno
