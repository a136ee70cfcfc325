#pragma once
#include <string>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

// Colours and the lock keys, then the menu.
EntryPoint coldStart(Console& console);
// The report date emptied, then the menu.
EntryPoint menuStart(LoanWorksheet& loan);
// The menu with its live clock; dispatches on the key, and keeps the key that
// leads to the comparison in menuKey.
EntryPoint mainMenu(Console& console, std::string& menuKey);
// A new amortization run from the loan terms.
EntryPoint runStart(Console& console, LoanWorksheet& loan);
// Clears the screen, the lock keys off, the end.
EntryPoint quitProgram(Console& console);

}  // namespace varno
