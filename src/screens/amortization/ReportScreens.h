#pragma once
#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

// The printed heading when printing, the printer prompt, the opening lines of
// the printed schedule, then the schedule.
EntryPoint reportStart(Console& console, LoanWorksheet& loan);
// After any run-time failure: the printer message, a pause, the loan terms.
EntryPoint printerFailureRecovery(Console& console);

}  // namespace varno
