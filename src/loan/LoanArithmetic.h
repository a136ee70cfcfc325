#pragma once
// The whole of the loan's money, for a file that uses most of it: the number
// model, the constants, the payment formula, the cent roundings, the guarded
// sums, the summary's amounts and a schedule row's arithmetic.
#include "loan/CentRounding.h"
#include "loan/FormulaGuard.h"
#include "loan/GuardedSums.h"
#include "loan/LoanConstants.h"
#include "loan/PaymentFormula.h"
#include "loan/RealPower.h"
#include "loan/ScheduleRowArithmetic.h"
#include "loan/SummaryAmounts.h"
