#pragma once
#include <functional>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"

namespace varno {

EntryPoint paymentStep(LoanWorksheet& loan);
EntryPoint summaryScreen(Console& console, LoanWorksheet& loan);
EntryPoint summaryBody(Console& console, LoanWorksheet& loan);
EntryPoint payoffTooLarge(Console& console);
// fullReset discards everything the program holds, the comparison's values as
// well as the loan's; the caller, which owns them all, supplies it.
EntryPoint payoffAdvice(Console& console, const std::function<void()>& fullReset);

}  // namespace varno
