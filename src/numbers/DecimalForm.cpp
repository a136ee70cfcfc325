#include "numbers/DecimalForm.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/Failures.h"

namespace varno {

namespace {

// Digits asked of the quick conversion: 16 kept, 4 more to decide the rounding.
constexpr int quickDigits = 20;
// The exact expansion of a double has at most 767 significant digits; asking
// for more makes the conversion exact.
constexpr int exactDigits = 770;
// The 17th to 20th quick digits that leave the rounding undecided: the exact
// tail may lie on either side of one half.
constexpr const char* undecidedTail = "5000";

// Values from here up to (not including) 1e16 are rounded in integers: they
// have at most 4 zeros after the point and at most 16 digits before it, so the
// significand times 10 to the power 16 - p (21 at most) fits in 128 bits.
constexpr double scaledLow = 1e-5;
constexpr double scaledHigh = 1e16;
constexpr int significandBits = 52;
constexpr int exponentBias = 1075;  // value = significand * 2^(biased exponent - 1075)

__extension__ typedef unsigned __int128 Wide;

// 10 to the powers 0 to 21: the scales tried for values from 1e-5 to 1e16.
constexpr auto powersOfTen = [] {
    std::array<Wide, 22> powers{};
    Wide power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();
constexpr std::uint64_t tenToThe16 = 10000000000000000;
// log10(2) times 2^18, rounded: (e * 78913) >> 18 is floor(e * log10(2)) for
// every binary exponent of a double.
constexpr int log10Of2Scaled = 78913;
constexpr int log10Of2Shift = 18;

// quickCents takes magnitudes below this: at most 9 digits before the point.
constexpr double quickCentsLimit = 1e9;
constexpr std::uint64_t hundredthsPerUnit = 100;
// Exact hundredths within 2^-16 below one half are left to the 16-digit form,
// whose rounding moves them by 5e-6 at most.
constexpr int undecidedHundredthsBits = 16;

// A scientific conversion "d.ddd...e+XX" split into its digits and exponent.
struct Scientific {
    const char* digits;  // the first digit; the others follow the point
    int exponent;
};

// Parses the text of std::to_chars in scientific notation with `precision`
// digits after the point: the point is skipped by moving the first digit over it.
Scientific splitScientific(char* text, char* end, int precision) {
    text[1] = text[0];
    const char* exponentText = text + 2 + precision + 1;  // past "d.", the digits, 'e'
    const bool negativeExponent = *exponentText == '-';
    int exponent = 0;
    for (const char* c = exponentText + 1; c < end; ++c) {
        exponent = exponent * 10 + (*c - '0');
    }
    return {text + 1, negativeExponent ? -exponent : exponent};
}

// Builds the form from the first 16 of the given digits, rounding up when
// `roundUp`, then dropping trailing zeros.
DecimalForm formFromDigits(bool negative, const char* digits, int pointPosition, bool roundUp) {
    DecimalForm form;
    form.negative = negative;
    form.count = DecimalForm::maxDigits;
    form.pointPosition = pointPosition;
    std::memcpy(form.digits, digits, DecimalForm::maxDigits);
    if (roundUp) {
        int k = DecimalForm::maxDigits - 1;
        while (k >= 0 && form.digits[k] == '9') {
            form.digits[k] = '0';
            --k;
        }
        if (k >= 0) {
            ++form.digits[k];
        } else {
            // 9999999999999999 rounded up: the digit 1, one place higher.
            form.digits[0] = '1';
            form.count = 1;
            ++form.pointPosition;
        }
    }
    while (form.count > 1 && form.digits[form.count - 1] == '0') {
        --form.count;
    }
    return form;
}

// Zero, the finite stand-ins for infinities and NaN, and the sign: what both
// ways share before the digits are made.
bool startForm(double value, double& magnitude, bool& negative) {
    if (std::isnan(value) || value == 0.0) {
        return false;
    }
    if (std::isinf(value)) {
        value = std::copysign(std::numeric_limits<double>::max(), value);
    }
    negative = std::signbit(value);
    magnitude = std::fabs(value);
    return true;
}

// Exact rounding in integers for a value from 1e-5 up to 1e16: the value is
// m times 2 to the power k, so the 16 digits are m * 10^(16 - p) / 2^-k, rounded
// on the bits shifted out.
DecimalForm scaledDecimalForm(bool negative, double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> significandBits);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << significandBits) - 1)) |
                                      (std::uint64_t{1} << significandBits);
    const int shift = exponentBias - binaryExponent;  // -1, 0 or more: value = m / 2^shift
    // floor(log10(2) * e) for the power of two below the value: p is this plus
    // one, or one more than that.
    const int twoPower = binaryExponent - exponentBias + significandBits;
    int pointPosition = ((twoPower * log10Of2Scaled) >> log10Of2Shift) + 1;
    Wide scaled = 0;
    std::uint64_t digits = 0;
    for (;;) {
        scaled = Wide{significand} *
                 powersOfTen[static_cast<std::size_t>(DecimalForm::maxDigits - pointPosition)];
        if (shift < 0) {
            scaled <<= -shift;
        }
        const Wide whole = shift > 0 ? scaled >> shift : scaled;
        if (whole < tenToThe16) {
            digits = static_cast<std::uint64_t>(whole);
            break;
        }
        ++pointPosition;
    }
    if (shift > 0 && ((scaled >> (shift - 1)) & 1) != 0) {
        ++digits;  // the bits shifted out are worth one half or more: halves up
    }
    char text[24];
    std::to_chars(text, text + sizeof text, digits);
    if (digits == tenToThe16) {
        ++pointPosition;  // 9999999999999999 rounded up: the digit 1, one place higher
    }
    return formFromDigits(negative, text, pointPosition, false);
}

}  // namespace

