#pragma once
#include "loan/ScheduleState.h"

namespace varno {

// A balance already paid (zero after the payoff row), or one below five cents
// and below the last principal part, is paid with no interest: the principal
// part becomes the balance. Returns whether the loan is done.
bool settleAlreadyPaid(ScheduleState& row);

// One month's payment: the interest, the principal (summed into the year before
// it is rounded, or the whole balance when it reaches it), the new balance to
// cents, and the small remainder dropped. Works on the balance, the interest
// and principal parts and the year sums. Returns whether this payment paid the
// loan off. Every step compares the stored doubles, and the order matters.
bool payMonth(ScheduleState& row, double annualRatePercent, double monthlyPayment);

}  // namespace varno
