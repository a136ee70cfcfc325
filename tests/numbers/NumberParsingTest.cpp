#include "numbers/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

// The expected result beyond the range of a double: this finite value, negated for negative texts,
// and not infinity.
constexpr double largest = std::numeric_limits<double>::max();

struct ParseCase {
    std::string text;
    double value;
};

// The case in a failure message and in the test's name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.text);
}

std::string repeated(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// The long rows sit on the edges of the range. "&O1" with 341 zeros is 8^341 = 2^1023, which still
// fits, while "&O2" doubles it to 2^1024 and gives the largest double. A 1 with 399 zeros is out
// of range by itself, yet with "e-399" it must give 1, so the exponent has to count before the
// range is judged.
const std::vector<ParseCase> parseCases = {
    // The examples every numeric answer relies on.
    {"10.5", 10.5},
    {"1e3", 1000},
    {"&H1F", 31},
    {"8,5", 8},
    {"1E", 1},
    {"", 0},
    {"12abc", 12},
    {"$100", 0},
    {"abc", 0},
    {"1 000", 1000},
    {"10.5%", 10.5},
    {"12#", 12},
    {"12&", 12},
    // Blanks: skipped before, ignored inside.
    {"  -5", -5},
    {"\t\n 42", 42},
    {"- 5", -5},
    {"1\r2", 12},
    {"1 . 5", 1.5},
    {"1 e 2", 100},
    {"  12  ", 12},
    // Signs, points and exponents.
    {"+7", 7},
    {".5", 0.5},
    {"5.", 5},
    {"-.25", -0.25},
    {"1.2.3", 1.2},
    {"1D2", 100},
    {"1d-2", 0.01},
    {"2.5E+3", 2500},
    {"1e+", 1},
    {"1e-", 1},
    {"1ee5", 1},
    {"1e5e5", 100000},
    {"0.1", 0.1},
    {"123456789012345678", 123456789012345678.0},
    {"-0", 0},
    // Lone signs and points.
    {"-", 0},
    {"+", 0},
    {".", 0},
    {"-.", 0},
    {"+-1", 0},
    {"..5", 0},
    {"e5", 0},
    {"-e5", 0},
    // Other bases: non-negative whole numbers, no blanks inside.
    {"&HFFFF", 65535},
    {"&hff", 255},
    {"&H7fffFFFF", 2147483647},
    {"&O17", 15},
    {"&o17", 15},
    {"&17", 15},
    {"  &10", 8},
    {"&", 0},
    {"&H", 0},
    {"&O", 0},
    {"&8", 0},
    {"&H 1F", 0},
    {"&HFFFFFFFFFFFF", 281474976710655.0},
    {"&H1G", 1},
    {"-&H10", 0},
    // The range of a double.
    {"1e308", 1e308},
    {"1.7976931348623157e308", largest},
    {"1.7976931348623159e308", largest},
    {"1e999", largest},
    {"-1e999", -largest},
    {"1e99999999999999999999999999", largest},
    {"1e-99999999999999999999999999", 0},
    {"1e-999", 0},
    {"5e-324", 5e-324},
    {"&H" + std::string(300, 'F'), largest},
    {"&H1" + std::string(255, '0'), std::ldexp(1.0, 1020)},
    {"&O1" + std::string(341, '0'), std::ldexp(1.0, 1023)},
    {"&O2" + std::string(341, '0'), largest},
    // Numbers of 400 digits, converted to the nearest double.
    {"1" + std::string(399, '0'), largest},
    {"1" + std::string(399, '0') + "e-399", 1},
    {"0." + std::string(399, '3'), 1.0 / 3.0},
    {std::string(400, '0') + "7", 7},
    {"." + std::string(399, '0') + "1e400", 1},
    {"1" + repeated(" 0", 399) + "E-399", 1},
};

// Each row becomes a test of its own, so one failing text does not hide the others.
class NumberParsingCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberParsingCases, ReadsTheLeadingNumber) {
    const ParseCase& c = GetParam();
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero needs its own test below. The
    // message is cut to 60 characters because some texts run to hundreds.
    EXPECT_EQ(parseNumber(c.text), c.value) << "text: " << c.text.substr(0, 60);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberParsingCases, ::testing::ValuesIn(parseCases));

