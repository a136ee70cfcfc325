#include "numbers/NumberRendering.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

// The masks the program uses.
const std::vector<std::string> masksInUse = {"######.##", "#######.##", "########.##",
                                             "#########.##", "###########.##"};

struct RenderingCase {
    const char* label;
    double value;
    const char* mask;  // nullptr: the plain rendering
    const char* rendering;
};

// Every rendering the program's outputs rely on, plain and masked, including
// the overflow forms; '_' stands for a blank to keep the fields countable.
std::vector<RenderingCase> renderingCases() {
    return {
        // The plain rendering: a sign place, then fixed or exponent notation.
        {"zero", 0.0, nullptr, "_0"},
        {"negative zero shows no sign", -0.0, nullptr, "_0"},
        {"a year", 1997, nullptr, "_1997"},
        {"one decimal", 10.5, nullptr, "_10.5"},
        {"negative", -3.25, nullptr, "-3.25"},
        {"negative below 1 has no 0 before the point", -0.5, nullptr, "-.5"},
        {"below 0.1", 0.05, nullptr, "_.05"},
        {"0.1 + 0.2 rounds to 16 digits", 0.1 + 0.2, nullptr, "_.3"},
        {"1/3", 1.0 / 3.0, nullptr, "_.3333333333333333"},
        {"2/3: the double lies below 2/3", 2.0 / 3.0, nullptr, "_.6666666666666666"},
        {"1/15 has 17 places after the point", 1.0 / 15.0, nullptr, "_6.666666666666667D-02"},
        {"rounded to 16 digits", 123456.78901234567, nullptr, "_123456.7890123457"},
        {"16 places after the point", 1e-16, nullptr, "_.0000000000000001"},
        {"17 places after the point", 1.5e-16, nullptr, "_1.5D-16"},
        {"17 digits before the point", 1e16, nullptr, "_1D+16"},
        {"three-digit exponent", 1e150, nullptr, "_1D+150"},
        {"trailing zeros of an integer", 150000, nullptr, "_150000"},
        {"16 digits before the point", 1234567890123456.0, nullptr, "_1234567890123456"},
        {"17 digits rounded up", 12345678901234567.0, nullptr, "_1.234567890123457D+16"},
        {"a carry through 16 nines (9.99999999999999999954e-8)", 1e-7, nullptr, "_.0000001"},
        {"a carry in exponent notation", 1e24, nullptr, "_1D+24"},
        {"negative exponent notation", -1e-22, nullptr, "-1D-22"},
        {"the double below 1e-20 keeps 16 nines", -1e-20, nullptr, "-9.999999999999999D-21"},
        {"the largest double", 1.7976931348623157e308, nullptr, "_1.797693134862316D+308"},
        {"the smallest double", 4.9406564584124654e-324, nullptr, "_4.940656458412465D-324"},
        {"a tiny negative", -1e-300, nullptr, "-1D-300"},
        {"negative whole number", -1, nullptr, "-1"},
        {"2^53", 9007199254740992.0, nullptr, "_9007199254740992"},
        {"the last double below 1e16", 9999999999999998.0, nullptr, "_9999999999999998"},
        {"the last negative above -1e16", -9999999999999998.0, nullptr, "-9999999999999998"},
        {"a half above a whole number rounds to 16 digits", 4503599627370495.5, nullptr,
         "_4503599627370496"},
        {"the first double above 1e16", 10000000000000002.0, nullptr, "_1D+16"},
        {"2^63", 9223372036854775808.0, nullptr, "_9.223372036854776D+18"},

        // Masks with 9 whole places.
        {"cents rounded", 1234.567, "#########.##", "_____1234.57"},
        {"negative cents rounded", -1234.567, "#########.##", "____-1234.57"},
        {"whole amount", 150000, "#########.##", "___150000.00"},
        {"0 before the point", 0.5, "#########.##", "________0.50"},
        {"zero", 0, "#########.##", "________0.00"},
        {"negative zero shows no sign", -0.0, "#########.##", "________0.00"},
        {"below half a cent", 0.004, "#########.##", "________0.00"},
        {"half a cent rounds up", 0.005, "#########.##", "________0.01"},
        {"just below half a cent", 0.0049, "#########.##", "________0.00"},
        {"nearly a cent", 0.0099, "#########.##", "________0.01"},
        {"below a tenth of a cent", 0.0004, "#########.##", "________0.00"},
        {"negative rounding to zero keeps its sign", -0.001, "#########.##", "_______-0.00"},
        {"negative far below a cent keeps its sign", -0.0004, "#########.##", "_______-0.00"},
        {"16 digits first: 2.675", 2.675, "#########.##", "________2.68"},
        {"16 digits first: 1.005", 1.005, "#########.##", "________1.01"},
        {"cents carry to a new digit", 99.995, "#########.##", "______100.00"},
        {"rounds up to 1", 0.999, "#########.##", "________1.00"},
        {"fills the mask exactly", 123456789.125, "#########.##", "123456789.13"},
        {"negative fills the mask exactly", -12345678.5, "#########.##", "-12345678.50"},
        {"one place too many after the carry", 999999999.999, "#########.##", "%1000000000.00"},
        {"the sign takes the place", -999999999.5, "#########.##", "%-999999999.50"},
        {"three places too many", 123456789012.34, "#########.##", "%123456789012.34"},
        {"16 digits first: 0.995", 0.995, "#########.##", "________1.00"},
        {"16 digits first: 999.995", 999.995, "#########.##", "_____1000.00"},
        {"below .995 by more than the 16 digits move", 0.99499999, "#########.##", "________0.99"},
        {"just above half a cent", 0.0050000001, "#########.##", "________0.01"},
        {"a tiny negative shows its sign", -5e-324, "#########.##", "_______-0.00"},
        {"the last amount below 1e9", 999999999.99, "#########.##", "999999999.99"},
        {"the last double below 1e9 carries", 999999999.99999988, "#########.##", "%1000000000.00"},
        {"1e9", 1e9, "#########.##", "%1000000000.00"},
        {"the first double above 1e9", 1000000000.0000001, "#########.##", "%1000000000.00"},

        // Masks with 6 whole places.
        {"fits", 599.55, "######.##", "___599.55"},
        {"overflow after rounding", 999999.999, "######.##", "%1000000.00"},
        {"negative overflow", -1234567.891, "######.##", "%-1234567.89"},
        {"exponent form", 12345678901.5, "######.##", "%_12345.68D+06"},
        {"four places too many", 1234567890.12, "######.##", "%1234567890.12"},
        {"five places too many: exponent form", 12345678901.23, "######.##", "%_12345.68D+06"},
        {"negative exponent form", -12345678901.5, "######.##", "%-12345.68D+06"},
        {"negative four too many with the sign", -123456789.12, "######.##", "%-123456789.12"},
        {"negative five too many with the sign", -1234567890.12, "######.##", "%-12345.68D+05"},
        {"below 1e9, five too many after the carry", -999999999.995, "######.##", "%-10000.00D+05"},
        {"below 1e9, four too many after the carry", 999999999.995, "######.##", "%1000000000.00"},
        {"exponent form rounding carries", 99999999999.96, "######.##", "%_10000.00D+07"},
        {"exponent of 100 or more", 1.2345678e120, "######.##", "%_12345.68D+%6"},
        {"the largest double", 1.7976931348623157e308, "######.##", "%_17976.93D+%4"},

        // The other masks in use.
        {"7 places", 1234567.891, "#######.##", "1234567.89"},
        {"7 places, below 1", 0.25, "#######.##", "______0.25"},
        {"8 places", -98765.4321, "########.##", "__-98765.43"},
        {"11 places", 12345678901.234, "###########.##", "12345678901.23"},
        {"11 places overflow", 123456789012.3, "###########.##", "%123456789012.30"},
    };
}

