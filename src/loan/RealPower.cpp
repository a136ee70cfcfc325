#include "loan/RealPower.h"

#include <cmath>
#include <limits>

#include "loan/FormulaGuard.h"
#include "platform/Failures.h"

namespace varno {

namespace {

// A power whose binary exponent n * log2 b reaches this is too large; one at or
// below its negative is zero.
constexpr long double powerExponentLimit = 32767.5L;

}  // namespace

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
            throw ArithmeticFailure(illegalFunctionCallFailure);
        }
        return exponent == 0 ? 1.0L : 0.0L;
    }
    // A negative base has a power for whole exponents only.
    if (base < 0 && floorExtended(exponent) != exponent) {
        throw ArithmeticFailure(illegalFunctionCallFailure);
    }
    // The silent infinity or zero of an out-of-range power must not stop the
    // formula around it: the flags it raises are forgotten again.
    const int before = raisedTrappedFlags();
    const long double binaryExponent = exponent * std::log2(std::fabs(base));
    if (binaryExponent >= powerExponentLimit) {
        forgetNewFlags(before);
        throw ArithmeticFailure(overflowFailure);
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
