/*
 * Works out the level payment in three guarded stages: monthly rate, annuity factor, payment.
 * Later stages read the stored doubles of earlier ones, so rounding to double between stages is
 * part of the result.
 */
#include "loan/PaymentFormula.h"

#include "loan/FormulaGuard.h"
#include "loan/LoanConstants.h"
#include "loan/RealPower.h"

namespace varno {

double monthlyRateFor(double annualRatePercent) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(annualRatePercent)) /
                       percentPerMonthDivisor);
}

double monthsForYears(double years) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(years)) * monthsPerYear);
}

LoanPayment monthlyPaymentFor(double principal, double annualRatePercent, double months) {
    LoanPayment result{};
    result.monthlyRate = monthlyRateFor(annualRatePercent);
    {
        // 1 - 1 / (1 + r) ^ n: the reciprocal first, then the difference.
        FormulaGuard guard;
        const long double base = 1.0L + fenced(static_cast<long double>(result.monthlyRate));
        const long double power = realPower(base, months);
        result.annuityFactor = guard.store(1.0L - 1.0L / power);
    }
    {
        // (P * r) / factor: the product first, then the quotient.
        FormulaGuard guard;
        const long double interest =
            fenced(static_cast<long double>(principal)) * result.monthlyRate;
        // At rate 0 the factor is 0 and 0 / 0 raises "Overflow"; with 0 months and nonzero
        // interest it is "Division by zero" instead.
        result.payment = guard.store(interest / fenced(result.annuityFactor));
    }
    return result;
}

}  // namespace varno
