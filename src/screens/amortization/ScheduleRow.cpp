#include "screens/amortization/ScheduleRow.h"

#include "loan/GuardedSums.h"
#include "loan/LoanConstants.h"
#include "loan/ScheduleRowArithmetic.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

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
        loan.monthsToShow = guardedSum(loan.monthsToShow, 1);
    }
    // A balance already paid, or one below five cents and below the last
    // principal part: it is paid with no interest, and the loan is done.
    const RowMoney money{loan.balance, loan.interestPart, loan.principalPart, loan.yearInterest,
                         loan.yearPrincipal};
    if (settleAlreadyPaid(money)) {
        loan.stopFlag = 1;
    }
    // After the payoff, with rows still to come: no row, the closing totals.
    if (loan.stopFlag == 1 && n < loan.monthsToShow) {
        return closeYear(console, loan, TotalsCall::Closing);
    }
    // The month this row falls in, for the December tests below, and one more
    // row on the printed page.
    loan.monthOfYear = loan.paymentMonth;
    loan.pageLines = guardedSum(loan.pageLines, 1);
    // The month's payment; the one that pays the loan off stops the schedule.
    if (payMonth(money, loan.annualRatePercent, loan.monthlyPayment)) {
        loan.stopFlag = 1;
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
        return closeYear(console, loan, TotalsCall::Closing);
    }
    // A December row within the term brings the year's totals, which may end the
    // schedule.
    if (loan.monthOfYear == monthsPerYear && n <= loan.termMonths) {
        if (auto ended = closeYear(console, loan, TotalsCall::FromRow)) {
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
    if (n == guardedDifference(loan.termMonths, 1)) {
        loan.balanceBeforeLast = loan.balance;
    }
    // The next month, into the next year after December (or after any month above 12).
    loan.paymentMonth = guardedSum(loan.paymentMonth, 1);
    if (loan.paymentMonth > monthsPerYear) {
        loan.paymentMonth = 1;
        loan.paymentYear = guardedSum(loan.paymentYear, 1);
    }
    return std::nullopt;
}

std::optional<EntryPoint> closeYear(Console& console, LoanWorksheet& loan, TotalsCall call) {
    const YearTotalsDecision decision = yearTotals(console, loan, call);
    if (decision.yearScreenCleared) {
        loan.yearPrincipal = 0;
    }
    if (decision.rowHandedBack) {
        loan.monthOfYear = 0;
        loan.yearInterest = 0;
        return std::nullopt;
    }
    return endAfterTotals(console, loan);
}

}  // namespace varno
