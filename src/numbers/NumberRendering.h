#pragma once
#include <string>
#include <string_view>

namespace varno {

// How a number looks without a mask: a sign place ("-" or a blank) and at most
// 16 significant digits, in fixed or "D" exponent notation; no trailing blank.
std::string plainRendering(double value);

// A number through a numeric mask of '#' places, a '.', and two '#' after it,
// such as "########.##": exactly the mask's width unless it overflows, when it
// starts with "%".
std::string maskRendering(double value, std::string_view mask);

// An amount as a mask shows it, rounded to cents the same way, with no field
// around it: "-" for a negative amount, the whole digits (0 below 1), ".", two
// decimals. Never a "%": it is as wide as the amount needs.
std::string centsRendering(double value);

}  // namespace varno