TEST(NumberParsing, NoNumberIsAPositiveZero) {
    for (const char* text : {"-0", "-", "-.0e5", "-1e-999", "-0000"}) {
        EXPECT_FALSE(std::signbit(parseNumber(text))) << text;
    }
}

// The nearest double even where the digits lie a hair beyond a halfway point.
TEST(NumberParsing, RoundsToTheNearestDouble) {
    // 2^53 + 1 lies halfway between two doubles and goes to the even one.
    EXPECT_EQ(parseNumber("9007199254740993"), 9007199254740992.0);
    // One more digit far down the text puts it past halfway.
    EXPECT_EQ(parseNumber("9007199254740993." + std::string(380, '0') + "1"), 9007199254740994.0);
    // Ties must go both ways: 2^53 + 1 goes down to 2^53, and 2^53 + 3 goes up to 2^53 + 4, so
    // neither cutting off nor always rounding up would pass.
    EXPECT_EQ(parseNumber("&H20000000000001"), 9007199254740992.0);
    EXPECT_EQ(parseNumber("&H20000000000003"), 9007199254740996.0);
    EXPECT_EQ(parseNumber("&O400000000000000001"), 9007199254740992.0);
}

// Random decimal texts against the C library's own conversion.
TEST(NumberParsing, AgreesWithTheCLibraryOnDecimalTexts) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 40), exponent(-330, 330);
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        const int digits = length(random);
        // A point equal to digits is never reached in the loop and leaves the text without one:
        // with three digits, 0 gives ".123" and 3 gives "123".
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(random));
        }
        text += 'e' + std::to_string(exponent(random));
        const double expected = std::strtod(text.c_str(), nullptr);
        // strtod reports overflow as infinity where parseNumber stops at the largest double. The
        // texts carry no minus sign, so only the positive limit can occur.
        if (std::isinf(expected)) {
            EXPECT_EQ(parseNumber(text), largest) << text;
        } else {
            EXPECT_EQ(parseNumber(text), expected) << text;
        }
    }
}

TEST(NumberParsing, ReadingTellsWhereTheNumberEnds) {
    struct EndCase {
        const char* text;
        // Index of the first character not read; blanks after the number count as read, so "12
        // abc" ends at 3.
        std::size_t end;
        bool found;
        // False once a point or an exponent letter is read, even without exponent digits as in
        // "1E"; it stays true when nothing is found.
        bool wholeDigits;
        bool overflow;
    };
    const std::vector<EndCase> cases = {
        {"12 abc", 3, true, true, false}, {"  -5", 4, true, true, false},
        {"1.5x", 3, true, false, false},  {"1e5%", 3, true, false, false},
        {"1E", 2, true, false, false},    {"&H1F%", 4, true, true, false},
        {"&H 1", 2, true, true, false},   {"abc", 0, false, true, false},
        {"   ", 3, false, true, false},   {"-", 1, true, true, false},
        {"1e999 ", 6, true, false, true}, {"&H", 2, true, true, false},
    };
    for (const EndCase& c : cases) {
        const NumberReading reading = readNumber(c.text);
        EXPECT_EQ(reading.end, c.end) << c.text;
        EXPECT_EQ(reading.found, c.found) << c.text;
        EXPECT_EQ(reading.wholeDigits, c.wholeDigits) << c.text;
        EXPECT_EQ(reading.overflow, c.overflow) << c.text;
    }
}

// Lines of odd characters of every length up to 255, and some far longer:
// every one reads as an ordinary number and no reading runs past the text.
TEST(NumberParsing, OddTextsGiveOrdinaryNumbers) {
    const std::string alphabet = "0123456789 .eEdD+-&HhOo,\t\n\r%#!$xF\x01\xff";
    std::mt19937 random(7);
    // Both bounds are inclusive, hence the - 1 to stay inside the alphabet.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (std::size_t size : {0, 1, 2, 3, 8, 40, 254, 255, 256, 5000}) {
        for (int n = 0; n < 200; ++n) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i) {
                text += alphabet[pick(random)];
            }
            const NumberReading reading = readNumber(text);
            ASSERT_TRUE(std::isfinite(reading.value)) << text;
            ASSERT_LE(reading.end, text.size()) << text;
            // Equality is meaningful here because the check above has ruled out NaN, which never
            // equals itself.
            ASSERT_EQ(parseNumber(text), reading.value);
        }
    }
}

}  // namespace
}  // namespace varno
