#include "amortization/ReportScreens.h"

#include <chrono>
#include <string>

#include "amortization/LoanArithmetic.h"
#include "console/Console.h"

namespace varno {

namespace {

// The masks of the printed heading.
constexpr const char* amountMask = "#########.##";
constexpr const char* totalMask = "###########.##";
constexpr const char* totalPaymentMask = "#######.##";

// The print choice that sends the schedule to the printer, and the one that shows
// today's date on the screen instead.
constexpr double printOnPaper = 1;
constexpr double showDateOnScreen = 0;

// The form feed that starts the schedule on a new page.
constexpr char formFeed = 12;

// How long the printer error message stands before the loan terms return.
constexpr std::chrono::milliseconds recoveryPause{1500};

// The heading's credit line: its frame of stars around the program and its authors.
const std::string headingCreditLine = "    ******* VARNO 6.3 Loan Planning Tool *******";
// The heading's second line, seven blanks and what the page is.
const std::string headingContactLine = "       Amortization report and payment summary";

constexpr const char* escrowSuffix = " ( INCL. INS. & TAXES )";

// Empty lines on a channel.
void emptyLines(Console& console, Channel channel, int count) {
    for (int i = 0; i < count; ++i) {
        console.printText(channel, "", Separator::Newline);
    }
}

// An empty text with a comma: the second print zone at the start of a line.
void zoneStep(Console& console, Channel channel) {
    console.printText(channel, "", Separator::Comma);
}

// One printed line of the heading's loan terms: an empty line, the zone and the label.
void headingLabel(Console& console, const char* label) {
    emptyLines(console, Channel::Printer, 1);
    zoneStep(console, Channel::Printer);
    console.printText(Channel::Printer, label, Separator::Semicolon);
}

// The borrower's name and the summary page on the printer, ended by a form feed.
void reportHeading(Console& console, LoanWorksheet& loan) {
    constexpr Channel printer = Channel::Printer;

    // 1. The name, typed from row 2, column 53.
    emptyLines(console, Channel::Screen, 1);
    zoneStep(console, Channel::Screen);
    console.printText("This amortization is for (enter name) ", Separator::Semicolon);
    loan.borrowerName = console.lineEntry();

    // 2-6. The credit block.
    emptyLines(console, printer, 5);
    zoneStep(console, printer);
    console.printText(printer, headingCreditLine, Separator::Newline);
    emptyLines(console, printer, 2);
    zoneStep(console, printer);
    console.printText(printer, headingContactLine, Separator::Newline);
    emptyLines(console, printer, 1);

    // 7-10. The effective date and the borrower.
    zoneStep(console, printer);
    console.printText(printer, "    The effective date for this loan is ", Separator::Semicolon);
    console.printText(printer, loan.firstPaymentDate, Separator::Newline);
    emptyLines(console, printer, 1);
    zoneStep(console, printer);
    console.printText(printer, "This amortization is for >> ", Separator::Semicolon);
    console.printText(printer, loan.borrowerName, Separator::Semicolon);
    console.printText(printer, " on ", Separator::Semicolon);
    console.printText(printer, console.dateText(), Separator::Newline);
    emptyLines(console, printer, 4);

    // 11-13. The loan terms.
    zoneStep(console, printer);
    console.printText(printer, "     Principal of loan = $ ", Separator::Semicolon);
    console.printMasked(printer, amountMask, loan.principal, Separator::Newline);
    headingLabel(console, "     Interest Rate     =   ");
    console.printNumber(printer, loan.annualRatePercent, Separator::Semicolon);
    console.printText(printer, " %", Separator::Newline);
    headingLabel(console, "     Term of loan      =   ");
    console.printNumber(printer, loan.termYears, Separator::Semicolon);
    console.printText(printer, " years", Separator::Newline);

    // 14. The principal-and-interest payment, with insurance and taxes when there are any.
    headingLabel(console, "Calculated paymt   = $ ");
    if (loan.escrowPerMonth == 0) {
        const double payment =
            FormulaGuard().store(static_cast<long double>(loan.monthlyPayment) - loan.extraPayment);
        console.printMasked(printer, amountMask, payment, Separator::Newline);
    } else {
        const double payment = FormulaGuard().store(static_cast<long double>(loan.monthlyPayment) -
                                                    loan.extraPayment + loan.escrowPerMonth);
        console.printMasked(printer, amountMask, payment, Separator::Semicolon);
        console.printText(printer, escrowSuffix, Separator::Newline);
    }

    // 15-16. The totals.
    headingLabel(console, "Total cost         = $ ");
    console.printMasked(printer, totalMask, loan.totalCost, Separator::Newline);
    headingLabel(console, "Total interest     = $ ");
    console.printMasked(printer, totalMask, loan.totalInterest, Separator::Newline);

    // 17-18. No payoff balance means the whole principal; the schedule starts from it.
    if (loan.payoffBalance == 0) {
        loan.payoffBalance = loan.principal;
    }
    headingLabel(console, "Current payoff amt = $ ");
    console.printMasked(printer, totalMask, loan.payoffBalance, Separator::Newline);

    // 19. The acceleration and the whole payment with it.
    if (loan.extraPayment != 0) {
        headingLabel(console, "Additional payment = $ ");
        console.printMasked(printer, totalMask, loan.extraPayment, Separator::Newline);
        emptyLines(console, printer, 3);
        zoneStep(console, printer);
        console.printText(printer, "TOTAL PAYMENT W/ ADDITIONAL PRINCIPAL = $ ",
                          Separator::Semicolon);
        const double totalPayment = FormulaGuard().store(
            static_cast<long double>(loan.monthlyPayment) + loan.escrowPerMonth);
        console.printMasked(printer, totalPaymentMask, totalPayment, Separator::Newline);
    }

    // 20. The closing prompt; the number is not used and the entry ends with Enter.
    emptyLines(console, Channel::Screen, 1);
    zoneStep(console, Channel::Screen);
    console.printText("Press any key to continue >> ", Separator::Semicolon);
    console.promptedNumber();

    // 21-22. The schedule begins on a new page.
    console.printText(printer, std::string(1, formFeed), Separator::Newline);
    console.clearScreen();
}

// Today's date for the report, the printer prompt, and the opening lines of the
// printed schedule.
void scheduleOpening(Console& console, LoanWorksheet& loan) {
    constexpr Channel printer = Channel::Printer;
    const bool printed = loan.printChoice == printOnPaper;

    // 1-2.
    loan.reportDate = console.dateText();
    console.clearScreen();

    // 3. The printer prompt; the number is not used.
    if (printed) {
        emptyLines(console, Channel::Screen, 1);
        console.printText(
            "   Turn your printer on .. and set paper to first line then PRESS ENTER ",
            Separator::Semicolon);
        console.promptedNumber();
    }

    // 4. The printer failure recovery is always on: the screen loop sends every
    // run-time failure to it from the program's start, so nothing is armed here.

    // 5-6. The "Begin" line of an ordinary or an accelerated schedule.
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
        const double payment = FormulaGuard().store(static_cast<long double>(loan.monthlyPayment) +
                                                    loan.escrowPerMonth);
        console.printMasked(printer, amountMask, payment, Separator::Newline);
        emptyLines(console, printer, 1);
    }

