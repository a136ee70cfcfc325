#pragma once
#include "console/Console.h"
#include "loan/Schedule.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

// What a schedule of the worksheet's loan reads: the loan, and whether it goes
// to paper as well.
ScheduleLoan scheduleLoanOf(const LoanWorksheet& loan);

// Steps the schedule to its end and shows each event: the rows, the year
// totals, the printed page breaks. The worksheet's schedule values follow every
// step, a failed one too. Returns the entry point that ends the schedule.
EntryPoint showSchedule(Console& console, LoanWorksheet& loan, Schedule& schedule);

}  // namespace varno
