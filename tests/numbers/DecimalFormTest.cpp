#include "numbers/DecimalForm.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

std::string digitsOf(const DecimalForm& form) {
    return std::string(form.digits, static_cast<std::size_t>(form.count));
}

TEST(DecimalForm, RoundsTheExactValueTo16DigitsHalvesUp) {
    struct Case {
        double value;
        const char* digits;
        int pointPosition;
        bool negative;
    };
    const Case cases[] = {
        {0.0, "0", 1, false},
        {-0.0, "0", 1, false},
        {0.1 + 0.2, "3", 0, false},                           // 0.3000000000000000444...
        {1.0 / 15.0, "6666666666666667", -1, false},          // 0.0666666666666666657...
        {2.0 / 3.0, "6666666666666666", 0, false},            // lies below 2/3
        {2.675, "2675", 1, false},                            // 2.67499999999999982...
        {-1.005, "1005", 1, true},                            // 1.00499999999999989...
        {1234567890123456.5, "1234567890123457", 16, false},  // an exact half: up
        {-1234567890123456.5, "1234567890123457", 16, true},  // up in magnitude
        {1e-7, "1", -6, false},  // 9.99999999999999954748e-8: a carry through 16 nines
        {-1e-20, "9999999999999999", -20, true},              // 9.99999999999999945e-21
        {9007199254740993.0, "9007199254740992", 16, false},  // 2^53 + 1 is no double
        {1e-7, "1", -6, false},  // 9.99999999999999954748e-8: a carry through 16 nines
        {-1e-20, "9999999999999999", -20, true},              // 9.99999999999999945e-21
        {9007199254740993.0, "9007199254740992", 16, false},  // 2^53 + 1 is no double
        {0.5, "5", 0, false},
        {5e-324, "4940656458412465", -323, false},
    };
    for (const Case& c : cases) {
        const DecimalForm form = decimalForm(c.value);
        EXPECT_EQ(digitsOf(form), c.digits) << c.value;
        EXPECT_EQ(form.pointPosition, c.pointPosition) << c.value;
        EXPECT_EQ(form.negative, c.negative) << c.value;
    }
}

