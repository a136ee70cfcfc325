#pragma once

namespace varno {

// The amounts the summary and the printed heading show beside the payment,
// each one formula in extended precision, stored.

// The cost of the term: (payment * years) * 12, the years first.
double totalCostFor(double monthlyPayment, double termYears);
// The interest of the term: total cost less the principal.
double totalInterestFor(double totalCost, double principal);
// The payment with the monthly insurance and taxes.
double paymentWithEscrow(double monthlyPayment, double escrowPerMonth);
// The principal-and-interest payment with the additional principal.
double paymentWithExtra(double monthlyPayment, double extraPayment);
// A payment that includes the additional principal, without it.
double paymentWithoutExtra(double monthlyPayment, double extraPayment);
// The same, with the insurance and taxes added: (payment - extra) + escrow.
double paymentWithoutExtraWithEscrow(double monthlyPayment, double extraPayment,
                                     double escrowPerMonth);

}  // namespace varno
