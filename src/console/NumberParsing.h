#pragma once
#include <string_view>

namespace varno {

// The leading number of a text: blanks skipped, blanks inside ignored, D or E
// exponents, &H hexadecimal and &O octal. Never refuses: no number reads as 0,
// and a number beyond the range of a double gives the largest double of its sign.
double parseNumber(std::string_view text);

}  // namespace varno
