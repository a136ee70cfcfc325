#pragma once
#include <cstddef>
#include <string_view>

namespace varno {

// The leading number of a text: blanks skipped, blanks inside ignored, D or E
// exponents, &H hexadecimal and &O octal. Never refuses: no number reads as 0,
// and a number beyond the range of a double gives the largest double of its sign.
double parseNumber(std::string_view text);

// What reading the leading number of a text found, for the checks a prompted
// numeric entry makes on top of parseNumber.
struct NumberReading {
    // The number, as parseNumber gives it.
    double value = 0;
    // Where the text goes on after the number (and the blanks inside and after it).
    std::size_t end = 0;
    // Anything of a number was read: a sign, a digit, a point or "&".
    bool found = false;
    // The number lies beyond the range of a double.
    bool overflow = false;
    // Written as plain digits: no point and no exponent.
    bool wholeDigits = false;
};
NumberReading readNumber(std::string_view text);

}  // namespace varno
