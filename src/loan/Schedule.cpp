#include "loan/Schedule.h"

#include "loan/CentRounding.h"
#include "loan/GuardedSums.h"
#include "loan/LoanConstants.h"
#include "loan/ScheduleRowArithmetic.h"
#include "platform/Failures.h"

namespace varno {

namespace {

// Schedule rows on one printed page before the page break.
constexpr double printedRowsPerPage = 38;

}  // namespace

// The balance starts from the principal in cents, or from a payoff balance as
// entered, not rounded.
Schedule::Schedule(const ScheduleLoan& loan, const ScheduleState& carried)
    : loan_(loan), state_(carried) {
    state_.balance = roundScheduleCents(loan_.principal);
    state_.monthOfYear = 0;
    state_.yearInterest = 0;
    state_.pageLines = 0;
    if (loan_.payoffBalance != 0) {
        state_.balance = loan_.payoffBalance;
    }
    // The months as asked, for the twelve-month stop; monthsToShow may still
    // rise, but the row limit is fixed now.
    state_.requestedMonths = state_.monthsToShow;
    rowLimit_ = state_.monthsToShow;
    state_.paymentNumber = 1;
    step_ = state_.paymentNumber <= rowLimit_ ? Step::RowStart : Step::RowsRanOut;
}

ScheduleEvent Schedule::next() {
    switch (step_) {
        case Step::RowStart:
            return rowStart();
        case Step::AfterRow:
            return afterRow();
        case Step::AfterYearTotals:
            return afterYearTotals();
        case Step::AfterPageBreak:
            return afterPageBreak();
        case Step::RowsRanOut:
            return rowsRanOut();
        case Step::EndAfterTotals:
            return end(ScheduleEnding::AfterYearTotals);
        case Step::Ended:
            break;
    }
    throw InternalError("a schedule stepped after its end");
}

// Every comparison is between the stored doubles, with exact equality; the
// order of the steps matters, since later steps test what earlier ones changed.
ScheduleEvent Schedule::rowStart() {
    ScheduleState& s = state_;
    const double n = s.paymentNumber;

    // The last month of the term with nothing left to pay.
    if (n == loan_.termMonths && s.balance == 0) {
        return end(ScheduleEnding::NothingLeftAtTermEnd);
    }
    // The last requested row of a loan not yet paid raises monthsToShow by one: the
    // row then counts as having rows after it (December totals hand it back), and
    // the finished loop ends in the end pause instead of the closing totals.
    if (s.balance != 0 && n == s.monthsToShow) {
        s.monthsToShow = guardedSum(s.monthsToShow, 1);
    }
    // A balance already paid, or one below five cents and below the last
    // principal part: it is paid with no interest, and the loan is done.
    if (settleAlreadyPaid(s)) {
        s.stopFlag = 1;
    }
    // After the payoff, with rows still to come: no row, the closing totals.
    if (s.stopFlag == 1 && n < s.monthsToShow) {
        return yearTotals(false, Step::Ended);
    }
    // The month this row falls in, for the December tests, and one more row on
    // the printed page.
    s.monthOfYear = s.paymentMonth;
    s.pageLines = guardedSum(s.pageLines, 1);
    // The month's payment; the one that pays the loan off stops the schedule.
    if (payMonth(s, loan_.annualRatePercent, loan_.monthlyPayment)) {
        s.stopFlag = 1;
    }
    // The last payment shows the whole balance that was left before it.
    if (n == loan_.termMonths) {
        s.principalPart = s.balanceBeforeLast;
    }
    step_ = Step::AfterRow;
    ScheduleEvent event{ScheduleEventKind::Row};
    event.row = {s.paymentYear, s.paymentMonth, s.paymentNumber,
                 s.balance,     s.interestPart, s.principalPart};
    return event;
}

ScheduleEvent Schedule::afterRow() {
    ScheduleState& s = state_;
    // Twelve months asked for stop at the first December row, however many rows
    // that is.
    if (s.monthOfYear == monthsPerYear && s.requestedMonths == monthsPerYear) {
        s.requestedMonths = 0;
        s.stopFlag = 1;
        return yearTotals(false, Step::Ended);
    }
    // A December row within the term brings the year's totals, which may end the
    // schedule.
    if (s.monthOfYear == monthsPerYear && s.paymentNumber <= loan_.termMonths) {
        return yearTotals(true, Step::AfterYearTotals);
    }
    return afterYearTotals();
}

ScheduleEvent Schedule::afterYearTotals() {
    // A full printed page: a form feed and the header start the next one.
    if (state_.pageLines == printedRowsPerPage && loan_.printed) {
        state_.pageLines = 0;
        step_ = Step::AfterPageBreak;
        return ScheduleEvent{ScheduleEventKind::PageBreak};
    }
    return afterPageBreak();
}

ScheduleEvent Schedule::afterPageBreak() {
    ScheduleState& s = state_;
    const double n = s.paymentNumber;
    // The last month of the term ends the schedule without closing totals.
    if (n == loan_.termMonths) {
        return end(ScheduleEnding::TermShown);
    }
    // The balance left before the last payment, which that payment shows as its
    // principal.
    if (n == guardedDifference(loan_.termMonths, 1)) {
        s.balanceBeforeLast = s.balance;
    }
    // The next month, into the next year after December (or after any month above 12).
    s.paymentMonth = guardedSum(s.paymentMonth, 1);
    if (s.paymentMonth > monthsPerYear) {
        s.paymentMonth = 1;
        s.paymentYear = guardedSum(s.paymentYear, 1);
    }
    s.paymentNumber = s.paymentNumber + 1;
    if (s.paymentNumber <= rowLimit_) {
        return rowStart();
    }
    return rowsRanOut();
}

// The last requested row raised monthsToShow exactly when it began with a
// balance left: the schedule waits for a key instead of closing the year.
ScheduleEvent Schedule::rowsRanOut() {
    if (state_.monthsToShow == state_.paymentNumber) {
        return end(ScheduleEnding::RowsShownWithBalance);
    }
    return yearTotals(false, Step::Ended);
}

// The totals as they stand, then what they decide: unless the schedule has
// stopped, a year that leaves a balance is cleared away for the next one (its
// principal sum starts again), and called from a row with rows left to show
// the row goes on into the new year with the month and interest sum from zero.
ScheduleEvent Schedule::yearTotals(bool fromRow, Step handedBack) {
    ScheduleState& s = state_;
    YearTotalsShown totals{};
    totals.paymentYear = s.paymentYear;
    totals.interest = s.yearInterest;
    totals.principal = s.yearPrincipal;
    totals.onPaper = loan_.printed && (s.monthOfYear == monthsPerYear || s.stopFlag == 1);
    if (s.stopFlag != 1) {
        totals.screenCleared = s.balance > 0;
        totals.headerRepeated = s.balance != 0;
    }
    totals.rowHandedBack = fromRow && s.paymentNumber < s.monthsToShow && s.stopFlag != 1;
    if (totals.screenCleared) {
        s.yearPrincipal = 0;
    }
    if (totals.rowHandedBack) {
        s.monthOfYear = 0;
        s.yearInterest = 0;
        step_ = handedBack;
    } else {
        step_ = Step::EndAfterTotals;
    }
    ScheduleEvent event{ScheduleEventKind::YearTotals};
    event.totals = totals;
    return event;
}

ScheduleEvent Schedule::end(ScheduleEnding ending) {
    step_ = Step::Ended;
    ScheduleEvent event{ScheduleEventKind::End};
    event.ending = ending;
    return event;
}

}  // namespace varno
