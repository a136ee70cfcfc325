#pragma once

namespace varno {

// a + b in extended precision, stored; raises "Overflow" beyond the double range.
double guardedSum(double a, double b);
// a - b in extended precision, stored; raises "Overflow" beyond the double range.
double guardedDifference(double a, double b);

}  // namespace varno