// The reference: the C library's exact expansion of the value, rounded here to
// 16 digits halves up, trailing zeros dropped.
DecimalForm referenceForm(double value) {
    DecimalForm form;
    if (value == 0) {
        return form;
    }
    std::vector<char> text(900);
    std::snprintf(text.data(), text.size(), "%.800e", std::fabs(value));
    std::string digits = std::string(1, text[0]) + std::string(text.data() + 2, 15);
    int pointPosition = std::atoi(text.data() + 2 + 800 + 1) + 1;
    if (text[2 + 15] >= '5') {
        int k = 15;
        while (k >= 0 && digits[k] == '9') {
            digits[k--] = '0';
        }
        if (k < 0) {
            digits = "1";
            ++pointPosition;
        } else {
            ++digits[k];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    form.negative = std::signbit(value);
    form.count = static_cast<int>(digits.size());
    form.pointPosition = pointPosition;
    digits.copy(form.digits, digits.size());
    return form;
}

std::string describe(const DecimalForm& form) {
    return (form.negative ? "-" : "+") + digitsOf(form) +
           " p=" + std::to_string(form.pointPosition);
}

// Doubles next to the halves between 16-digit decimals: 17-digit decimals
// ending in 5 read as doubles, and their neighbours. Here the quick digits are
// most often undecided.
std::vector<double> nearHalves(std::size_t count) {
    std::mt19937_64 random(99);
    std::uniform_int_distribution<std::uint64_t> leading(1000000000000000, 9999999999999999);
    // Half of them where amounts lie, between 1e-5 and 1e16.
    std::uniform_int_distribution<int> anyPower(-340, 290);
    std::uniform_int_distribution<int> amountPower(-21, -1);
    std::vector<double> values;
    while (values.size() < count) {
        char text[64];
        const int power = values.size() % 2 ? anyPower(random) : amountPower(random);
        std::snprintf(text, sizeof text, "%llu5e%d",
                      static_cast<unsigned long long>(leading(random)), power);
        const double value = std::strtod(text, nullptr);
        if (std::isfinite(value) && value != 0) {
            values.push_back(value);
            values.push_back(std::nextafter(value, 0.0));
            values.push_back(std::nextafter(value, INFINITY));
        }
    }
    // Exact halves: 17 significant digits ending in 5, exactly representable.
    for (std::uint64_t k = 0; k < 200; ++k) {
        values.push_back(1234567890123456.5 + 2.0 * static_cast<double>(k));
        values.push_back(-(1000000000000000.5 + 3.0 * static_cast<double>(k)));
    }
    // Exact halves below 1e-5: odd multiples of 2^-22 from 1e-6 on have 22
    // places, the last a 5, and 17 significant digits.
    for (int m = 5; m <= 41; m += 2) {
        values.push_back(std::ldexp(m, -22));
        values.push_back(-std::ldexp(m, -22));
    }
    return values;
}

TEST(DecimalForm, ExactWayAgreesWithTheLibraryExpansion) {
    std::mt19937_64 random(5);
    std::vector<double> values = nearHalves(3000);
    for (int k = 0; k < 3000; ++k) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (double value : values) {
        ASSERT_EQ(describe(exactDecimalForm(value)), describe(referenceForm(value)))
            << std::hexfloat << value;
    }
}

// The quick way gives the exact way's digits whenever it gives an answer, and
// the combined form always does; near the halves the exact way is needed.
TEST(DecimalForm, QuickWayAgreesWithTheExactWay) {
    std::mt19937_64 random(11);
    std::vector<double> values;
    while (values.size() < 30000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    std::uniform_real_distribution<double> amount(-1e9, 1e9);
    std::uniform_real_distribution<double> magnitude(-6, 17);
    for (int k = 0; k < 50000; ++k) {
        values.push_back(std::round(amount(random) * 100) / 100);
        values.push_back(amount(random) / 12 / 100);
        values.push_back(std::pow(10.0, magnitude(random)));
    }
    // The edges of the integer rounding, and powers of ten and of two around them.
    for (double edge : {1e-5, 1e16, 0x1p53, 0x1p54, 1.0, 0.1}) {
        double below = edge;
        double above = edge;
        for (int k = 0; k < 50; ++k) {
            values.push_back(below = std::nextafter(below, 0.0));
            values.push_back(above = std::nextafter(above, INFINITY));
        }
        values.push_back(edge);
    }
    for (int k = -30; k <= 30; ++k) {
        values.push_back(std::pow(10.0, k));
        values.push_back(std::ldexp(1.0, k * 2));
    }
    for (double value : nearHalves(20000)) {
        values.push_back(value);
    }
    int undecided = 0;
    for (double value : values) {
        const DecimalForm exact = exactDecimalForm(value);
        const auto quick = quickDecimalForm(value);
        if (quick) {
            ASSERT_EQ(describe(*quick), describe(exact)) << std::hexfloat << value;
        } else {
            ++undecided;
        }
        ASSERT_EQ(describe(decimalForm(value)), describe(exact)) << std::hexfloat << value;
    }
    EXPECT_GE(undecided, 38);  // at least the exact halves below 1e-5 needed the exact way
    EXPECT_LT(undecided, 20000);
}

// The cents of a 16-digit form as the mask rendering shows them: the digits up
// to the hundredths, one more when the next digit is 5 or more.
std::uint64_t centsOf(const DecimalForm& form) {
    const int hundredths = form.pointPosition + 2;  // digits up to the hundredths
    std::uint64_t cents = 0;
    for (int k = 0; k < hundredths; ++k) {
        cents = cents * 10 + static_cast<std::uint64_t>(k < form.count ? form.digits[k] - '0' : 0);
    }
    if (hundredths >= 0 && hundredths < form.count && form.digits[hundredths] >= '5') {
        ++cents;
    }
    return cents;
}

// Amounts near the half cents, where rounding the 16-digit form and rounding
// the exact value part: .xx5 read as a double and its neighbours, and the
// doubles just below a half cent by about what the 16-digit rounding moves.
std::vector<double> nearHalfCents(std::size_t count) {
    std::mt19937_64 random(314);
    std::uniform_int_distribution<std::uint64_t> halfCents(0, 199999999999);  // below 1e9
    std::uniform_int_distribution<int> digitsBefore(0, 9);
    std::vector<double> values;
    while (values.size() < count) {
        const std::uint64_t odd = halfCents(random) * 2 + 1;
        const double scale = std::pow(10.0, 9 - digitsBefore(random));
        const double half =
            static_cast<double>(odd % static_cast<std::uint64_t>(scale * 200)) / 200;
        values.push_back(half);
        double below = half;
        double above = half;
        for (int k = 0; k < 3; ++k) {
            values.push_back(below = std::nextafter(below, 0.0));
            values.push_back(above = std::nextafter(above, INFINITY));
        }
        // A few units of the 16th digit below the half cent.
        const double sixteenthDigit = std::pow(10.0, std::floor(std::log10(half)) - 15);
        values.push_back(half - 3 * sixteenthDigit);
        values.push_back(half - 0.6 * sixteenthDigit);
        values.push_back(half - 0.4 * sixteenthDigit);
    }
    return values;
}

// The cents counted from the exact value are the 16-digit form's cents whenever
// they are given; they are given for nearly every amount, and left to the form
// where the two roundings part.
TEST(DecimalForm, QuickCentsAgreeWithThe16DigitForm) {
    std::mt19937_64 random(1200);
    std::vector<double> values = nearHalfCents(20000);
    std::uniform_real_distribution<double> amount(0, 1e9);
    std::uniform_real_distribution<double> magnitude(-8, 9);
    std::vector<double> amounts;
    for (int k = 0; k < 20000; ++k) {
        amounts.push_back(std::round(amount(random) * 100) / 100);  // whole cents
        amounts.push_back(amount(random) * 0.085 / 12);             // a month's interest
        amounts.push_back(std::pow(10.0, magnitude(random)));
    }
    values.insert(values.end(), amounts.begin(), amounts.end());
    for (double edge : {1e9, 0x1p-1022, 0x1p-1074, 0.0, 1.0, 0.005}) {
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 0.0));
        values.push_back(std::nextafter(edge, INFINITY));
    }
    int parted = 0;
    for (double value : values) {
        const auto quick = quickCents(value);
        const std::uint64_t expected = centsOf(exactDecimalForm(value));
        if (quick) {
            ASSERT_LT(value, 1e9) << std::hexfloat << value;
            ASSERT_EQ(*quick, expected) << std::hexfloat << value;
        }
        // Where the exact value and the 16-digit form round apart, quickCents must
        // have stayed out.
        const auto exactHundredths = static_cast<long double>(value) * 100;
        if (value < 1e9 &&
            static_cast<std::uint64_t>(std::floor(exactHundredths + 0.5L)) != expected) {
            ++parted;
            EXPECT_FALSE(quick) << std::hexfloat << value;
        }
    }
    EXPECT_GT(parted, 100);  // the half cents below the double rounding were seen
    int decided = 0;
    for (double value : amounts) {
        decided += quickCents(value) ? 1 : 0;
    }
    EXPECT_GT(decided, static_cast<int>(amounts.size()) * 99 / 100);
    EXPECT_FALSE(quickCents(NAN));
    EXPECT_FALSE(quickCents(INFINITY));
    EXPECT_FALSE(quickCents(1e9));
}

}  // namespace
}  // namespace varno
