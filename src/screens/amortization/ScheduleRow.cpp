#include "screens/amortization/ScheduleRow.h"

#include "loan/LoanArithmetic.h"
#include "screens/amortization/ScheduleDisplay.h"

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

    // The last month of the term with nothing left to pay: straight to the selection.
    if (n == loan.termMonths && loan.balance == 0) {
        return EntryPoint::EndSelection;
    }
    // The last requested row of a loan not yet paid raises monthsToShow by one: the
    // row then counts as having rows after it (December totals hand it back), and
    // the finished loop ends in the end pause instead of the closing totals.
    if (loan.balance != 0 && n == loan.monthsToShow) {
        loan.monthsToShow = sum(loan.monthsToShow, 1);
    }
    // A balance already paid (zero after the payoff row), or one below five cents
    // and below the last principal part: it is paid with no interest, and the loan
    // is done.
    if (loan.balance < loan.principalPart && loan.balance < paidOffBalanceLimit) {
        loan.principalPart = loan.balance;
        loan.interestPart = 0;
        loan.stopFlag = 1;
    }
    // After the payoff, with rows still to come: no row, the closing totals.
    if (loan.stopFlag == 1 && n < loan.monthsToShow) {
        return yearTotals(console, loan, TotalsCall::Closing);
    }
    // The month this row falls in, for the December tests below, and one more
    // row on the printed page.
    loan.monthOfYear = loan.paymentMonth;
    loan.pageLines = sum(loan.pageLines, 1);
    // The month's interest, never rounded.
    {
        FormulaGuard guard;
        loan.interestPart = guard.store(static_cast<long double>(loan.balance) *
                                        loan.annualRatePercent / percentPerMonthDivisor);
    }
    loan.yearInterest = sum(loan.yearInterest, loan.interestPart);
    // The principal of this payment, summed into the year before it is rounded.
    // principalPart still holds the previous row's value here (at a schedule's
    // first row, the last value of the schedule before); once that reaches the
    // balance, neither is recomputed.
    if (loan.principalPart < loan.balance) {
        loan.principalPart = difference(loan.monthlyPayment, loan.interestPart);
        loan.yearPrincipal = sum(loan.yearPrincipal, loan.principalPart);
    }
    // The principal to cents, or, when it reaches the balance, the whole balance:
    // the payment that clears the loan.
    if (loan.principalPart < loan.balance) {
        loan.principalPart = roundScheduleCents(loan.principalPart);
    } else {
        loan.principalPart = loan.balance;
    }
    // The balance less the principal paid, or nothing when the principal is the
    // greater. When the two are equal the balance stays, so that the payoff test
    // below finds them equal.
    if (loan.balance > loan.principalPart) {
        loan.balance = difference(loan.balance, loan.principalPart);
    } else if (loan.balance < loan.principalPart) {
        loan.balance = 0;
    }
    // The new balance to cents; one no longer above the principal part stays
    // unrounded.
    if (loan.balance > loan.principalPart) {
        loan.balance = roundScheduleCents(loan.balance);
    }
    // The payoff row: a balance equal to the principal part is paid with it, and
    // the schedule stops.
    if (loan.principalPart == loan.balance) {
        loan.balance = 0;
        loan.stopFlag = 1;
    }
    // Less than one unit left after the payment is dropped; the schedule goes on.
    if (loan.balance < smallestBalanceKept) {
        loan.balance = 0;
    }
    // The last payment shows the whole balance that was left before it.
    if (n == loan.termMonths) {
        loan.principalPart = loan.balanceBeforeLast;
    }
    showRow(console, loan);
    // Twelve months asked for stop at the first December row, however many rows
    // that is.
    if (loan.monthOfYear == monthsPerYear && loan.requestedMonths == monthsPerYear) {
        loan.requestedMonths = 0;
        loan.stopFlag = 1;
        return yearTotals(console, loan, TotalsCall::Closing);
    }
    // A December row within the term brings the year's totals, which may end the
    // schedule.
    if (loan.monthOfYear == monthsPerYear && n <= loan.termMonths) {
        if (auto ended = yearTotals(console, loan, TotalsCall::FromRow)) {
            return ended;
        }
    }
    // A full printed page: a form feed and the header start the next one.
    if (loan.pageLines == printedRowsPerPage && loan.printChoice == printOnPaperChoice) {
        pageBreak(console, loan);
    }
    // The last month of the term ends the schedule without closing totals.
    if (n == loan.termMonths) {
        return EntryPoint::EndSelection;
    }
    // The balance left before the last payment, which that payment shows as its
    // principal.
    if (n == difference(loan.termMonths, 1)) {
        loan.balanceBeforeLast = loan.balance;
    }
    // The next month, into the next year after December (or after any month above 12).
    loan.paymentMonth = sum(loan.paymentMonth, 1);
    if (loan.paymentMonth > monthsPerYear) {
        loan.paymentMonth = 1;
        loan.paymentYear = sum(loan.paymentYear, 1);
    }
    return std::nullopt;
}

}  // namespace varno