std::string withBlanks(const char* text) {
    std::string result(text);
    for (char& c : result) {
        if (c == '_') {
            c = ' ';
        }
    }
    return result;
}

TEST(NumberRendering, TableOfRenderings) {
    for (const RenderingCase& c : renderingCases()) {
        const std::string actual =
            c.mask ? maskRendering(c.value, c.mask) : plainRendering(c.value);
        EXPECT_EQ(actual, withBlanks(c.rendering))
            << c.label << ": " << (c.mask ? c.mask : "plain") << " of " << c.value;
    }
}

TEST(NumberRendering, RefusesTextThatIsNoMask) {
    for (const char* notAMask : {"", "#####", ".##", "##.#a", "#.#.#", "$##.##", "##.##."}) {
        EXPECT_ANY_THROW(maskRendering(1.0, notAMask)) << notAMask;
    }
}

// Non-finite values cannot arise from the trapped arithmetic, but a rendering
// never fails: infinities show as the largest double, NaN as zero.
TEST(NumberRendering, NonFiniteValuesStillRender) {
    EXPECT_EQ(plainRendering(INFINITY), " 1.797693134862316D+308");
    EXPECT_EQ(plainRendering(-INFINITY), "-1.797693134862316D+308");
    EXPECT_EQ(plainRendering(NAN), " 0");
    EXPECT_EQ(maskRendering(NAN, "######.##"), "     0.00");
    EXPECT_EQ(maskRendering(-INFINITY, "######.##"), "%-17976.93D+%4");
}

