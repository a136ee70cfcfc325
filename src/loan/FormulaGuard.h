#pragma once

namespace varno {

// The intermediates of every money formula are x87 extended values.
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double must be the 80-bit extended format with a 64-bit significand");

// The messages of the trapped arithmetic failures.
inline constexpr const char* overflowFailure = "Overflow";
inline constexpr const char* divisionByZeroFailure = "Division by zero";
inline constexpr const char* illegalFunctionCallFailure = "Illegal function call";

// Passes a value through memory the compiler cannot see into, so that nothing
// computed from it moves before the preceding flag clearing, and nothing that
// computes it moves after the following flag test.
template <class T>
T fenced(T value) {
    asm volatile("" : "+m"(value) : : "memory");
    return value;
}

// Guards one formula: clears the floating-point status flags when made, and
// store() raises the trapped failures the formula caused ("Overflow" for an
// invalid operation or an overflow, "Division by zero") before rounding the
// extended result to the double that is kept. Underflow and inexact pass.
// Make the guard first and read the formula's operands after it (fenced).
//   FormulaGuard guard;
//   interest = guard.store(fenced(static_cast<long double>(balance)) * rate / 1200);
class FormulaGuard {
  public:
    FormulaGuard();
    double store(long double value);
};

// Stores an extended intermediate as a double; raises "Overflow" beyond its range.
double storeDouble(long double value);

// The trapped flags (invalid, division by zero, overflow) that are set now.
int raisedTrappedFlags();
// Clears the trapped flags that were not set in `before`: a silent result of
// an operation must not stop the formula around it.
void forgetNewFlags(int before);

}  // namespace varno
