/*
 * Checks the loan arithmetic to the last digit: the payment formula, the ways to cents, the floor,
 * the real power and the guard that turns floating-point faults into run-time errors. Most tests
 * run through a table of cases, one table for results and another for the failures, whose message
 * text failureOf catches and hands back for comparison. Operands pass through volatile helpers so
 * that the processor really performs each operation and sets its exception flags. Those flags are
 * state shared by the whole thread and stay set until cleared, so a test that reads them has to
 * clear them or open a guard first.
 */
#include "loan/LoanArithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "loan/FailureOf.h"
#include "platform/Failures.h"

namespace varno::testing {

namespace {

// Underflow and inexact are left out, because a formula may raise these two and still give its
// result.
constexpr int trappedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
constexpr long double infinity = std::numeric_limits<long double>::infinity();
// These are compared with the failure's text as strings, so they must match it letter for letter.
// An invalid operation such as 0 / 0 is also expected as "Overflow"; "Illegal function call" is
// expected only for powers that have no value.
constexpr const char* overflow = "Overflow";
constexpr const char* divisionByZero = "Division by zero";
constexpr const char* illegalFunctionCall = "Illegal function call";

// A value the compiler cannot fold into the formula that uses it.
long double runtime(long double value) {
    // The volatile store also counts as a use. Wrapping a whole operation, as in
    // runtime(runtime(1) / runtime(0)), keeps the compiler from dropping it when nobody reads the
    // result.
    volatile long double held = value;
    return held;
}

// A double the compiler cannot fold into the operation that uses it.
double runtimeDouble(double value) {
    // The type matters as much as the volatile: with double operands the operation is done in
    // double arithmetic, where a long double would move it to the x87 unit.
    volatile double held = value;
    return held;
}

// A value as printed with 25 significant digits.
std::string printed(long double value) {
    char text[64];
    // 25 digits are more than a 64-bit significand can tell apart, so different values print
    // differently. The g format drops trailing zeros, which is why a factor of exactly 1 can be
    // expected as plain "1".
    std::snprintf(text, sizeof text, "%.25Lg", value);
    return text;
}

// A value against the digits it must print as: an expectation ending in "..."
// gives the leading digits, cut off or rounded at the last one given; any other
// is the whole printed value.
::testing::AssertionResult printsAs(long double value, const std::string& expected) {
    const std::string text = printed(value);
    const std::string ellipsis = "...";
    // At least one character must stand before the "..."; an expectation of "..." alone would
    // otherwise be an empty prefix and match any value.
    const bool leading =
        expected.size() > ellipsis.size() &&
        expected.compare(expected.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    bool matches = text == expected;
    if (leading) {
        const std::string digits = expected.substr(0, expected.size() - ellipsis.size());
        const std::size_t point = digits.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
        char rounded[128];
        std::snprintf(rounded, sizeof rounded, "%.*Lf", decimals, value);
        // Either reading of the last digit will do. For 2/3, "0.66..." matches as the beginning of
        // the printed text, and "0.67..." matches because two decimals are given and the value
        // rounded to two decimals prints as 0.67.
        matches = text.compare(0, digits.size(), digits) == 0 || digits == rounded;
    }
    if (matches) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << text << " is not " << expected;
}

// One formula evaluated under a guard made before its operands are read.
double guarded(const std::function<long double()>& formula) {
    // The guard must exist before formula() runs, since it answers only for faults raised after it
    // was made. The formula is evaluated as the argument of store, which then reports those faults
    // or returns the value as a double.
    FormulaGuard guard;
    return guard.store(formula());
}

// ---------------------------------------------------------------------------
// The level monthly payment.

struct PaymentCase {
    const char* name;
    double principal;
    double annualRatePercent;
    double months;
    // The three unrounded results are given as text for printsAs, where "..." marks digits left
    // open. Without it the printed value must match in full.
    const char* monthlyRate;
    const char* annuityFactor;
    const char* payment;
    // Compared exactly, so it must be the very double that the literal for these cents gives.
    double paymentInCents;
};

// The case in a failure message and in the test's name.
void PrintTo(const PaymentCase& c, std::ostream* out) {
    *out << c.name;
}

// The rate 8.5 % gives r = 8.5 / 1200 as a double and its b^360 = 12.6924987871...
const PaymentCase paymentCases[] = {
    {"100000 at 8.5 % for 30 years", 100000, 8.5, 360, "0.0070833333333333329748...",
     "0.92121330742100...", "768.91348358433356...", 768.91},
    {"100000 at 8 % for 30 years", 100000, 8, 360, "0.0066666666666666670945...",
     "0.90855662755975508...", "733.76457387937...", 733.76},
    {"a term of -30 years", 100000, 8.5, -360, "0.0070833333333333329748...", "-11.6924987871...",
     "-60.58015025100023...", -60.58},
    // From a power of about 2^54 upward the reciprocal vanishes against 1 and
    // the payment is the interest alone, P * r.
    {"a power of 2^52.5 leaves the factor below 1", 100000, 8.5, 5156,
     "0.0070833333333333329748...", "0.99999999999999988897769...", "708.333333333333371...",
     708.33},
    {"a power of 2^54.5 gives a factor of 1", 100000, 8.5, 5352, "0.0070833333333333329748...", "1",
     "708.33333333333325754...", 708.33},
    {"1000 years give a factor of 1", 100000, 8.5, 12000, "0.0070833333333333329748...", "1",
     "708.33333333333325754...", 708.33},
    {"a power beyond the double range", 100000, 8.5, 240000, "0.0070833333333333329748...", "1",
     "708.33333333333325754...", 708.33},
    {"a power beyond the extended range is infinite, silently", 100000, 8.5, 2000000,
     "0.0070833333333333329748...", "1", "708.33333333333325754...", 708.33},
    {"a fractional term and rate", 2500.5, 7.25, 30.6, "0.0060416666666666665394...",
     "0.16832934402559762...", "89.747795237072082...", 89.75},
};

class MonthlyPayment : public ::testing::TestWithParam<PaymentCase> {};

// For 100000 at 8.5 % over 360 months the rate is 0.0070833 and the power 12.6925. The factor is
// then 1 - 1 / 12.6925 = 0.921213, and the payment 708.3333 / 0.921213 = 768.9135, which rounds to
// 768.91.
TEST_P(MonthlyPayment, GivesRateFactorAndUnroundedPayment) {
    const PaymentCase& c = GetParam();
    const LoanPayment result = monthlyPaymentFor(c.principal, c.annualRatePercent, c.months);
    EXPECT_TRUE(printsAs(result.monthlyRate, c.monthlyRate));
    EXPECT_TRUE(printsAs(result.annuityFactor, c.annuityFactor));
    EXPECT_TRUE(printsAs(result.payment, c.payment));
    EXPECT_EQ(roundToCents(result.payment), c.paymentInCents);
}

// Tests are named by index because the case names hold spaces and signs that GoogleTest does not
// allow in a test name. PrintTo supplies the readable name in the messages.
INSTANTIATE_TEST_SUITE_P(LoanArithmetic, MonthlyPayment, ::testing::ValuesIn(paymentCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LoanArithmetic, MonthlyRateIsStoredBeforeTheFactorAndPaymentUseIt) {
    // r is a double: 1 + r and P * r are formed from the stored value.
    const LoanPayment result = monthlyPaymentFor(100000, 8.5, 360);
    // Both values are compared bit for bit, unlike the digits in the table, so a change in the
    // last place of the rate or the factor fails here.
    EXPECT_EQ(result.monthlyRate, 0x1.d0369d0369d03p-8);
    EXPECT_EQ(result.annuityFactor, 1 - 1 / static_cast<double>(0xc.b14799bb3297d44p+0L));
}

struct PaymentFailureCase {
    const char* name;
    double principal;
    double annualRatePercent;
    double months;
    const char* failure;
};

// The case in a failure message and in the test's name.
void PrintTo(const PaymentFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// The failures arise at different stages. A rate of -1200 makes r = -1 and the base 0: to the
// power 360 that is 0, and its reciprocal divides by zero, while to the power -360 the power
// itself refuses. In the last row r = 10 and the factor is 10/11, so the payment of 1.1e309 fails
// only because no double can hold it.
const PaymentFailureCase paymentFailureCases[] = {
    {"rate -1200 makes the power 0", 100000, -1200, 360, divisionByZero},
    {"rate -1200 with a fractional term", 100000, -1200, 0.5, divisionByZero},
    {"rate -1200 with a negative term is 0 to a negative power", 100000, -1200, -360,
     illegalFunctionCall},
    {"rate -2400 makes the power (-1)^360 = 1 and the factor 0", 100000, -2400, 360,
     divisionByZero},
    {"rate -2400 with 2.55 years is a negative base to a fractional power", 100000, -2400, 30.6,
     illegalFunctionCall},
    {"a term so short the power rounds to 1", 100000, 8.5, 1e-18, divisionByZero},
    {"a rate so small that 1 + r is 1", 100000, 1e-17, 360, divisionByZero},
    {"1 / p beyond the double range", 100000, 8.5, -200000, overflow},
    {"a denormal power whose reciprocal is beyond the extended range", 100000, 8.5, -1615000,
     overflow},
    {"a power that underflows to 0", 100000, 8.5, -2000000, divisionByZero},
    {"a power at or below 2^-32767.5 is 0", 100000, 8.5, -4000000, divisionByZero},
    {"a power at or above 2^32767.5", 100000, 8.5, 4000000, overflow},
    {"a payment beyond the double range", 1e308, 12000, 1, overflow},
};

class MonthlyPaymentFailure : public ::testing::TestWithParam<PaymentFailureCase> {};

TEST_P(MonthlyPaymentFailure, RaisesTheRunTimeError) {
    const PaymentFailureCase& c = GetParam();
    // A calculation that raises nothing gives "no failure", which matches no row, so a missing
    // error fails the test as surely as a wrong one.
    EXPECT_EQ(failureOf([&] { monthlyPaymentFor(c.principal, c.annualRatePercent, c.months); }),
              c.failure)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(LoanArithmetic, MonthlyPaymentFailure,
                         ::testing::ValuesIn(paymentFailureCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------
// The three ways to cents.

struct CentCase {
    double x;
    // An exact half goes toward plus infinity: 12.5 cents become 13, and -12.5 become -12.
    double toCents;
    // An exact half goes toward minus infinity: 12.5 cents become 12, and -12.5 become -13.
    double scheduleCents;
    // The value raised by slightly more than 0.0005 and not rounded to cents, hence given as
    // digits.
    const char* biased;
};

// The case in a failure message and in the test's name.
void PrintTo(const CentCase& c, std::ostream* out) {
    *out << "x=" << c.x;
}

// 0.125 and 0.375 are exact in binary and so true half cents, which show which way each operation
// sends a tie. For the two rows just off the half, 12.50000001 + 0.4999999888 stays below 13,
// while 12.500000012 + 0.4999999888 passes it.
const CentCase centCases[] = {
    // The double nearest 768.905 lies below it; x * 100 in extended stays below the half.
    {768.905, 768.90, 768.90, "768.9055000000075..."},
    {0.125, 0.13, 0.12, "0.12550000000745056..."},
    {-0.125, -0.12, -0.13, "-0.12449999999254941..."},
    {0.375, 0.38, 0.37, "0.37550000000745059..."},
    // Half a cent and 1e-8 cent goes down in the schedule, 1.2e-8 cent goes up:
    // the addend is 0.5 - 3 * 2^-28, neither 0.5 nor the float nearest 0.4999999.
    {0.125 + 1e-10, 0.13, 0.12, "0.12550000010745057..."},
    {0.125 + 1.2e-10, 0.13, 0.13, "0.12550000012745057..."},
    {768.91348358433356, 768.91, 768.91, "768.91398358434105..."},
    {733.76457387937614, 733.76, 733.76, "733.76507387938..."},
    {-60.580150251000234, -60.58, -60.58, "-60.579650250992784..."},
    {0.004999, 0, 0, "0.0054990000074505804..."},
    {0, 0, 0, "0.00050000000745058063..."},
    {99939.42, 99939.42, 99939.42, "99939.420500000007450..."},
};

class CentRounding : public ::testing::TestWithParam<CentCase> {};

TEST_P(CentRounding, GivesEachOperationsResult) {
    const CentCase& c = GetParam();
    // The message prints the stored double, not the literal, since the nearest double can lie on
    // the other side of the half cent.
    EXPECT_EQ(roundToCents(c.x), c.toCents) << printed(c.x);
    EXPECT_EQ(roundScheduleCents(c.x), c.scheduleCents) << printed(c.x);
    EXPECT_TRUE(printsAs(comparisonCentBias(c.x), c.biased));
}

INSTANTIATE_TEST_SUITE_P(LoanArithmetic, CentRounding, ::testing::ValuesIn(centCases));

TEST(LoanArithmetic, CentRoundingOfTheLargestDoubleStaysInRange) {
    // x * 100 lies beyond the double range but within the extended one.
    EXPECT_EQ(roundToCents(DBL_MAX), DBL_MAX);
    EXPECT_EQ(roundScheduleCents(-DBL_MAX), -DBL_MAX);
    // The bias is far smaller than the last place of so large a number and vanishes in the sum.
    EXPECT_EQ(comparisonCentBias(DBL_MAX), DBL_MAX);
}

// ---------------------------------------------------------------------------
// The floor.

struct FloorCase {
    long double x;
    long double floor;
};

// The case in a failure message and in the test's name.
void PrintTo(const FloorCase& c, std::ostream* out) {
    *out << "x=" << static_cast<double>(c.x);
}

// The halves on both sides of zero tell a floor from a truncation, which would turn -2.5 into -2.
// -1e-4000 exists only in extended precision; passed through a double it would become 0 and lose
// its floor of -1. 2^62 + 0.5 and 2^63 - 0.5 use all 64 bits of the significand, so their fraction
// is lost in any narrower type.
const FloorCase floorCases[] = {
    {2.5L, 2},
    {-2.5L, -3},
    {-0.5L, -1},
    {0.5L, 0},
    {-3, -3},
    {7, 7},
    {-1e-4000L, -1},
    // Beyond the 64-bit integer range and the double range.
    {0x1p62L + 0.5L, 0x1p62L},
    {-(0x1p63L - 0.5L), -0x1p63L},
    {-0x1p64L - 2, -0x1p64L - 2},
    {1e4000L, 1e4000L},
    {-1e4000L, -1e4000L},
    {-infinity, -infinity},
};

class FloorExtended : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorExtended, RoundsTowardMinusInfinity) {
    EXPECT_EQ(floorExtended(runtime(GetParam().x)), GetParam().floor) << printed(GetParam().x);
}

INSTANTIATE_TEST_SUITE_P(LoanArithmetic, FloorExtended, ::testing::ValuesIn(floorCases));

// ---------------------------------------------------------------------------
// The real power.

// 1 + 8.5 / 1200 and 1 + 8 / 1200 as the payment formula forms them.
constexpr long double rateBase = 1 + 0x1.d0369d0369d03p-8L;
// The literal is the rate as a stored double, but the sum is extended. Its lowest bit is 2^-60,
// which the 64-bit significand holds exactly and a double would round away.
constexpr long double eightPercentBase = 1 + 0x1.b4e81b4e81b4fp-8L;

struct PowerCase {
    const char* name;
    long double base;
    long double exponent;
    // Compared exactly, so for the loan bases the last hexadecimal digit counts.
    long double power;
};

// The case in a failure message and in the test's name.
void PrintTo(const PowerCase& c, std::ostream* out) {
    *out << c.name;
}

// Results too large or too small for the extended format become infinity or 0 as long as exponent
// * log2(base) stays below 32767.5. The loan's base has a log2 of about 0.01018, so an exponent of
// -4000000 gives about -40700, past the lower limit, and the answer is 0 there too. A negative
// base takes whole exponents only, and an odd one keeps the sign: (-2)^-3 = -0.125.
const PowerCase powerCases[] = {
    // The correctly rounded extended results.
    {"30 years at 8.5 %", rateBase, 360, 0xc.b14799bb3297d44p+0L},
    {"-30 years at 8.5 %", rateBase, -360, 0xa.15aeadfe4e9c13ep-7L},
    {"30 years at 8 %", eightPercentBase, 360, 0xa.ef8bfa95f56770bp+0L},
    {"1000 years at 8.5 %", rateBase, 12000, 0x9.2b556d5ad8cd1eep+119L},
    {"-1000000 months at 8.5 %", rateBase, -1000000, 0xf.456592cc9560af9p-10187L},
    {"a square root", 2, 0.5L, 0xb.504f333f9de6484p-3L},
    {"beyond the double range", 2, 16000, 0x1p16000L},
    {"below the double range", 2, -16000, 0x1p-16000L},
    {"beyond the extended range", 2, 16384, infinity},
    {"just below the overflow limit", 2, 32767, infinity},
    {"below the extended range", 2, -20000, 0},
    {"just above the lower limit", 2, -32767, 0},
    {"at the lower limit", 2, -32767.5L, 0},
    {"beyond the lower limit", rateBase, -4000000, 0},
    {"zero to a positive power", 0, 3, 0},
    {"zero to a fractional power", 0, 0.5L, 0},
    {"zero to the power zero", 0, 0, 1},
    {"minus one to an even power", -1, 360, 1},
    {"minus one to an odd power", -1, 361, -1},
    {"a negative base cubed", -2, 3, -8},
    {"a negative base to a negative odd power", -2, -3, -0.125L},
    {"a negative base squared", -0.5L, 2, 0.25L},
};

class RealPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(RealPower, GivesThePowerWithoutAFailure) {
    const PowerCase& c = GetParam();
    // The flags are sticky. Without this, a fault left by an earlier test would be blamed on
    // realPower.
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double power = realPower(runtime(c.base), runtime(c.exponent));
    EXPECT_EQ(power, c.power) << c.name << ": " << printed(power);
    // An infinite or vanished power is silent: the formula around it goes on.
    EXPECT_EQ(std::fetestexcept(trappedFlags), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(LoanArithmetic, RealPower, ::testing::ValuesIn(powerCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct PowerFailureCase {
    const char* name;
    long double base;
    long double exponent;
    const char* failure;
};

// The case in a failure message and in the test's name.
void PrintTo(const PowerFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// From 32767.5 upward for exponent * log2(base), overflow is raised instead of a silent infinity:
// 2^32767 passes in the table above, 2^32767.5 fails here. The sign of the base does not matter,
// as (-2)^32768 shows. Zero to a negative power and a negative base to a fractional one are
// refused whatever their size.
const PowerFailureCase powerFailureCases[] = {
    {"at the overflow limit", 2, 32767.5L, overflow},
    {"beyond the overflow limit", 2, 32768, overflow},
    {"the loan's base beyond the limit", rateBase, 4000000, overflow},
    {"a negative base beyond the limit", -2, 32768, overflow},
    {"zero to a negative power", 0, -1, illegalFunctionCall},
    {"zero to a negative fractional power", 0, -0.5L, illegalFunctionCall},
    {"a negative base to a fractional power", -1, 30.6L, illegalFunctionCall},
    {"a negative base to a negative fractional power", -2, -0.5L, illegalFunctionCall},
};

class RealPowerFailure : public ::testing::TestWithParam<PowerFailureCase> {};

TEST_P(RealPowerFailure, RaisesTheRunTimeError) {
    const PowerFailureCase& c = GetParam();
    EXPECT_EQ(failureOf([&] { realPower(runtime(c.base), runtime(c.exponent)); }), c.failure)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(LoanArithmetic, RealPowerFailure, ::testing::ValuesIn(powerFailureCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// realPower must hide its own overflow without wiping out faults raised before it under the same
// guard. Each formula first raises one fault, then takes 2^20000, which is infinite and silent.
TEST(LoanArithmetic, SilentPowerKeepsEarlierFailuresOfTheSameFormula) {
    EXPECT_EQ(failureOf([] {
                  guarded([] {
                      runtime(runtime(LDBL_MAX) * 2);
                      // 1 / infinity is 0, an ordinary result to store, so only the flag from the
                      // line before can make the guard fail.
                      return 1 / realPower(runtime(2), runtime(20000));
                  });
              }),
              overflow);
    EXPECT_EQ(failureOf([] {
                  guarded([] {
                      runtime(runtime(1) / runtime(0));
                      return 1 / realPower(runtime(2), runtime(20000));
                  });
              }),
              divisionByZero);
    EXPECT_EQ(failureOf([] {
                  guarded([] {
                      runtime(runtime(0) / runtime(0));
                      return 1 / realPower(runtime(2), runtime(20000));
                  });
              }),
              overflow);
}

// ---------------------------------------------------------------------------
// The number model: guarded formulas and stored doubles.

TEST(LoanArithmetic, IntermediatesCarryA64BitSignificand) {
    const long double one = runtime(1);
    // 2^-63 is the last place of 1 in a 64-bit significand. In a double the sum would fall back to
    // 1, and the digits expected throughout these tests could not be reached.
    EXPECT_NE(one + 0x1p-63L, one);
    EXPECT_EQ(one + 0x1p-64L, one);  // the tie goes to the even neighbour
}

struct GuardCase {
    const char* name;
    // Returns a long double, so that a result beyond the double range reaches the guard's store
    // still finite.
    std::function<long double()> formula;
    const char* failure;
};

// The first row is finite in extended precision, 1e309, and fails only when stored; the second
// already overflows in the multiplication.
const GuardCase guardFailureCases[] = {
    {"1e308 * 10 beyond the double range when stored", [] { return runtime(1e308L) * 10; },
     overflow},
    {"beyond the extended range", [] { return runtime(LDBL_MAX) * 2; }, overflow},
    {"beyond the double range below zero", [] { return runtime(-1e308L) * 10; }, overflow},
    {"1 / 0", [] { return runtime(1) / runtime(0); }, divisionByZero},
    {"-1 / 0", [] { return runtime(-1) / runtime(0); }, divisionByZero},
    {"0 / 0 is an invalid operation", [] { return runtime(0) / runtime(0); }, overflow},
    {"infinity minus infinity",
     [] {
         const long double huge = runtime(LDBL_MAX) * 2;
         // The doubling overflowed to infinity and the subtraction is invalid. Both faults are
         // reported as "Overflow".
         return huge - huge;
     },
     overflow},
    {"a division by zero reported before the invalid operation it causes",
     [] {
         const long double infinite = runtime(1) / runtime(0);
         // Now division by zero and invalid are both flagged, and the division by zero has to win.
         return infinite - infinite;
     },
     divisionByZero},
};

TEST(LoanArithmetic, FormulaGuardTrapsOverflowInvalidAndDivisionByZero) {
    for (const GuardCase& c : guardFailureCases) {
        EXPECT_EQ(failureOf([&] { guarded(c.formula); }), c.failure) << c.name;
    }
}

// A double operation inside a formula faults in the SSE unit, whose flags the x87
// status word does not show; here the fault leaves a finite result behind, so
// only those flags tell of it.
TEST(LoanArithmetic, FormulaGuardTrapsFaultsOfDoubleOperations) {
    const GuardCase cases[] = {
        {"a double division by zero, inverted",
         [] {
             const double infinite = runtimeDouble(1) / runtimeDouble(0);
             // 1 / infinity is 0, so nothing in the returned value shows the fault.
             return static_cast<long double>(runtimeDouble(1) / infinite);
         },
         divisionByZero},
        {"a double overflow, inverted",
         [] {
             const double huge = runtimeDouble(1e308) * runtimeDouble(10);
             return static_cast<long double>(runtimeDouble(1) / huge);
         },
         overflow},
        {"an invalid double operation, compared away",
         [] {
             const double undefined = runtimeDouble(0) / runtimeDouble(0);
             // A NaN is unequal to itself, so the formula returns an innocent 2.
             return static_cast<long double>(undefined == undefined ? 1 : 2);
         },
         overflow},
    };
    for (const GuardCase& c : cases) {
        EXPECT_EQ(failureOf([&] { guarded(c.formula); }), c.failure) << c.name;
    }
}

TEST(LoanArithmetic, FormulaGuardPassesUnderflowDenormalsAndInexact) {
    // The product 1e-600 is a normal extended number and becomes 0 only in the store. The next
    // line underflows in the multiplication itself.
    EXPECT_EQ(guarded([] { return runtime(1e-300L) * runtime(1e-300L); }), 0);
    EXPECT_EQ(guarded([] { return runtime(LDBL_MIN) * runtime(LDBL_MIN); }), 0);
    // 1e-310 lies below the smallest normal double but above the smallest denormal one, so it must
    // be kept with reduced precision, not flushed to 0.
    const double denormal = guarded([] { return runtime(1e-300L) * runtime(1e-10L); });
    EXPECT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
    EXPECT_EQ(guarded([] { return runtime(DBL_TRUE_MIN) * 2; }), 2 * DBL_TRUE_MIN);
    EXPECT_EQ(guarded([] { return runtime(1) / runtime(3); }), 1.0 / 3);
    // Rounded once to double at the store: 1 + 2^-60 is kept as 1.
    EXPECT_EQ(guarded([] { return runtime(1) + 0x1p-60L; }), 1);
}

TEST(LoanArithmetic, FormulaGuardIgnoresFailuresOfEarlierFormulas) {
    // Done outside any guard, so that the flags are left standing for the next one.
    runtime(runtime(LDBL_MAX) * 2);
    runtime(runtime(1) / runtime(0));
    // Without flags actually set beforehand, the check that follows would prove nothing.
    ASSERT_NE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO), 0);
    EXPECT_EQ(guarded([] { return runtime(1.5L); }), 1.5);

    // A guard that ended by raising its failure must not spoil the next one either.
    EXPECT_EQ(failureOf([] { guarded([] { return runtime(0) / runtime(0); }); }), overflow);
    EXPECT_EQ(guarded([] { return runtime(2.5L) * 2; }), 5);
}

// storeDouble is called here without a guard, so it has to judge the value itself, not the flags
// left by the formula.
TEST(LoanArithmetic, StoreDoubleRefusesValuesBeyondTheDoubleRange) {
    EXPECT_EQ(failureOf([] { storeDouble(runtime(1e308L) * 10); }), overflow);
    EXPECT_EQ(failureOf([] { storeDouble(runtime(-1e309L)); }), overflow);
    EXPECT_EQ(failureOf([] { storeDouble(infinity); }), overflow);
    // A NaN needs a case of its own, because it compares false with any limit and would slip
    // through a plain test for being greater than DBL_MAX.
    EXPECT_EQ(failureOf([] { storeDouble(std::numeric_limits<long double>::quiet_NaN()); }),
              overflow);
    EXPECT_EQ(storeDouble(runtime(DBL_MAX)), DBL_MAX);
    EXPECT_EQ(storeDouble(runtime(1) + 0x1p-60L), 1);
    // Too small for a normal double is no failure: the value is stored as the nearest denormal.
    EXPECT_EQ(storeDouble(runtime(1e-320L)), 1e-320);
}

}  // namespace

}  // namespace varno::testing
