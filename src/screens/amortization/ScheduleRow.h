#pragma once
#include <optional>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

// Below this a balance counts as already paid, when it is also below the last
// principal part: the single-precision value nearest 0.05, widened to double.
constexpr double paidOffBalanceLimit = 0.0500000007450580596923828125;
// A balance below one currency unit after a payment is dropped.
constexpr double smallestBalanceKept = 1;

// Computes and shows the row of the current `paymentNumber`. Returns nothing
// when the schedule goes on with the next row, or the entry point that ends
// the schedule (no further row is computed).
std::optional<EntryPoint> scheduleRow(Console& console, LoanWorksheet& loan);

}  // namespace varno
