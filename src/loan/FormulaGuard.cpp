#include "loan/FormulaGuard.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "platform/Failures.h"

namespace varno {

namespace {

// The status flags that stop a formula; underflow and inexact pass.
constexpr int trappedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Raises the failure of the trapped flags that are set: a division by zero is
// reported before an invalid operation it may have caused (x / 0 - x / 0).
void raiseTrappedFlags() {
    const int raised = raisedTrappedFlags();
    if (raised == 0) {
        return;
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        throw ArithmeticFailure(divisionByZeroFailure);
    }
    throw ArithmeticFailure(overflowFailure);
}

}  // namespace

// Read in place rather than through a library call: the x87 status word
// (straight into a register; reading it waits for the x87 work before it) and
// the SSE status register, which hold the flags at the same bit positions.
// Both: a double operation inside a formula faults on the SSE side only.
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

void forgetNewFlags(int before) {
    const int raised = raisedTrappedFlags() & ~before;
    if (raised != 0) {
        std::feclearexcept(raised);
    }
}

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
        throw ArithmeticFailure(overflowFailure);
    }
    return stored;
}

}  // namespace varno
