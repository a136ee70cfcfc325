#pragma once

namespace varno {

// The greatest whole number not above x.
long double floorExtended(long double x);

// b raised to the real power n in extended precision, with the trapped cases:
// "Overflow" when n * log2 |b| >= 32767.5 (0 when <= -32767.5, +inf or 0 beyond
// the extended range, all silent), "Illegal function call" for 0 to a negative
// power or a negative base to a fractional one. 0 ^ 0 is 1.
long double realPower(long double base, long double exponent);

}  // namespace varno
