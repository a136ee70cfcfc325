#pragma once
#include <cstdint>
#include <optional>

namespace varno {

// The decimal form of a double, the common start of both number renderings: a
// sign, a digit string of 1 to 16 digits with no trailing zeros, and the point
// position p, so that |x| = 0.d1d2...dn times 10 to the power p. Zero has the
// digit string "0", p = 1 and no sign.
struct DecimalForm {
    static constexpr int maxDigits = 16;

    bool negative = false;
    int count = 1;
    int pointPosition = 1;
    char digits[maxDigits] = {'0'};

    // The exponent e of |x| = (d read as an integer) times 10 to the power e.
    int exponent() const { return pointPosition - count; }
    bool isZero() const { return count == 1 && digits[0] == '0'; }
    friend bool operator==(const DecimalForm&, const DecimalForm&);
};

// The value rounded to 16 significant digits, halves up, from its exact base-2
// value. Infinities give the largest finite double of their sign and NaN gives
// zero, so that a rendering never fails.
DecimalForm decimalForm(double value);

// The quick way. From 1e-5 up to 1e16, where all amounts lie, the value is
// rounded exactly in 128-bit integers. Elsewhere 20 correctly rounded digits
// decide the 17th digit unless they read exactly ...5000 there; then there is
// no answer and the exact way decides.
std::optional<DecimalForm> quickDecimalForm(double value);

// The slow way: the whole exact decimal expansion of the value.
DecimalForm exactDecimalForm(double value);

// The magnitude in whole cents as its 16-digit form rounds to them, halves up,
// straight from the exact value, where amounts lie: below 1e9 the 16-digit form
// is within 5e-6 of a cent of the value, so the exact hundredths decide unless
// they fall just below one half, where the 16-digit form may reach it. Nothing
// there, or for a larger magnitude or NaN: the 16-digit form decides.
std::optional<std::uint64_t> quickCents(double magnitude);

}  // namespace varno
