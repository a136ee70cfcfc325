#include "screens/amortization/SummaryScreens.h"

#include <chrono>
#include <string>

#include "console/Console.h"
#include "loan/CentRounding.h"
#include "loan/PaymentFormula.h"
#include "loan/SummaryAmounts.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

namespace {

// Character codes of the confirmation keys.
constexpr int plusKey = 43;   // yes, and the prompt is erased
constexpr int minusKey = 45;  // back to the main menu
constexpr int enterKey = 13;  // ignored, as is every code below it and above the minus key

// The confirmation prompt's row and column, and the blanks that erase it.
constexpr int confirmationRow = 18;
constexpr int confirmationColumn = 17;
constexpr int eraseColumn = 10;
constexpr int eraseWidth = 50;
// The row of the dash line under the summary.
constexpr int closingDashRow = 22;

// How long the payoff-too-large message stands before the key prompt.
constexpr std::chrono::milliseconds payoffMessagePause{500};

}  // namespace

// The monthly payment of the loan terms, rounded to cents. The rate and the month
// count are kept first, so a payment formula that fails leaves them set.
EntryPoint paymentStep(LoanWorksheet& loan) {
    loan.monthlyRate = monthlyRateFor(loan.annualRatePercent);
    loan.termMonths = monthsForYears(loan.termYears);
    const LoanPayment payment =
        monthlyPaymentFor(loan.principal, loan.annualRatePercent, loan.termMonths);
    loan.annuityFactor = payment.annuityFactor;
    loan.monthlyPayment = payment.payment;
    loan.monthlyPayment = roundToCents(loan.monthlyPayment);
    return EntryPoint::SummaryScreen;
}

// A cleared screen with the dash line on row 3; a continued run starts from the
// balance the previous schedule ended with.
EntryPoint summaryScreen(Console& console, LoanWorksheet& loan) {
    console.clearScreen();
    blankLine(console);
    blankLine(console);
    console.printText(dashLine, Separator::Newline);
    if (loan.carryBalance != 0) {
        loan.payoffBalance = loan.carryBalance;
        loan.termMonths = monthsForYears(loan.termYears);
        loan.schedule.stopFlag = 0;
    }
    return EntryPoint::SummaryBody;
}

