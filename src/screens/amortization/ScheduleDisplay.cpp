#include "screens/amortization/ScheduleDisplay.h"

#include <string>

#include "loan/LoanConstants.h"

namespace varno {

namespace {

const char* const firstHeader =
    "Year         Month         Pmt.#                Bal.       Int.      Prin";
const char* const repeatedHeader =
    " Year         Month         Pmt.#               Bal.       Int.      Prin";
const char* const interestLabel = "   Interest for year ";
const char* const principalLabel = "  Principal for year ";
const char* const pausePrompt = "PRESS ANY KEY TO CONTINUE >>";
// Where the end pause and the selection start.
constexpr int endPromptRow = 18;
constexpr int endPromptColumn = 2;

// One total line: two zone steps, the label, and the amount in columns 50-60.
void printYearTotal(Console& console, Channel channel, const char* label, double amount) {
    zoneStep(console, channel);
    zoneStep(console, channel);
    console.printText(channel, label, Separator::Semicolon);
    console.printMasked(channel, scheduleAmountMask, amount, Separator::Newline);
}

void rowOn(Console& console, Channel channel, const LoanWorksheet& loan) {
    console.printNumber(channel, loan.paymentYear, Separator::Comma);
    console.printNumber(channel, loan.paymentMonth, Separator::Comma);
    console.printNumber(channel, loan.paymentNumber, Separator::Comma);
    console.printMasked(channel, scheduleAmountMask, loan.balance, Separator::Semicolon);
    console.printMasked(channel, scheduleAmountMask, loan.interestPart, Separator::Semicolon);
    console.printMasked(channel, scheduleAmountMask, loan.principalPart, Separator::Newline);
}

}  // namespace

// On the screen the header is pushed past the zone stop of row 4 onto row 5 and
// the first row lands on row 7; on the printer the page-break form leaves a
// line of 14 blanks above the header.
void showTableHeader(Console& console, HeaderForm form) {
    switch (form) {
        case HeaderForm::ScreenFirst:
        case HeaderForm::ScreenRepeated:
            blankLine(console, Channel::Screen, 3);
            zoneStep(console, Channel::Screen);
            console.printText(form == HeaderForm::ScreenFirst ? firstHeader : repeatedHeader,
                              Separator::Newline);
            blankLine(console, Channel::Screen);
            break;
        case HeaderForm::PrinterFirst:
            console.printText(Channel::Printer, firstHeader, Separator::Newline);
            blankLine(console, Channel::Printer);
            break;
        case HeaderForm::PrinterPageBreak:
            zoneStep(console, Channel::Printer);
            console.printText(Channel::Printer, firstHeader, Separator::Newline);
            blankLine(console, Channel::Printer);
            break;
    }
}

// The printer gets the row before the screen, so that a printer failure leaves
// the row off the screen as well.
void showRow(Console& console, const LoanWorksheet& loan) {
    if (loan.printChoice == printOnPaperChoice) {
        rowOn(console, Channel::Printer, loan);
    }
    rowOn(console, Channel::Screen, loan);
}

YearTotalsDecision yearTotals(Console& console, const LoanWorksheet& loan, TotalsCall call) {
    // The totals on the screen, below an empty row.
    blankLine(console, Channel::Screen);
    printYearTotal(console, Channel::Screen, interestLabel, loan.yearInterest);
    printYearTotal(console, Channel::Screen, principalLabel, loan.yearPrincipal);
    // On paper only after a December row or once the schedule has stopped: the
    // closing totals of a schedule cut short in mid-year reach the screen alone.
    if (loan.printChoice == printOnPaperChoice &&
        (loan.monthOfYear == monthsPerYear || loan.stopFlag == 1)) {
        printYearTotal(console, Channel::Printer, interestLabel, loan.yearInterest);
        printYearTotal(console, Channel::Printer, principalLabel, loan.yearPrincipal);
        blankLine(console, Channel::Printer);
    }
    // Unless the schedule has stopped, a year that leaves a balance is cleared
    // away for the next one; a year that ends at zero stays under the selection.
    YearTotalsDecision decision{false, false};
    if (loan.stopFlag != 1) {
        if (loan.balance > 0) {
            console.pause(yearPause);
            console.clearScreen();
            decision.yearScreenCleared = true;
        }
        if (loan.balance != 0) {
            showTableHeader(console, HeaderForm::ScreenRepeated);
        }
    }
    // Called from a row with rows left to show, the row goes on into the new year.
    decision.rowHandedBack =
        call == TotalsCall::FromRow && loan.paymentNumber < loan.monthsToShow && loan.stopFlag != 1;
    return decision;
}

EntryPoint endAfterTotals(Console& console, const LoanWorksheet& loan) {
    if (loan.printChoice == printOnPaperChoice) {
        printFormFeed(console);
    }
    return EntryPoint::EndSelection;
}

void pageBreak(Console& console, LoanWorksheet& loan) {
    printFormFeed(console);
    showTableHeader(console, HeaderForm::PrinterPageBreak);
    loan.pageLines = 0;
}

// The prompt is drawn again on every pass; the key that ends the wait is dropped.
EntryPoint endPause(Console& console) {
    for (;;) {
        blankLine(console, Channel::Screen);
        console.moveCursor(endPromptRow, endPromptColumn);
        zoneStep(console, Channel::Screen);
        console.printText(pausePrompt, Separator::Semicolon);
        if (!console.pollKey().empty()) {
            break;
        }
        console.awaitKey();
    }
    return EntryPoint::EndSelection;
}

}  // namespace varno