// Random values of every size a money column can see, negative ones included.
std::vector<double> moneyLikeValues(std::size_t count) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> power(-5, 17);
    std::vector<double> values;
    for (std::size_t k = 0; k < count; ++k) {
        double value = mantissa(random) * std::pow(10.0, power(random));
        if (k % 3 == 0) {
            value = std::round(value * 100) / 100;  // whole cents, as amounts are
        }
        values.push_back(k % 2 ? -value : value);
    }
    return values;
}

// Whole numbers of every size up to 1e17, negative ones included, and the
// ones next to 1e16, where the plain rendering turns to exponent notation.
std::vector<double> wholeNumbers(std::size_t count) {
    std::mt19937_64 random(1995);
    std::uniform_real_distribution<double> power(0, 17);
    std::vector<double> values;
    for (std::size_t k = 0; k < count; ++k) {
        const double value = std::floor(std::pow(10.0, power(random)));
        values.push_back(k % 2 ? -value : value);
    }
    double below = 1e16;
    double above = 1e16;
    for (int k = 0; k < 20; ++k) {
        values.push_back(below = std::nextafter(below, 0.0));
        values.push_back(above = std::nextafter(above, INFINITY));
    }
    return values;
}

// Reads a rendering back: "D" exponents as "e".
double readBack(std::string text) {
    for (char& c : text) {
        if (c == 'D') {
            c = 'e';
        }
    }
    return std::strtod(text.c_str(), nullptr);
}

// A field is exactly as wide as its mask unless it starts with "%"; an
// overflowing field is longer, and a field read back is the value to the cent
// (to the mask's places of digits in the exponent form).
TEST(NumberRendering, MaskedFieldsKeepTheirWidthAndValue) {
    for (const std::string& mask : masksInUse) {
        const auto maskWidth = mask.size();
        const int wholePlaces = static_cast<int>(mask.find('.'));
        for (double value : moneyLikeValues(4000)) {
            const std::string field = maskRendering(value, mask);
            SCOPED_TRACE(mask + " of " + std::to_string(value) + " gives [" + field + "]");
            if (field[0] != '%') {
                ASSERT_EQ(field.size(), maskWidth);
                EXPECT_NEAR(readBack(field), value, 0.005 + std::fabs(value) * 1e-15);
                continue;
            }
            ASSERT_GE(field.size(), maskWidth + 2);
            ASSERT_LE(field.size(), maskWidth + 5);
            EXPECT_GT(std::fabs(value), std::pow(10.0, wholePlaces - (value < 0 ? 1 : 0)) - 0.01);
            if (field.find('D') == std::string::npos) {
                EXPECT_NEAR(readBack(field.substr(1)), value, 0.005 + std::fabs(value) * 1e-15);
            } else if (field.find("D+%") == std::string::npos) {
                // W + 1 digits, the first of them not 0: within half a unit of the last.
                const double relativeUnit = std::pow(10.0, -wholePlaces);
                EXPECT_NEAR(readBack(field.substr(1)), value, std::fabs(value) * relativeUnit);
            }
        }
    }
}

