#include "screens/amortization/ScheduleDisplay.h"

#include <string>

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

void rowOn(Console& console, Channel channel, const ScheduleRowShown& row) {
    console.printNumber(channel, row.paymentYear, Separator::Comma);
    console.printNumber(channel, row.paymentMonth, Separator::Comma);
    console.printNumber(channel, row.paymentNumber, Separator::Comma);
    console.printMasked(channel, scheduleAmountMask, row.balance, Separator::Semicolon);
    console.printMasked(channel, scheduleAmountMask, row.interestPart, Separator::Semicolon);
    console.printMasked(channel, scheduleAmountMask, row.principalPart, Separator::Newline);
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
void showRow(Console& console, const ScheduleRowShown& row, bool printed) {
    if (printed) {
        rowOn(console, Channel::Printer, row);
    }
    rowOn(console, Channel::Screen, row);
}

void showYearTotals(Console& console, const YearTotalsShown& totals) {
    // The totals on the screen, below an empty row.
    blankLine(console, Channel::Screen);
    printYearTotal(console, Channel::Screen, interestLabel, totals.interest);
    printYearTotal(console, Channel::Screen, principalLabel, totals.principal);
    // On paper only after a December row or once the schedule has stopped: the
    // closing totals of a schedule cut short in mid-year reach the screen alone.
    if (totals.onPaper) {
        printYearTotal(console, Channel::Printer, interestLabel, totals.interest);
        printYearTotal(console, Channel::Printer, principalLabel, totals.principal);
        blankLine(console, Channel::Printer);
    }
    // A year that leaves a balance is cleared away for the next one; a year that
    // ends at zero stays under the selection.
    if (totals.screenCleared) {
        console.pause(yearPause);
        console.clearScreen();
    }
    if (totals.headerRepeated) {
        showTableHeader(console, HeaderForm::ScreenRepeated);
    }
}

EntryPoint endAfterTotals(Console& console, bool printed) {
    if (printed) {
        printFormFeed(console);
    }
    return EntryPoint::EndSelection;
}

void pageBreak(Console& console) {
    printFormFeed(console);
    showTableHeader(console, HeaderForm::PrinterPageBreak);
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
