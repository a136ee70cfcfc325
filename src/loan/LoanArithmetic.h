#pragma once

namespace varno {

// The intermediates of every money formula are x87 extended values.
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double must be the 80-bit extended format with a 64-bit significand");

// Annual percent to monthly rate: 12 months of 100 percent.
constexpr double percentPerMonthDivisor = 1200;

struct LoanPayment {
    double monthlyRate;    // annual percent / 1200
    double annuityFactor;  // 1 - 1 / (1 + rate) ^ months
    double payment;        // principal * rate / factor, not rounded
};

// The level monthly payment of a loan. Raises ArithmeticFailure.
LoanPayment monthlyPaymentFor(double principal, double annualRatePercent, double months);

// To whole cents, an exact half cent upward.
double roundToCents(double x);
// To whole cents with an addend just below one half (an exact half cent goes down).
double roundScheduleCents(double x);
// Plus 0.05 cent, not rounded: the comparison's payments.
double comparisonCentBias(double x);

// The greatest whole number not above x.
long double floorExtended(long double x);
// b raised to the real power n in extended precision, with the trapped cases:
// "Overflow" when n * log2 |b| >= 32767.5 (0 when <= -32767.5, +inf or 0 beyond
// the extended range, all silent), "Illegal function call" for 0 to a negative
// power or a negative base to a fractional one. 0 ^ 0 is 1.
long double realPower(long double base, long double exponent);

// Stores an extended intermediate as a double; raises "Overflow" beyond its range.
double storeDouble(long double value);

// Guards one formula: clears the floating-point status flags when made, and
// store() raises the trapped failures the formula caused ("Overflow" for an
// invalid operation or an overflow, "Division by zero") before rounding the
// extended result to the double that is kept. Underflow and inexact pass.
// Make the guard first and read the formula's operands after it.
//   FormulaGuard guard;
//   loan.interestPart = guard.store(static_cast<long double>(loan.balance) * rate / 1200);
class FormulaGuard {
  public:
    FormulaGuard();
    double store(long double value);
};

}  // namespace varno