// Doubles of every exponent, from random bit patterns.
std::vector<double> randomDoubles(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<double> values;
    while (values.size() < count) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    return values;
}

// The 16-digit decimal nearest to the exact value, halves up in magnitude, as
// a text strtod reads: the C library's exact conversion, which rounds halves
// to even, with the exact halves rounded up here.
std::string nearest16DigitDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", value);  // 17 digits
    std::string seventeen(text);
    const auto e = seventeen.find('e');
    bool exactHalf = seventeen[e - 1] == '5';
    if (exactHalf) {
        std::vector<char> exact(900);
        std::snprintf(exact.data(), exact.size(), "%.800e", value);
        exactHalf =
            std::string(exact.data() + e, 800 - 16).find_first_not_of('0') == std::string::npos;
    }
    if (!exactHalf) {
        std::snprintf(text, sizeof text, "%.15e", value);
        return text;
    }
    // "d.ddddddddddddddd5e+X": the first 16 digits as an integer, plus one.
    const std::size_t first = value < 0 ? 1 : 0;
    std::string digits = seventeen.substr(first, e - first);
    digits.erase(digits.find('.'), 1);
    digits.pop_back();
    const long long roundedUp = std::stoll(digits) + 1;
    const int exponent = std::atoi(seventeen.c_str() + e + 1) - 15;
    return (value < 0 ? "-" : "") + std::to_string(roundedUp) + "e" + std::to_string(exponent);
}

// The plain rendering is the nearest 16-digit decimal, laid out so that a
// reader finds that decimal again; so read back it gives the same double
// whenever 16 digits identify the double.
TEST(NumberRendering, PlainRenderingReadsBackAsTheNearest16DigitDecimal) {
    std::vector<double> values = randomDoubles(20000, 7);
    for (double value : moneyLikeValues(20000)) {
        values.push_back(value);
    }
    for (double half : {1234567890123456.5, -0.5000000000000005, 60784114759347.125}) {
        values.push_back(half);
    }
    for (double value : wholeNumbers(5000)) {
        values.push_back(value);
    }
    int identified = 0;
    for (double value : values) {
        const std::string reference = nearest16DigitDecimal(value);
        const double nearest16 = std::strtod(reference.c_str(), nullptr);
        const std::string rendering = plainRendering(value);
        ASSERT_EQ(readBack(rendering), nearest16) << rendering << " for " << reference;
        if (nearest16 == value) {
            ++identified;
        }
        ASSERT_LE(rendering.size(), 23u) << rendering;
    }
    // Most doubles need 17 digits, but amounts do not: both kinds were seen.
    EXPECT_GT(identified, 15000);
    EXPECT_LT(identified, static_cast<int>(values.size()));
}

}  // namespace
}  // namespace varno

namespace varno::testing {

// Without a field the cents are those a mask shows: the same rounding of the
// 16-digit form, a 0 before the point below 1, a minus kept on a negative zero
// cent, and no "%" however wide the amount.
TEST(NumberRendering, CentsAsTheMaskRoundsThem) {
    const struct {
        double value;
        std::string cents;
    } cases[] = {
        {0, "0.00"},
        {0.004, "0.00"},
        {0.005, "0.01"},
        {0.05, "0.05"},
        {-0.001, "-0.00"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {708.3333333333333, "708.33"},
        {-1234.567, "-1234.57"},
        {999999999.999, "1000000000.00"},
        {123456789012.34, "123456789012.34"},
        {1e300, "1" + std::string(300, '0') + ".00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(centsRendering(c.value), c.cents) << c.value;
    }
    // Where the widest mask holds the amount, the two agree digit for digit.
    for (double value : {0.125, 99939.42, 5.91, -60.58, 1e15 + 0.5, 3.0 / 7}) {
        const std::string field = maskRendering(value, "#############################.##");
        EXPECT_EQ(centsRendering(value), field.substr(field.find_first_not_of(' '))) << value;
    }
}

}  // namespace varno::testing
