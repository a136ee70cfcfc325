#pragma once

namespace varno {

struct LoanPayment {
    double monthlyRate;    // annual percent / 1200
    double annuityFactor;  // 1 - 1 / (1 + rate) ^ months
    double payment;        // principal * rate / factor, not rounded
};

// Annual percent to the monthly rate, stored.
double monthlyRateFor(double annualRatePercent);

// Years to months (years * 12), stored: the number of monthly payments of a
// term. Raises "Overflow" beyond the double range, as every formula does.
double monthsForYears(double years);

// The level monthly payment of a loan. Raises ArithmeticFailure.
LoanPayment monthlyPaymentFor(double principal, double annualRatePercent, double months);

}  // namespace varno
