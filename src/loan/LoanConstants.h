#pragma once

namespace varno {

// The fixed numbers of the loan's money, each once. All doubles, as every
// number the program keeps.

// Annual percent to monthly rate: 12 months of 100 percent.
inline constexpr double percentPerMonthDivisor = 1200;
// Months of a year: the term in months, the month after December, the December
// row that brings the year's totals, and twelve months asked for.
inline constexpr double monthsPerYear = 12;
// Cents per currency unit.
inline constexpr double centsPerUnit = 100;
// roundToCents: an exact half cent goes up.
inline constexpr double halfCentAddend = 0.5;
// roundScheduleCents: a little below one half, so an exact half cent goes down.
inline constexpr double scheduleCentAddend = 0.4999999888241291046142578125;
static_assert(scheduleCentAddend == 0.5 - 3.0 / (1 << 28), "the addend is 0.5 - 3 * 2^-28");
// The single-precision value nearest 0.05, widened: the comparison's addend of
// 0.05 cent, and the balance (in currency units) below which a schedule row
// counts the loan as already paid.
inline constexpr double singlePrecisionFiveHundredths = 0.0500000007450580596923828125;
static_assert(singlePrecisionFiveHundredths == static_cast<double>(0.05f),
              "the value is the float nearest 0.05");
// A balance below one currency unit after a payment is dropped.
inline constexpr double smallestBalanceKept = 1;

}  // namespace varno
