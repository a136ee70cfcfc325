#pragma once

namespace varno {

// The three ways an amount is brought to cents: x * 100 plus an addend in
// extended precision, the floor where there is one, divided by 100 and stored.

// To whole cents, an exact half cent upward: the amortization's payment.
double roundToCents(double x);
// To whole cents with an addend just below one half (an exact half cent goes
// down): the schedule's starting balance, principal parts and balances.
double roundScheduleCents(double x);
// Plus 0.05 cent, not rounded: the comparison's payments.
double comparisonCentBias(double x);

}  // namespace varno
