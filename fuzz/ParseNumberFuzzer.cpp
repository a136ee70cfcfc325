// parseNumber on any text: it never fails, never gives NaN or an infinity, and
// reads what it reads the same way whatever follows; numbers in the plain
// decimal form read as the C library reads them, in either exponent letter
// and with blanks inside.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzCheck.h"
#include "numbers/NumberParsing.h"

namespace {

using varno::fuzz::quoted;
using varno::fuzz::shownDouble;

constexpr double largestDouble = std::numeric_limits<double>::max();

// Digit places of the decimal made from the input, and the exponent range it spans.
constexpr std::size_t maxDerivedDigits = 40;
constexpr int derivedExponentSpan = 701;  // exponents -350 to 350

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string both(const std::string& text, double seen, double expected) {
    return quoted(text) + " read as " + shownDouble(seen) + ", expected " + shownDouble(expected);
}

// The C library's reading of a decimal in the plain form, with an overflow
// giving the largest double of its sign as parseNumber gives it.
double libraryReading(const std::string& text) {
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (std::isinf(value)) {
        return std::copysign(largestDouble, value);
    }
    return value;
}

// Properties that hold for every text.
void checkAnyText(const std::string& text) {
    const varno::NumberReading reading = varno::readNumber(text);
    const double value = varno::parseNumber(text);
    FUZZ_CHECK(sameDouble(value, reading.value), both(text, value, reading.value));
    FUZZ_CHECK(std::isfinite(value), quoted(text) + " read as " + shownDouble(value));
    FUZZ_CHECK(reading.end <= text.size(), quoted(text) + " ends past its end");
    FUZZ_CHECK(!reading.overflow || std::fabs(value) == largestDouble,
               quoted(text) + " overflows as " + shownDouble(value));
    FUZZ_CHECK(reading.found || value == 0, quoted(text) + " found nothing but reads non-zero");
    // A comma never continues a number of any form: what was read stays read.
    const double withComma = varno::parseNumber(text + ",");
    FUZZ_CHECK(sameDouble(withComma, value), both(text + ",", withComma, value));
}

// A decimal in the plain form built from the input: a sign, up to 40 digits,
// maybe a point, and an exponent from -350 to 350.
std::string derivedDecimal(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return {};
    }
    std::string text = (data[0] & 1) ? "-" : ((data[0] & 2) ? "+" : "");
    const std::size_t count = std::min(size - 3, maxDerivedDigits);
    const std::size_t point = (data[0] >> 2) % (count + 1);
    const bool hasPoint = (data[0] & 0x80) != 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (hasPoint && k == point) {
            text += '.';
        }
        text += static_cast<char>('0' + data[3 + k] % 10);
    }
    const int exponent = ((data[1] << 8) | data[2]) % derivedExponentSpan - derivedExponentSpan / 2;
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

// The same decimal read three ways: as written, with a "D" exponent, and
// with blanks, tabs and line ends scattered through it.
void checkDerivedDecimal(const std::uint8_t* data, std::size_t size) {
    const std::string text = derivedDecimal(data, size);
    if (text.empty()) {
        return;
    }
    const double expected = libraryReading(text);
    const double value = varno::parseNumber(text);
    FUZZ_CHECK(sameDouble(value, expected) || (value == 0 && expected == 0),
               both(text, value, expected));

    std::string withD = text;
    withD[withD.find('E')] = (data[1] & 1) ? 'D' : 'd';
    const double dValue = varno::parseNumber(withD);
    FUZZ_CHECK(sameDouble(dValue, value), both(withD, dValue, value));

    static constexpr char blanks[] = {' ', '\t', '\n', '\r'};
    std::string spaced;
    for (std::size_t k = 0; k < text.size(); ++k) {
        spaced += text[k];
        const std::uint8_t pick = data[k % size];
        if (pick & 0x10) {
            spaced += blanks[pick & 3];
        }
    }
    const double spacedValue = varno::parseNumber(spaced);
    FUZZ_CHECK(sameDouble(spacedValue, value), both(spaced, spacedValue, value));
}

// Hexadecimal and octal numbers short enough for an unsigned 64-bit reading.
void checkBasedNumber(const std::string& text) {
    std::size_t start = 0;
    int base = 0;
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        start = 2;
        base = 16;
    } else if (text.size() > 1 && text[0] == '&') {
        start = (text[1] == 'O' || text[1] == 'o') ? 2 : 1;
        base = 8;
    } else {
        return;
    }
    const std::string digits = text.substr(start);
    const char* valid = base == 16 ? "0123456789abcdefABCDEF" : "01234567";
    if (digits.empty() || digits.find_first_not_of(valid) != std::string::npos) {
        return;
    }
    const std::size_t significant =
        digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
    if (significant > (base == 16 ? 16u : 21u)) {
        return;
    }
    const double expected = static_cast<double>(std::strtoull(digits.c_str(), nullptr, base));
    const double value = varno::parseNumber(text);
    FUZZ_CHECK(sameDouble(value, expected), both(text, value, expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkAnyText(text);
    checkDerivedDecimal(data, size);
    checkBasedNumber(text);
    return 0;
}