// The six summary lines, the confirmation, the payoff balance, the additional
// payment, the new base payment and the print question.
EntryPoint summaryBody(Console& console, LoanWorksheet& loan) {
    const bool continuedRun = loan.carryBalance != 0;

    zoneLabel(console, "        Principal of loan = $ ");
    console.printMasked(amountMask, loan.principal, Separator::Newline);

    zoneLabel(console, "        Interest Rate     =   ");
    console.printNumber(loan.annualRatePercent, Separator::Semicolon);
    console.printText(" %", Separator::Newline);

    zoneLabel(console, "        Term of loan      =   ");
    console.printNumber(loan.termYears, Separator::Semicolon);
    console.printText(" years", Separator::Newline);

    zoneLabel(console, "        Calculated paymt  = $ ");
    if (loan.escrowPerMonth == 0) {
        console.printMasked(amountMask, loan.monthlyPayment, Separator::Newline);
    } else {
        const double withEscrow = paymentWithEscrow(loan.monthlyPayment, loan.escrowPerMonth);
        console.printMasked(amountMask, withEscrow, Separator::Semicolon);
        console.printText(escrowSuffix, Separator::Newline);
    }

    // The totals use the principal-and-interest payment alone, years first.
    loan.totalCost = totalCostFor(loan.monthlyPayment, loan.termYears);
    zoneLabel(console, "        Total cost        = $ ");
    console.printMasked(totalMask, loan.totalCost, Separator::Newline);

    loan.totalInterest = totalInterestFor(loan.totalCost, loan.principal);
    zoneLabel(console, "        Total interest    = $ ");
    console.printMasked(totalMask, loan.totalInterest, Separator::Newline);

    // The closing dash line has its own row, below the confirmation prompt.
    console.moveCursor(closingDashRow, 1);
    console.printText(dashLine, Separator::Newline);

    // Confirmation: the prompt is drawn again on every pass until a key answers it.
    for (;;) {
        console.moveCursor(confirmationRow, confirmationColumn);
        console.printText(" Is all the above correct (+) = YES (-)= NO ", Separator::Semicolon);
        const std::string key = console.pollKey();
        if (key.empty()) {
            console.awaitKey();
            continue;
        }
        const int code = static_cast<unsigned char>(key.front());
        if (code == plusKey) {
            console.moveCursor(confirmationRow, eraseColumn);
            for (int i = 0; i < eraseWidth; ++i) {
                console.printText(" ", Separator::Semicolon);
            }
            break;
        }
        if (code == minusKey) {
            return EntryPoint::MenuStart;
        }
        // Enter, every code below it or above the minus key (an extended key starts
        // with code 0) is ignored; the codes between them answer yes.
        if (code > enterKey && code < minusKey) {
            break;
        }
    }

    // Payoff balance: a continued run goes on from the previous ending balance.
    if (continuedRun) {
        loan.payoffBalance = loan.schedule.balance;
    } else {
        // From the end of the confirmation row the first zone step ends the line.
        zoneStep(console);
        zoneStep(console);
        console.printText("What is your present payoff balance  or '0' ", Separator::Semicolon);
        loan.payoffBalance = console.promptedNumber();
        if (loan.payoffBalance > loan.principal) {
            console.beep();
            console.clearScreen();
            return EntryPoint::PayoffTooLarge;
        }
    }

    // Additional payment.
    zoneLabel(console, "Enter additional payment or '0'  ");
    loan.extraPayment = console.promptedNumber();
    if (loan.payoffBalance == 0 && loan.extraPayment != 0) {
        return EntryPoint::PayoffAdvice;
    }
    loan.monthlyPayment = paymentWithExtra(loan.monthlyPayment, loan.extraPayment);

    zoneLabel(console, "New BASE payment (NO INS.) = ");
    console.printMasked(basePaymentMask, loan.monthlyPayment, Separator::Newline);

    // The print question stands on row 24; the text window scrolls from here on.
    zoneLabel(console, "Do you want to print the amortization 1=yes 2=no ");
    loan.printChoice = console.promptedNumber();

    console.clearScreen();
    return EntryPoint::ReportStart;
}

// The refused payoff balance: a message, a short pause, and any key to see the
// summary again.
EntryPoint payoffTooLarge(Console& console) {
    console.moveCursor(11, 20);
    console.printText("Payoff entry is larger than Principal entry!", Separator::Newline);
    console.pause(payoffMessagePause);
    console.showUntilKey(13, 20, "Press any key to continue >>");
    console.clearScreen();
    return EntryPoint::SummaryBody;
}

// An additional payment without a payoff balance: advice on how to find the payoff,
// then everything entered is discarded and the program starts again.
EntryPoint payoffAdvice(Console& console, const std::function<void()>& fullReset) {
    console.clearScreen();
    blankLine(console);
    // Rows 2 to 11.
    for (const char* line : {
             " BECAUSE YOU DON'T KNOW YOUR PAYOFF, IT IS SUGGESTED YOU RUN A STANDARD",
             " AMORTIZATION FIRST ........",
             "",
             " FIGURE OUT HOW MANY MONTHS YOU HAVE BEEN PAYING ON YOUR MORTGAGE AND ",
             " DISPLAY THAT # OF MONTHS .....  THAT WILL BE YOUR PAYOFF AMOUNT ..... ",
             " WRITE THIS AMOUNT DOWN .. AS YOU WILL NEED IT AGAIN........",
             "",
             " NOW, RERUN AND ENTER THE ORIGINAL LOAN INFORMATION AND WHEN ASKED FOR",
             " THE PAYOFF AMOUNT, ENTER THE PAYOFF AMT AND THEN THE PAYMENT INCREASE AMT.",
             "",
         }) {
        console.printText(line, Separator::Newline);
    }
    // Row 12: the answer ends with Enter, whatever the prompt says, and is not kept.
    console.printText(" PRESS ANY KEY WHEN READY TO RESTART THE VARNO >>", Separator::Semicolon);
    console.promptedText();
    console.clearScreen();
    fullReset();
    return EntryPoint::ColdStart;
}

}  // namespace varno
