/*
 * Feeds typed lines to convertEntry, as numbers and as text, and compares the outcome with tables
 * of expected results. Each table row becomes one parameterized test, which checks accepted()
 * first and reads the value only for a taken line. Number refusals also pin down the failure text,
 * while text entries must leave it empty in either outcome. A last test runs random lines through
 * both kinds and checks only general limits, so it reaches input that the tables don't list.
 */
#include "console/EntryConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

// What a typed line turns into: a value, or a refusal with or without a failure text.
struct NumberCase {
    std::string line;
    bool accepted;
    double value;         // when accepted
    std::string failure;  // when refused: "", "Overflow" or "Type mismatch"
};

// The case in a failure message and in the test's name.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.line);
}

NumberCase takes(std::string line, double value) {
    return {std::move(line), true, value, ""};
}
// The value 0 is not compared for a refused line. Leaving out the failure means the refusal must
// come without a text, which the test checks as strictly as the other two.
NumberCase refuses(std::string line, std::string failure = "") {
    return {std::move(line), false, 0, std::move(failure)};
}

// Values are compared exactly, so each expected number must be the very double the conversion
// gives. Two orders of work are pinned down here. A malformed tail outranks the range: "1e999"
// fails with "Overflow", but "1e999x" is refused without a text. The exponent counts before the
// range is judged: 1 with 399 zeros is too large by itself, yet with "e-399" it gives 1.
const std::vector<NumberCase> numberCases = {
    // Answers the screens see every day.
    takes("", 0),
    takes("   ", 0),
    takes("  12  ", 12),
    takes("1 000", 1000),
    takes("-5", -5),
    takes("12#", 12),
    takes("12!", 12),
    takes("12 #", 12),
    takes("12#  ", 12),
    takes("\t\n12", 12),
    takes("8.5", 8.5),
    takes("1e3", 1000),
    takes("1D2", 100),
    takes("1E", 1),
    takes("12 ", 12),  // Right at the end of 12
    takes("&H1F", 31),
    takes("&HFFFFFFFFFFFF", 281474976710655.0),
    takes("1e-999", 0),
    refuses("12abc"),
    refuses("abc"),
    refuses("1,5"),
    refuses("1.2.3"),
    refuses("$100"),
    refuses("12##"),
    refuses("12#x"),
    refuses("#"),
    refuses("%"),
    refuses("12 34 x"),
    refuses("&H 1F"),
    refuses("1e5e5"),
    // Lone signs and points read as 0.
    takes("-", 0),
    takes("+", 0),
    takes(".", 0),
    takes("-.", 0),
    refuses("+-"),
    refuses("e5"),
    // "%" needs plain digits from -32768 to 32767.
    takes("12%", 12),
    takes("-32768%", -32768),
    takes("32767%", 32767),
    takes("0%", 0),
    takes("-%", 0),
    takes("&H7FFF%", 32767),
    refuses("32768%", "Type mismatch"),
    refuses("-32769%", "Type mismatch"),
    refuses("40000%", "Type mismatch"),
    refuses("10.5%", "Type mismatch"),
    refuses("1.%", "Type mismatch"),
    refuses("1e2%", "Type mismatch"),
    refuses("&H8000%", "Type mismatch"),
    refuses(std::string(400, '9') + "%", "Type mismatch"),
    refuses("12%x"),
    // "&" needs plain digits in the 32-bit signed range.
    takes("12&", 12),
    takes("2147483647&", 2147483647),
    takes("-2147483648&", -2147483648.0),
    refuses("2147483648&", "Type mismatch"),
    refuses("-2147483649&", "Type mismatch"),
    refuses("1.5&", "Type mismatch"),
    refuses("1.5&H1"),
    // Too large for a double.
    refuses("1e999", "Overflow"),
    refuses("-1e999", "Overflow"),
    refuses("1e999#", "Overflow"),
    refuses("1" + std::string(400, '0'), "Overflow"),
    refuses("&H" + std::string(300, 'F'), "Overflow"),
    refuses("1e999x"),
    takes("1.7976931348623157e308", std::numeric_limits<double>::max()),
    refuses("1.7976931348623159e308", "Overflow"),
    // Long numbers.
    takes(std::string(255, '1').substr(0, 20) + "e-19", 1.1111111111111111111),
    takes("1" + std::string(399, '0') + "e-399", 1),
    takes("0." + std::string(399, '3'), 1.0 / 3.0),
    refuses(std::string(254, '1') + "x"),
};

class NumberEntryCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberEntryCases, ConvertsTheLine) {
    const NumberCase& c = GetParam();
    const EntryConversion conversion = convertEntry(EntryKind::Number, c.line);
    // A mismatch must end the test here, because the branch below dereferences the optional value.
    ASSERT_EQ(conversion.accepted(), c.accepted) << "line: " << c.line.substr(0, 60);
    if (c.accepted) {
        EXPECT_EQ(std::get<double>(*conversion.value), c.value) << c.line.substr(0, 60);
        EXPECT_EQ(conversion.failureText, "");
    } else {
        EXPECT_EQ(conversion.failureText, c.failure) << c.line.substr(0, 60);
    }
}

// Without a name generator gtest numbers the cases by their position, so a row inserted in the
// table shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Lines, NumberEntryCases, ::testing::ValuesIn(numberCases));

struct TextCase {
    std::string line;
    bool accepted;
    std::string value;
};

// The case in a failure message and in the test's name.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.line);
}

// A comma outside quotes refuses the line; inside them it is kept. A quote opens a quoted text
// only as the first character after leading white space, so a"b stays as typed. After the closing
// quote only blanks may follow, and without a closing quote the text runs to the end of the line:
// a quote and 254 commas give 254 commas.
const std::vector<TextCase> textCases = {
    {"  x  ", true, "x"},
    {"x", true, "x"},
    {"", true, ""},
    {"   ", true, ""},
    {"\t\n x", true, "x"},
    {"x\t", true, "x\t"},  // only blanks are dropped at the end
    {"12 ", true, "12"},
    {"John Smith", true, "John Smith"},
    {"a\"b", true, "a\"b"},
    {"100,000", false, ""},
    {",", false, ""},
    {"x,", false, ""},
    {"\"100,000\"", true, "100,000"},
    {"  \" quoted, kept \"  ", true, " quoted, kept "},
    {"\"no closing quote, ok", true, "no closing quote, ok"},
    {"\"\"", true, ""},
    {"\"", true, ""},
    {"\"a\"b", false, ""},
    {"\"a\",b", false, ""},
    {"\"a\" \"b\"", false, ""},
    {"\x01\x02\x7f", true, "\x01\x02\x7f"},
    {std::string(255, 'x'), true, std::string(255, 'x')},
    {std::string(254, 'x') + ",", false, ""},
    {"\"" + std::string(254, ','), true, std::string(254, ',')},
};

class TextEntryCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextEntryCases, ConvertsTheLine) {
    const TextCase& c = GetParam();
    const EntryConversion conversion = convertEntry(EntryKind::Text, c.line);
    ASSERT_EQ(conversion.accepted(), c.accepted) << "line: " << c.line;
    // Stands before the branch because it holds for taken and refused lines alike.
    EXPECT_EQ(conversion.failureText, "");
    if (c.accepted) {
        EXPECT_EQ(std::get<std::string>(*conversion.value), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TextEntryCases, ::testing::ValuesIn(textCases));

// Random lines of up to 255 characters of every code: each is either taken
// with an ordinary value or refused, with only the two failure texts.
TEST(EntryConversion, AnyLineIsTakenOrRefused) {
    // The fixed seed repeats the same lines on every run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> code(0, 255), size(0, 255);
    // Lines of purely random codes would seldom look like a number, so this alphabet gets the
    // conversion past its first characters.
    const std::string numberish = "0123456789 .eE+-&H%#!,";
    std::uniform_int_distribution<std::size_t> pick(0, numberish.size() - 1);
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        const int length = size(random);
        for (int i = 0; i < length; ++i) {
            // Odd rounds draw from all 256 codes, even rounds from the number-like alphabet.
            line += n % 2 ? static_cast<char>(code(random)) : numberish[pick(random)];
        }
        const EntryConversion number = convertEntry(EntryKind::Number, line);
        if (number.accepted()) {
            // An infinity must not come out as a value; a number too large has to be refused.
            ASSERT_TRUE(std::isfinite(std::get<double>(*number.value))) << line;
        } else {
            ASSERT_TRUE(number.failureText.empty() || number.failureText == "Overflow" ||
                        number.failureText == "Type mismatch");
        }
        const EntryConversion text = convertEntry(EntryKind::Text, line);
        if (text.accepted()) {
            // Conversion may drop blanks and quotes but must not add characters.
            ASSERT_LE(std::get<std::string>(*text.value).size(), line.size());
        }
        ASSERT_TRUE(text.failureText.empty());
    }
}

}  // namespace
}  // namespace varno
