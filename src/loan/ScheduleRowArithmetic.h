#pragma once

namespace varno {

// The money fields of the worksheet that one schedule row works on, by reference.
struct RowMoney {
    double& balance;        // before the payment, and after it
    double& interestPart;   // this month's interest, never rounded
    double& principalPart;  // the previous row's, then this payment's
    double& yearInterest;   // the interest summed since the last year totals
    double& yearPrincipal;  // the principal summed (unrounded) since the screen was cleared
};

// A balance already paid (zero after the payoff row), or one below five cents
// and below the last principal part, is paid with no interest: the principal
// part becomes the balance. Returns whether the loan is done.
bool settleAlreadyPaid(RowMoney row);

// One month's payment: the interest, the principal (summed into the year before
// it is rounded, or the whole balance when it reaches it), the new balance to
// cents, and the small remainder dropped. Returns whether this payment paid the
// loan off. Every step compares the stored doubles, and the order matters.
bool payMonth(RowMoney row, double annualRatePercent, double monthlyPayment);

}  // namespace varno
