#pragma once
#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

// The months prompt and the row loop, up to the end of the schedule.
EntryPoint scheduleStart(Console& console, LoanWorksheet& loan);
// Continue, new values or quit.
EntryPoint endSelection(Console& console, LoanWorksheet& loan);

}  // namespace varno
