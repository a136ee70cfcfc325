#pragma once
#include <string>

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
    // Schedule.
    std::string monthsToShowText;
    double monthsToShow = 0;
    double requestedMonths = 0;
    double balance = 0;
    double paymentNumber = 0;
    double paymentMonth = 0;
    double paymentYear = 0;
    double monthOfYear = 0;
    double interestPart = 0;
    double principalPart = 0;
    double balanceBeforeLast = 0;
    double yearInterest = 0;
    double yearPrincipal = 0;
    double pageLines = 0;
    double stopFlag = 0;
    // Continuation.
    double carryBalance = 0;
    double selection = 0;

    friend bool operator==(const LoanWorksheet&, const LoanWorksheet&) = default;
};

}  // namespace varno