    // 7. A screen-only run answered 0 shows today's date on row 1.
    if (loan.printChoice == showDateOnScreen) {
        console.printText("Date  ", Separator::Semicolon);
        console.printText(loan.reportDate, Separator::Newline);
    }

    // 8. The payment of an ordinary printed schedule.
    if (printed && loan.extraPayment == 0) {
        zoneStep(console, printer);
        console.printText(printer, "Monthly Payment = ", Separator::Semicolon);
        console.printNumber(printer, loan.monthlyPayment, Separator::Semicolon);
        console.printText(printer, " ***********", Separator::Newline);
        emptyLines(console, printer, 1);
    }

    // 9.
    emptyLines(console, Channel::Screen, 2);
}

}  // namespace

// The printed heading when printing, then the opening of every schedule.
EntryPoint reportStart(Console& console, LoanWorksheet& loan) {
    if (loan.printChoice == printOnPaper) {
        reportHeading(console, loan);
    }
    scheduleOpening(console, loan);
    return EntryPoint::ScheduleStart;
}

// After any run-time failure: the printer message, a pause, a cleared screen and the
// loan terms again. Every worksheet field keeps its value.
EntryPoint printerFailureRecovery(Console& console) {
    console.moveCursor(11, 20);
    console.printText("PRINTER ERROR .... RETURN TO START ", Separator::Newline);
    console.pause(recoveryPause);
    console.clearScreen();
    return EntryPoint::TermsResume;
}

}  // namespace varno
