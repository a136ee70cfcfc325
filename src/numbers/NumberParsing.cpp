#include "numbers/NumberParsing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace varno {

namespace {

// Decimal orders of magnitude beyond which a number surely overflows or
// surely reads as 0; the conversion decides the ones in between.
constexpr std::int64_t overflowOrder = 310;
constexpr std::int64_t underflowOrder = -330;
// Exponents are counted no further than this; beyond it the answer is the same.
constexpr std::int64_t exponentCap = 1'000'000'000;
// More hexadecimal digits than this (leading zeros dropped) are 2^1024 or more.
constexpr std::size_t maxHexDigits = 256;

constexpr double largestDouble = std::numeric_limits<double>::max();

bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Characters ignored anywhere inside a decimal number.
bool isInsideBlank(char c) {
    return isLeadingBlank(c) || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The nearest double to the integer `digits` times ten to `exponent`,
// flagging a number beyond the range of a double.
NumberReading decimalValue(std::string_view digits, std::int64_t exponent) {
    NumberReading reading;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return reading;
    }
    digits.remove_prefix(first);
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits.remove_suffix(digits.size() - 1 - last);

    // The value lies in [10^(order-1), 10^order).
    const std::int64_t order = static_cast<std::int64_t>(digits.size()) + exponent;
    if (order > overflowOrder) {
        reading.overflow = true;
        reading.value = largestDouble;
        return reading;
    }
    if (order < underflowOrder) {
        return reading;
    }
    std::string clean(digits);
    clean += 'e';
    clean += std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        reading.overflow = order > 0;
        value = reading.overflow ? largestDouble : 0.0;
    }
    reading.value = value;
    return reading;
}

// The nearest double to a whole number written in hexadecimal digits.
NumberReading hexValue(std::string_view digits) {
    NumberReading reading;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return reading;
    }
    digits.remove_prefix(first);
    double value = 0;
    const auto result = digits.size() > maxHexDigits
                            ? std::from_chars_result{digits.data(), std::errc::result_out_of_range}
                            : std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::hex);
    if (result.ec == std::errc::result_out_of_range) {
        reading.overflow = true;
        value = largestDouble;
    }
    reading.value = value;
    return reading;
}

// Octal digits rewritten as hexadecimal ones, three bits to each octal digit.
std::string octalAsHex(std::string_view octal) {
    std::string bits;
    bits.reserve(octal.size() * 3 + 3);
    for (char c : octal) {
        const int digit = c - '0';
        bits += (digit & 4) ? '1' : '0';
        bits += (digit & 2) ? '1' : '0';
        bits += (digit & 1) ? '1' : '0';
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    hex.reserve(bits.size() / 4);
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                           (bits[i + 3] - '0');
        hex += "0123456789abcdef"[nibble];
    }
    return hex;
}

// "&H" and hexadecimal digits, or "&", an optional "O" and octal digits: a
// non-negative whole number of any length. Blanks end it.
NumberReading readBasedNumber(std::string_view text, std::size_t i) {
    ++i;  // the "&"
    const bool hex = i < text.size() && (text[i] == 'H' || text[i] == 'h');
    if (hex || (i < text.size() && (text[i] == 'O' || text[i] == 'o'))) {
        ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && (hex ? isHexDigit(text[i]) : isOctalDigit(text[i]))) {
        ++i;
    }
    const std::string_view digits = text.substr(start, i - start);
    NumberReading reading = hex ? hexValue(digits) : hexValue(octalAsHex(digits));
    reading.end = i;
    reading.found = true;
    reading.wholeDigits = true;
    return reading;
}

}  // namespace

// Reads the leading number the way every numeric answer is read: a sign,
// digits with one point, an E or D exponent, blanks inside ignored, ending at
// the first character that cannot continue it.
NumberReading readNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isLeadingBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '&') {
        return readBasedNumber(text, i);
    }
    const auto skipBlanks = [&] {
        while (i < text.size() && isInsideBlank(text[i])) {
            ++i;
        }
    };
    const auto next = [&] {
        skipBlanks();
        return i < text.size() ? text[i] : '\0';
    };

    bool found = false;
    bool negative = false;
    if (next() == '+' || next() == '-') {
        negative = text[i] == '-';
        found = true;
        ++i;
    }

    std::string digits;
    std::int64_t fractionDigits = 0;
    bool point = false;
    bool mantissa = false;
    for (char c = next(); isDigit(c) || (c == '.' && !point); c = next()) {
        if (c == '.') {
            point = true;
        } else {
            digits += c;
            fractionDigits += point ? 1 : 0;
        }
        mantissa = true;
        ++i;
    }
    found = found || mantissa;

    bool exponentMark = false;
    std::int64_t exponent = 0;
    const char letter = next();
    if (mantissa && (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd')) {
        exponentMark = true;
        ++i;
        bool exponentNegative = false;
        if (next() == '+' || next() == '-') {
            exponentNegative = text[i] == '-';
            ++i;
        }
        for (char c = next(); isDigit(c); c = next()) {
            exponent = std::min(exponent * 10 + (c - '0'), exponentCap);
            ++i;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    skipBlanks();

    NumberReading reading = decimalValue(digits, exponent - fractionDigits);
    if (negative && reading.value != 0) {
        reading.value = -reading.value;
    }
    reading.end = i;
    reading.found = found;
    reading.wholeDigits = !point && !exponentMark;
    return reading;
}

double parseNumber(std::string_view text) {
    return readNumber(text).value;
}

}  // namespace varno
