#pragma once
// A schedule of monthly payments as a value that steps one event at a time:
// the rows, the year totals and what they decide, the printed page breaks and
// the way the schedule ends. It computes and decides; it shows nothing. The
// screens show each event; the script commands write it as text, CSV or JSON.
#include "loan/ScheduleState.h"

namespace varno {

// What a schedule reads of the loan and never changes.
struct ScheduleLoan {
    double principal = 0;
    // The balance the schedule starts from; 0 for the principal to cents.
    double payoffBalance = 0;
    double annualRatePercent = 0;
    double termMonths = 0;
    // The payment with any additional principal.
    double monthlyPayment = 0;
    // The schedule goes to paper as well: it counts its printed pages.
    bool printed = false;
};

// One row as it is shown.
struct ScheduleRowShown {
    double paymentYear;
    double paymentMonth;
    double paymentNumber;
    double balance;
    double interestPart;
    double principalPart;
};

// A year's totals as they are shown, and what follows them.
struct YearTotalsShown {
    // The year of the row the totals follow.
    double paymentYear;
    double interest;
    double principal;
    // On paper as well: after a December row, or once the schedule has stopped.
    bool onPaper;
    // The year leaves a balance: it stands a moment, then the screen is
    // cleared and the year's principal sum starts again.
    bool screenCleared;
    // A balance other than zero is left: the repeated header follows.
    bool headerRepeated;
    // The row goes on into the new year; otherwise the schedule ends here.
    bool rowHandedBack;
};

// How a schedule ends.
enum class ScheduleEnding {
    // The last month of the term came with nothing left to pay: no row.
    NothingLeftAtTermEnd,
    // The last month of the term was shown.
    TermShown,
    // The rows asked for ran out while a balance was left: a key, then the
    // selection.
    RowsShownWithBalance,
    // The year totals ended it: after the payoff, at the twelve-month stop, at
    // a December row with no rows left, or once the rows asked for ran out.
    // The printed page is closed first.
    AfterYearTotals,
};

enum class ScheduleEventKind { Row, YearTotals, PageBreak, End };

struct ScheduleEvent {
    ScheduleEventKind kind;
    // For a Row.
    ScheduleRowShown row{};
    // For YearTotals.
    YearTotalsShown totals{};
    // For End.
    ScheduleEnding ending = ScheduleEnding::TermShown;
};

class Schedule {
  public:
    // Sets the schedule up from what the last one left (`carried`, with
    // monthsToShow as asked): the starting balance, and the month, the year's
    // interest and the page counted from zero. The rows asked for are fixed
    // now. Raises ArithmeticFailure.
    Schedule(const ScheduleLoan& loan, const ScheduleState& carried);

    // The next event; after the End event there are none. Raises
    // ArithmeticFailure (the state then stands as the failed step left it).
    ScheduleEvent next();

    bool ended() const { return step_ == Step::Ended; }
    // The schedule's running values after the last event.
    const ScheduleState& state() const { return state_; }

  private:
    // Where the current row goes on.
    enum class Step {
        RowStart,
        AfterRow,
        AfterYearTotals,
        AfterPageBreak,
        RowsRanOut,
        EndAfterTotals,
        Ended
    };

    ScheduleEvent rowStart();
    ScheduleEvent afterRow();
    ScheduleEvent afterYearTotals();
    ScheduleEvent afterPageBreak();
    ScheduleEvent rowsRanOut();
    // The totals of the year; `fromRow` when a December row may go on.
    ScheduleEvent yearTotals(bool fromRow, Step handedBack);
    ScheduleEvent end(ScheduleEnding ending);

    ScheduleLoan loan_;
    ScheduleState state_;
    double rowLimit_;
    Step step_ = Step::RowStart;
};

}  // namespace varno
