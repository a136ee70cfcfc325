/*
 * Steps that work on the console, two of them on the loan worksheet too, and return the entry
 * point to run next.
 */
#pragma once
#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

EntryPoint termsStart(Console& console, LoanWorksheet& loan);
EntryPoint termsResume(Console& console);
EntryPoint dateEntry(Console& console, LoanWorksheet& loan);

}  // namespace varno
