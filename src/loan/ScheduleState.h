#pragma once

namespace varno {

// The running values of a schedule, kept from one schedule to the next: a
// continued run goes on with the month, the year, the last principal part and
// the sums where the schedule before left them.
struct ScheduleState {
    // Rows asked for; raised by one during the last requested row while a
    // balance is left.
    double monthsToShow = 0;
    // monthsToShow as the rows began, for the twelve-month stop; 0 after it.
    double requestedMonths = 0;
    // Before the current payment, and after the row the balance left.
    double balance = 0;
    double paymentNumber = 0;
    double paymentMonth = 0;
    double paymentYear = 0;
    // The month of the row being computed; 12 brings the year's totals.
    double monthOfYear = 0;
    // This month's interest, never rounded.
    double interestPart = 0;
    // The previous row's, then this payment's.
    double principalPart = 0;
    // The balance left before the last payment of the term.
    double balanceBeforeLast = 0;
    // The interest summed since the last year totals.
    double yearInterest = 0;
    // The principal summed (unrounded) since the year's screen was cleared.
    double yearPrincipal = 0;
    // Rows printed since the last page break.
    double pageLines = 0;
    // 1 once the loan is paid off or twelve months asked for are shown.
    double stopFlag = 0;

    friend bool operator==(const ScheduleState&, const ScheduleState&) = default;
};

}  // namespace varno
