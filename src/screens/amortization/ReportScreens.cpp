#include "screens/amortization/ReportScreens.h"

#include <chrono>
#include <string>

#include "console/Console.h"
#include "loan/SummaryAmounts.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

namespace {

// The print choice that shows today's date on the screen instead of printing.
constexpr double showDateOnScreen = 0;

// How long the printer error message stands before the loan terms return.
constexpr std::chrono::milliseconds recoveryPause{1500};

// The heading's credit line: its frame of stars around the program and its authors.
const std::string headingCreditLine = "    ******* VARNO 6.3 Loan Planning Tool *******";
// The heading's second line, seven blanks and what the page is.
const std::string headingContactLine = "       Amortization report and payment summary";

// The borrower's name and the summary page on the printer, ended by a form feed.
void reportHeading(Console& console, LoanWorksheet& loan) {
    constexpr Channel printer = Channel::Printer;

    // The name, typed from row 2, column 53.
    zoneLabel(console, "This amortization is for (enter name) ");
    loan.borrowerName = console.lineEntry();
    console.namePrintJob(loan.borrowerName);

    // The credit block at the top of the page.
    blankLine(console, printer, 5);
    zoneStep(console, printer);
    console.printText(printer, headingCreditLine, Separator::Newline);
    blankLine(console, printer, 2);
    zoneStep(console, printer);
    console.printText(printer, headingContactLine, Separator::Newline);
    blankLine(console, printer);

    // The effective date and the borrower, with today's date.
    zoneStep(console, printer);
    console.printText(printer, "    The effective date for this loan is ", Separator::Semicolon);
    console.printText(printer, loan.firstPaymentDate, Separator::Newline);
    blankLine(console, printer);
    zoneStep(console, printer);
    console.printText(printer, "This amortization is for >> ", Separator::Semicolon);
    console.printText(printer, loan.borrowerName, Separator::Semicolon);
    console.printText(printer, " on ", Separator::Semicolon);
    console.printText(printer, console.dateText(), Separator::Newline);
    blankLine(console, printer, 4);

    // The loan terms.
    zoneStep(console, printer);
    console.printText(printer, "     Principal of loan = $ ", Separator::Semicolon);
    console.printMasked(printer, amountMask, loan.principal, Separator::Newline);
    zoneLabel(console, "     Interest Rate     =   ", printer);
    console.printNumber(printer, loan.annualRatePercent, Separator::Semicolon);
    console.printText(printer, " %", Separator::Newline);
    zoneLabel(console, "     Term of loan      =   ", printer);
    console.printNumber(printer, loan.termYears, Separator::Semicolon);
    console.printText(printer, " years", Separator::Newline);

    // The principal-and-interest payment, with insurance and taxes when there are any.
    zoneLabel(console, "Calculated paymt   = $ ", printer);
    if (loan.escrowPerMonth == 0) {
        const double payment = paymentWithoutExtra(loan.monthlyPayment, loan.extraPayment);
        console.printMasked(printer, amountMask, payment, Separator::Newline);
    } else {
        const double payment = paymentWithoutExtraWithEscrow(loan.monthlyPayment, loan.extraPayment,
                                                             loan.escrowPerMonth);
        console.printMasked(printer, amountMask, payment, Separator::Semicolon);
        console.printText(printer, escrowSuffix, Separator::Newline);
    }

    // The totals.
    zoneLabel(console, "Total cost         = $ ", printer);
    console.printMasked(printer, totalMask, loan.totalCost, Separator::Newline);
    zoneLabel(console, "Total interest     = $ ", printer);
    console.printMasked(printer, totalMask, loan.totalInterest, Separator::Newline);

    // No payoff balance means the whole principal; the schedule starts from it.
    if (loan.payoffBalance == 0) {
        loan.payoffBalance = loan.principal;
    }
    zoneLabel(console, "Current payoff amt = $ ", printer);
    console.printMasked(printer, totalMask, loan.payoffBalance, Separator::Newline);

    // The acceleration and the whole payment with it.
    if (loan.extraPayment != 0) {
        zoneLabel(console, "Additional payment = $ ", printer);
        console.printMasked(printer, totalMask, loan.extraPayment, Separator::Newline);
        blankLine(console, printer, 3);
        zoneStep(console, printer);
        console.printText(printer, "TOTAL PAYMENT W/ ADDITIONAL PRINCIPAL = $ ",
                          Separator::Semicolon);
        const double totalPayment = paymentWithEscrow(loan.monthlyPayment, loan.escrowPerMonth);
        console.printMasked(printer, totalPaymentMask, totalPayment, Separator::Newline);
    }

    // The closing prompt; the number is not used and the entry ends with Enter.
    zoneLabel(console, "Press any key to continue >> ");
    console.promptedNumber();

    // The schedule begins on a new page.
    printFormFeed(console);
    console.clearScreen();
}

// Today's date for the report, the printer prompt, and the opening lines of the
// printed schedule.
void scheduleOpening(Console& console, LoanWorksheet& loan) {
    constexpr Channel printer = Channel::Printer;
    const bool printed = loan.printChoice == printOnPaperChoice;

    loan.reportDate = console.dateText();
    console.clearScreen();

    // The printer prompt; the number is not used.
    if (printed) {
        blankLine(console);
        console.printText(
            "   Turn your printer on .. and set paper to first line then PRESS ENTER ",
            Separator::Semicolon);
        console.promptedNumber();
    }

    // The printer failure recovery is always on: the screen loop sends every
    // run-time failure to it from the program's start, so nothing is armed here.

    // The "Begin" line of an ordinary or an accelerated schedule.
    if (printed && loan.extraPayment == 0) {
        console.printText(printer, "Begin ", Separator::Semicolon);
        console.printText(printer, loan.firstPaymentDate, Separator::Semicolon);
        console.printText(printer, "  ", Separator::Semicolon);
        console.printText(printer, "Loan = ", Separator::Semicolon);
        console.printNumber(printer, loan.principal, Separator::Semicolon);
        console.printText(printer, "/Interest Rate % = ", Separator::Semicolon);
        console.printNumber(printer, loan.annualRatePercent, Separator::Semicolon);
        console.printText(printer, "/Period years = ", Separator::Semicolon);
        console.printNumber(printer, loan.termYears, Separator::Newline);
    }
    if (printed && loan.extraPayment != 0) {
        console.printText(printer, "Begin ", Separator::Semicolon);
        console.printText(printer, loan.firstPaymentDate, Separator::Semicolon);
        console.printText(printer, " ", Separator::Semicolon);
        console.printText(printer, "Accelerated = ", Separator::Semicolon);
        console.printMasked(printer, amountMask, loan.payoffBalance, Separator::Semicolon);
        console.printText(printer, " /Int % ", Separator::Semicolon);
        console.printNumber(printer, loan.annualRatePercent, Separator::Semicolon);
        console.printText(printer, "Paymt = ", Separator::Semicolon);
        const double payment = paymentWithEscrow(loan.monthlyPayment, loan.escrowPerMonth);
        console.printMasked(printer, amountMask, payment, Separator::Newline);
        blankLine(console, printer);
    }

    // A screen-only run answered 0 shows today's date on row 1.
    if (loan.printChoice == showDateOnScreen) {
        console.printText("Date  ", Separator::Semicolon);
        console.printText(loan.reportDate, Separator::Newline);
    }

    // The payment of an ordinary printed schedule.
    if (printed && loan.extraPayment == 0) {
        zoneStep(console, printer);
        console.printText(printer, "Monthly Payment = ", Separator::Semicolon);
        console.printNumber(printer, loan.monthlyPayment, Separator::Semicolon);
        console.printText(printer, " ***********", Separator::Newline);
        blankLine(console, printer);
    }

    blankLine(console, Channel::Screen, 2);
}

}  // namespace

// The printed heading when printing, then the opening of every schedule.
EntryPoint reportStart(Console& console, LoanWorksheet& loan) {
    if (loan.printChoice == printOnPaperChoice) {
        reportHeading(console, loan);
    }
    scheduleOpening(console, loan);
    return EntryPoint::ScheduleStart;
}

// After any run-time failure: the printer message, a pause, a cleared screen and the
// loan terms again. Every worksheet field keeps its value.
EntryPoint printerFailureRecovery(Console& console) {
    // A printed report that the failure cut off is not printed: a later
    // printed run prints its whole report again.
    console.dropPrintJob();
    console.moveCursor(11, 20);
    console.printText("PRINTER ERROR .... RETURN TO START ", Separator::Newline);
    console.pause(recoveryPause);
    console.clearScreen();
    return EntryPoint::TermsResume;
}

}  // namespace varno
