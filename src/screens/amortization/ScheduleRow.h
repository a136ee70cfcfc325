#pragma once
#include <optional>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"
#include "screens/amortization/ScheduleDisplay.h"

namespace varno {

// Computes and shows the row of the current `paymentNumber`. Returns nothing
// when the schedule goes on with the next row, or the entry point that ends
// the schedule (no further row is computed).
std::optional<EntryPoint> scheduleRow(Console& console, LoanWorksheet& loan);

// The year totals and what follows from them: a cleared year starts its
// principal sum again; a row handed back starts the new year's month and
// interest sum. Returns nothing when the row goes on, or the entry point that
// ends the schedule.
std::optional<EntryPoint> closeYear(Console& console, LoanWorksheet& loan, TotalsCall call);

}  // namespace varno
