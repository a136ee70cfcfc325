/*
 * Declares steps that return an EntryPoint; termsResume is handed the console but no worksheet.
 */
#pragma once
#include "amortization/LoanWorksheet.h"
#include "console/Console.h"
#include "shell/EntryPoint.h"

namespace varno {

EntryPoint termsStart(Console& console, LoanWorksheet& loan);
EntryPoint termsResume(Console& console);
EntryPoint dateEntry(Console& console, LoanWorksheet& loan);

}  // namespace varno