bool operator==(const DecimalForm& a, const DecimalForm& b) {
    return a.negative == b.negative && a.count == b.count && a.pointPosition == b.pointPosition &&
           std::memcmp(a.digits, b.digits, static_cast<std::size_t>(a.count)) == 0;
}

std::optional<DecimalForm> quickDecimalForm(double value) {
    double magnitude = 0;
    bool negative = false;
    if (!startForm(value, magnitude, negative)) {
        return DecimalForm{};
    }
    if (magnitude >= scaledLow && magnitude < scaledHigh) {
        return scaledDecimalForm(negative, magnitude);
    }
    char text[40];
    constexpr int precision = quickDigits - 1;
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision);
    const Scientific sci = splitScientific(text, result.ptr, precision);
    // The 20 digits are the exact value rounded to nearest, so they are within half
    // a unit of their last place: only a tail of exactly 5000 leaves it open
    // whether the exact tail reaches one half of the 16th digit. A rounding that
    // carried into the first 16 digits left a tail of 0000, which rounds down, as
    // the exact tail of 9999.5 or more rounds up into the same digits.
    const char* tail = sci.digits + DecimalForm::maxDigits;
    if (std::memcmp(tail, undecidedTail, quickDigits - DecimalForm::maxDigits) == 0) {
        return std::nullopt;
    }
    return formFromDigits(negative, sci.digits, sci.exponent + 1, tail[0] >= '5');
}

DecimalForm exactDecimalForm(double value) {
    double magnitude = 0;
    bool negative = false;
    if (!startForm(value, magnitude, negative)) {
        return DecimalForm{};
    }
    char text[exactDigits + 16];
    constexpr int precision = exactDigits - 1;
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision);
    if (result.ec != std::errc{}) {
        throw InternalError("the exact decimal expansion does not fit its buffer");
    }
    const Scientific sci = splitScientific(text, result.ptr, precision);
    // The digits are exact: the 17th alone decides, halves up.
    return formFromDigits(negative, sci.digits, sci.exponent + 1,
                          sci.digits[DecimalForm::maxDigits] >= '5');
}

std::optional<std::uint64_t> quickCents(double magnitude) {
    if (!(magnitude >= 0 && magnitude < quickCentsLimit)) {
        return std::nullopt;
    }
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> significandBits);
    if (binaryExponent == 0) {
        return 0;  // zero, or a subnormal far below a cent
    }
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << significandBits) - 1)) |
                                      (std::uint64_t{1} << significandBits);
    // value = significand / 2^shift, with shift 23 or more below 1e9; the
    // hundredths, significand * 100, take at most 60 bits.
    const int shift = exponentBias - binaryExponent;
    if (shift >= 64) {
        return 0;  // below 1/16 of a cent
    }
    const std::uint64_t hundredths = significand * hundredthsPerUnit;
    const std::uint64_t whole = hundredths >> shift;
    const std::uint64_t rest = hundredths & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest >= half) {
        return whole + 1;
    }
    if (half - rest > (std::uint64_t{1} << (shift - undecidedHundredthsBits))) {
        return whole;
    }
    return std::nullopt;
}

DecimalForm decimalForm(double value) {
    if (auto form = quickDecimalForm(value)) {
        return *form;
    }
    return exactDecimalForm(value);
}

}  // namespace varno
