#include "loan/LoanArithmetic.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Failures.h"

namespace varno {

namespace {

// Cents per currency unit.
constexpr double centsPerUnit = 100;
// roundToCents: an exact half cent goes up.
constexpr double halfCentAddend = 0.5;
// roundScheduleCents: a little below one half, so an exact half cent goes down.
constexpr double scheduleCentAddend = 0.4999999888241291046142578125;
static_assert(scheduleCentAddend == 0.5 - 3.0 / (1 << 28), "the addend is 0.5 - 3 * 2^-28");
// comparisonCentBias: the single-precision value nearest 0.05, widened.
constexpr double comparisonCentAddend = 0.0500000007450580596923828125;
static_assert(comparisonCentAddend == static_cast<double>(0.05f),
              "the addend is the float nearest 0.05");

// A power whose binary exponent n * log2 b reaches this is too large; one at or
// below its negative is zero.
constexpr long double powerExponentLimit = 32767.5L;

// The status flags that stop a formula; underflow and inexact pass.
constexpr int trappedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

constexpr const char* overflowText = "Overflow";
constexpr const char* divisionByZeroText = "Division by zero";
constexpr const char* illegalFunctionCallText = "Illegal function call";

// Passes a value through memory the compiler cannot see into, so that nothing
// computed from it moves before the preceding flag clearing, and nothing that
// computes it moves after the following flag test.
template <class T>
T fenced(T value) {
    asm volatile("" : "+m"(value) : : "memory");
    return value;
}

// The trapped flags that are set, read in place rather than through a library
// call: the x87 status word (straight into a register; reading it waits for the
// x87 work before it) and the SSE status register, which hold the flags at the
// same bit positions. Both: a double operation inside a formula faults on the
// SSE side only.
int raisedTrappedFlags() {
#if defined(__x86_64__) || defined(__i386__)
    static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08,
                  "the flags stand at their bit positions in both status registers");
    std::uint16_t x87Status = 0;
    std::uint32_t sseStatus = 0;
    asm volatile("fnstsw %0" : "=a"(x87Status) : : "memory");
    asm volatile("stmxcsr %0" : "=m"(sseStatus) : : "memory");
    return static_cast<int>(x87Status | sseStatus) & trappedFlags;
#else
    return std::fetestexcept(trappedFlags);
#endif
}

// Raises the failure of the trapped flags that are set: a division by zero is
// reported before an invalid operation it may have caused (x / 0 - x / 0).
void raiseTrappedFlags() {
    const int raised = raisedTrappedFlags();
    if (raised == 0) {
        return;
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        throw ArithmeticFailure(divisionByZeroText);
    }
    throw ArithmeticFailure(overflowText);
}

// Clears the trapped flags that were not set in `before`: the silent infinity
// or zero of an out-of-range power must not stop the formula around it.
void forgetNewFlags(int before) {
    const int raised = raisedTrappedFlags() & ~before;
    if (raised != 0) {
        std::feclearexcept(raised);
    }
}

// x in cents plus the addend, both steps in extended precision.
long double centsPlus(double x, double addend) {
    return fenced(static_cast<long double>(x)) * centsPerUnit + addend;
}

}  // namespace

FormulaGuard::FormulaGuard() {
    // The flags are sticky and almost always clear already; clearing them costs
    // far more than looking, so they are cleared only when one is set.
    if (raisedTrappedFlags() != 0) {
        std::feclearexcept(trappedFlags);
    }
}

double FormulaGuard::store(long double value) {
    value = fenced(value);
    raiseTrappedFlags();
    return storeDouble(value);
}

double storeDouble(long double value) {
    const double stored = static_cast<double>(value);
    // Beyond the double range the conversion gives an infinity; a double kept
    // in a field is never infinite or not a number.
    if (!std::isfinite(stored)) {
        throw ArithmeticFailure(overflowText);
    }
    return stored;
}

LoanPayment monthlyPaymentFor(double principal, double annualRatePercent, double months) {
    LoanPayment result{};
    {
        FormulaGuard guard;
        result.monthlyRate = guard.store(fenced(static_cast<long double>(annualRatePercent)) /
                                         percentPerMonthDivisor);
    }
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
        result.payment = guard.store(interest / fenced(result.annuityFactor));
    }
    return result;
}

double roundToCents(double x) {
    FormulaGuard guard;
    return guard.store(floorExtended(centsPlus(x, halfCentAddend)) / centsPerUnit);
}

double roundScheduleCents(double x) {
    FormulaGuard guard;
    return guard.store(floorExtended(centsPlus(x, scheduleCentAddend)) / centsPerUnit);
}

double comparisonCentBias(double x) {
    FormulaGuard guard;
    return guard.store(centsPlus(x, comparisonCentAddend) / centsPerUnit);
}

long double floorExtended(long double x) {
    // Rounds toward minus infinity on the extended value itself: every value
    // from 2^63 in magnitude upward is already whole.
    return std::floor(x);
}

long double realPower(long double base, long double exponent) {
    if (std::isnan(base) || std::isnan(exponent)) {
        return std::numeric_limits<long double>::quiet_NaN();
    }
    if (base == 0) {
        if (exponent < 0) {
            throw ArithmeticFailure(illegalFunctionCallText);
        }
        return exponent == 0 ? 1.0L : 0.0L;
    }
    // A negative base has a power for whole exponents only.
    if (base < 0 && floorExtended(exponent) != exponent) {
        throw ArithmeticFailure(illegalFunctionCallText);
    }
    const int before = raisedTrappedFlags();
    const long double binaryExponent = exponent * std::log2(std::fabs(base));
    if (binaryExponent >= powerExponentLimit) {
        forgetNewFlags(before);
        throw ArithmeticFailure(overflowText);
    }
    long double power = 0;
    if (binaryExponent > -powerExponentLimit) {
        // Beyond the extended range this is an infinity or zero, which stays silent.
        power = fenced(std::pow(base, exponent));
    }
    forgetNewFlags(before);
    return power;
}

}  // namespace varno
