#pragma once
#include <string>

#include "loan/ScheduleState.h"

namespace varno {

// 80 dashes and a blank: the rule drawn across the loan screens.
inline const std::string dashLine = std::string(80, '-') + " ";

// All state of an amortization run. Never cleared as a whole except by the
// full reset; each screen resets the fields it owns, so that a continued run
// goes on from where the previous schedule stopped.
struct LoanWorksheet {
    // Loan terms.
    std::string firstPaymentDate;
    double principal = 0;
    double escrowPerMonth = 0;
    double annualRatePercent = 0;
    double termYears = 0;
    // Payment and totals.
    double monthlyRate = 0;
    double termMonths = 0;
    double annuityFactor = 0;
    double monthlyPayment = 0;
    double totalCost = 0;
    double totalInterest = 0;
    // Payoff, acceleration and printing.
    double payoffBalance = 0;
    double extraPayment = 0;
    double printChoice = 0;
    std::string borrowerName;
    std::string reportDate;
    // Schedule: the answer to the months prompt, and the running values the
    // schedule steps (kept for the next schedule of a continued run).
    std::string monthsToShowText;
    ScheduleState schedule;
    // Continuation.
    double carryBalance = 0;
    double selection = 0;

    friend bool operator==(const LoanWorksheet&, const LoanWorksheet&) = default;
};

}  // namespace varno
