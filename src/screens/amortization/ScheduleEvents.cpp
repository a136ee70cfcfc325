/*
 * Runs a schedule and turns its events into output on the screen and, when chosen, the printer.
 * The loop takes one event at a time, saves the schedule's state in the worksheet, and passes the
 * event to the display functions. An end event leaves the loop and names the next screen.
 */
#include "screens/amortization/ScheduleEvents.h"

#include "screens/amortization/ReportPrinting.h"
#include "screens/amortization/ScheduleDisplay.h"

namespace varno {

namespace {

// The next event, with the worksheet's schedule values as the step left them,
// however it ended: a continued run reads them.
ScheduleEvent nextEvent(LoanWorksheet& loan, Schedule& schedule) {
    try {
        const ScheduleEvent event = schedule.next();
        loan.schedule = schedule.state();
        return event;
    } catch (...) {
        loan.schedule = schedule.state();
        throw;
    }
}

// All endings lead to the selection; they differ in what comes first: a wait for a key, a form
// feed when printed, or nothing.
EntryPoint endingEntry(Console& console, ScheduleEnding ending, bool printed) {
    switch (ending) {
        case ScheduleEnding::NothingLeftAtTermEnd:
        case ScheduleEnding::TermShown:
            break;
        case ScheduleEnding::RowsShownWithBalance:
            return endPause(console);
        case ScheduleEnding::AfterYearTotals:
            return endAfterTotals(console, printed);
    }
    return EntryPoint::EndSelection;
}

}  // namespace

ScheduleLoan scheduleLoanOf(const LoanWorksheet& loan) {
    // Five doubles matched by position: only their order tells them apart.
    return ScheduleLoan{loan.principal,         loan.payoffBalance,
                        loan.annualRatePercent, loan.termMonths,
                        loan.monthlyPayment,    loan.printChoice == printOnPaperChoice};
}

EntryPoint showSchedule(Console& console, LoanWorksheet& loan, Schedule& schedule) {
    const bool printed = loan.printChoice == printOnPaperChoice;
    for (;;) {
        // The worksheet is updated before the event is shown, so a failure while printing a row
        // leaves it already past that row.
        const ScheduleEvent event = nextEvent(loan, schedule);
        switch (event.kind) {
            case ScheduleEventKind::Row:
                showRow(console, event.row, printed);
                break;
            case ScheduleEventKind::YearTotals:
                showYearTotals(console, event.totals);
                break;
            case ScheduleEventKind::PageBreak:
                pageBreak(console);
                break;
            case ScheduleEventKind::End:
                return endingEntry(console, event.ending, printed);
        }
    }
}

}  // namespace varno
