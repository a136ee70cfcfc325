#include "amortization/ScheduleRow.h"

#include "amortization/LoanArithmetic.h"
#include "amortization/ScheduleDisplay.h"

namespace varno {

namespace {

// a + b in extended precision, stored.
double sum(double a, double b) {
    FormulaGuard guard;
    return guard.store(static_cast<long double>(a) + b);
}

// a - b in extended precision, stored.
double difference(double a, double b) {
    FormulaGuard guard;
    return guard.store(static_cast<long double>(a) - b);
}

}  // namespace

// Every comparison is between the stored doubles, with exact equality; the
// order of the steps matters, since later steps test what earlier ones changed.
std::optional<EntryPoint> scheduleRow(Console& console, LoanWorksheet& loan) {
    const double n = loan.paymentNumber;

    // 1. The last month of the term with nothing left to pay: straight to the selection.
    if (n == loan.termMonths && loan.balance == 0) {
        return EntryPoint::EndSelection;
    }
    // 2. The last requested row of a loan not yet paid lets one more row be shown.
    if (loan.balance != 0 && n == loan.monthsToShow) {
        loan.monthsToShow = sum(loan.monthsToShow, 1);
    }
    // 3. A balance already paid (or a few cents below the last principal part).
    if (loan.balance < loan.principalPart && loan.balance < paidOffBalanceLimit) {
        loan.principalPart = loan.balance;
        loan.interestPart = 0;
        loan.stopFlag = 1;
    }
    // 4. After the payoff, with rows still to come: the closing totals.
    if (loan.stopFlag == 1 && n < loan.monthsToShow) {
        return yearTotals(console, loan, TotalsCall::Closing);
    }
    // 5-6.
    loan.monthOfYear = loan.paymentMonth;
    loan.pageLines = sum(loan.pageLines, 1);
    // 7. The month's interest, never rounded.
    {
        FormulaGuard guard;
        loan.interestPart = guard.store(static_cast<long double>(loan.balance) *
                                        loan.annualRatePercent / percentPerMonthDivisor);
    }
    // 8.
    loan.yearInterest = sum(loan.yearInterest, loan.interestPart);
    // 9. principalPart still holds the previous row's value here (at a
    // schedule's first row, the last value of the schedule before).
    if (loan.principalPart < loan.balance) {
        loan.principalPart = difference(loan.monthlyPayment, loan.interestPart);
        loan.yearPrincipal = sum(loan.yearPrincipal, loan.principalPart);
    }
    // 10. To cents, or the payment that clears the loan.
    if (loan.principalPart < loan.balance) {
        loan.principalPart = roundScheduleCents(loan.principalPart);
    } else {
        loan.principalPart = loan.balance;
    }
    // 11. When the two are equal the balance stays for step 13.
    if (loan.balance > loan.principalPart) {
        loan.balance = difference(loan.balance, loan.principalPart);
    } else if (loan.balance < loan.principalPart) {
        loan.balance = 0;
    }
    // 12. A balance no longer above the principal part stays unrounded.
    if (loan.balance > loan.principalPart) {
        loan.balance = roundScheduleCents(loan.balance);
    }
    // 13. The clearing payment ends the loan.
    if (loan.principalPart == loan.balance) {
        loan.balance = 0;
        loan.stopFlag = 1;
    }
    // 14.
    if (loan.balance < smallestBalanceKept) {
        loan.balance = 0;
    }
    // 15. The last payment shows the whole balance that was left before it.
    if (n == loan.termMonths) {
        loan.principalPart = loan.balanceBeforeLast;
    }
    // 16.
    showRow(console, loan);
    // 17. Twelve months asked for stop at the first December.
    if (loan.monthOfYear == monthsPerYear && loan.requestedMonths == monthsPerYear) {
        loan.requestedMonths = 0;
        loan.stopFlag = 1;
        return yearTotals(console, loan, TotalsCall::Closing);
    }
    // 18. December: the year's totals.
    if (loan.monthOfYear == monthsPerYear && n <= loan.termMonths) {
        if (auto ended = yearTotals(console, loan, TotalsCall::FromRow)) {
            return ended;
        }
    }
    // 19.
    if (loan.pageLines == printedRowsPerPage && loan.printChoice == printOnPaperChoice) {
        pageBreak(console, loan);
    }
    // 20. The last month of the term ends the schedule without closing totals.
    if (n == loan.termMonths) {
        return EntryPoint::EndSelection;
    }
    // 21.
    if (n == difference(loan.termMonths, 1)) {
        loan.balanceBeforeLast = loan.balance;
    }
    // 22. The next month, into the next year after December (or after any month above 12).
    loan.paymentMonth = sum(loan.paymentMonth, 1);
    if (loan.paymentMonth > monthsPerYear) {
        loan.paymentMonth = 1;
        loan.paymentYear = sum(loan.paymentYear, 1);
    }
    // 23.
    return std::nullopt;
}

}  // namespace varno
