#include "screens/amortization/TermsScreens.h"

#include <string>

#include "console/Console.h"
#include "numbers/NumberParsing.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

namespace {

// The colours of every loan screen, and of the one warning line.
constexpr int normalForeground = 2;    // green
constexpr int warningForeground = 10;  // light green
constexpr int background = 0;          // black

// An accepted first payment date has exactly this many characters (mm/dd/yyyy).
constexpr std::size_t dateLength = 10;
// Where the month and the year stand in the date: characters 1-2 and 7-10.
constexpr std::size_t monthStart = 0, monthLength = 2;
constexpr std::size_t yearStart = 6, yearLength = 4;

// The widths of blanks that erase the warning (from column 5) and the date prompt
// (from column 2), each to the end of its row.
constexpr int warningEraseWidth = 76;
constexpr int datePromptEraseWidth = 79;

// The banner's credit line: 20 blanks and the program's description.
const std::string bannerCreditLine = std::string(20, ' ') + "Loan Planning";

// One banner line: a blank line, then the text in the second print zone.
void bannerLine(Console& console, const std::string& text) {
    blankLine(console);
    zoneStep(console);
    console.printText(text, Separator::Newline);
}

}  // namespace

// A new set of loan terms: the print choice, the principal and the months-to-show
// answer are cleared; every other field waits for the date entry's resets.
EntryPoint termsStart(Console& console, LoanWorksheet& loan) {
    console.clearScreen();
    loan.printChoice = 0;
    loan.principal = 0;
    loan.monthsToShowText.clear();
    return EntryPoint::TermsResume;
}

// The banner of the loan terms screen, rows 1 to 10, ending in the dash line. The
// run comes back here after a run-time failure, so nothing is reset.
EntryPoint termsResume(Console& console) {
    bannerLine(console, "   V A R N O");
    bannerLine(console, "            With Loan Acceleration Option");
    bannerLine(console, bannerCreditLine);
    bannerLine(console, "                       VER 6.3");
    // 80 dashes fill row 9; the final blank lands at row 10, column 1.
    console.printText(dashLine, Separator::Newline);
    return EntryPoint::DateEntry;
}

// The first payment date, the principal, insurance and taxes, the rate and the
// term. A date of the wrong length comes back here, with the resets again.
EntryPoint dateEntry(Console& console, LoanWorksheet& loan) {
    // The fields a new set of terms starts from.
    loan.escrowPerMonth = 0;
    loan.schedule.stopFlag = 0;
    loan.totalInterest = 0;
    loan.schedule.yearPrincipal = 0;
    loan.selection = 0;
    loan.extraPayment = 0;
    loan.payoffBalance = 0;
    loan.schedule.monthsToShow = 0;
    loan.schedule.balance = 0;

    // The warning line, the only text in light green.
    console.setColours(normalForeground, background);
    console.moveCursor(15, 5);
    console.setColours(warningForeground, background);
    console.printText(" !!!!!!  YOU MUST ENTER THE DATE BELOW CORRECTLY OR 'X' TO QUIT !!!!!!",
                      Separator::Newline);
    console.setColours(normalForeground, background);

    // The date, typed from column 70.
    console.moveCursor(17, 2);
    console.printText("Enter FIRST PAYMENT Date of loan (EX: 01/01/1995) OR <ENTER=TODAY > ",
                      Separator::Semicolon);
    std::string answer = console.lineEntry();

    // Only the capital X leaves.
    if (answer == "X") {
        console.clearScreen();
        return EntryPoint::ColdStart;
    }
    // Enter alone means today.
    if (answer.empty()) {
        answer = console.dateText();
    }
    // Any other length is refused; the screen stays as it is.
    if (answer.size() != dateLength) {
        console.beep();
        return EntryPoint::DateEntry;
    }
    // Month and year are read from their places; the day is not examined.
    loan.firstPaymentDate = answer;
    loan.schedule.paymentMonth = parseNumber(answer.substr(monthStart, monthLength));
    loan.schedule.paymentYear = parseNumber(answer.substr(yearStart, yearLength));

    // The warning and the date prompt are erased; a dash line closes the date part.
    console.moveCursor(15, 5);
    console.printText(std::string(warningEraseWidth, ' '), Separator::Semicolon);
    console.moveCursor(17, 2);
    console.printText(std::string(datePromptEraseWidth, ' '), Separator::Semicolon);
    console.moveCursor(19, 1);
    console.printText(dashLine, Separator::Newline);

    // The principal, or E to quit; the answer is typed from column 59.
    console.moveCursor(11, 1);
    zoneStep(console);
    console.printText("Enter Principal amount $ OR <'E'> TO QUIT ", Separator::Semicolon);
    const std::string principalAnswer = console.promptedText();
    if (principalAnswer == "E" || principalAnswer == "e") {
        console.clearScreen();
        return EntryPoint::QuitProgram;
    }
    loan.principal = parseNumber(principalAnswer);

    // Insurance and taxes are asked before the principal is tested.
    zoneLabel(console, "Enter interest and insurance cost per month or '0' ");
    loan.escrowPerMonth = parseNumber(console.lineEntry());

    // A zero principal starts the terms again from the banner.
    if (loan.principal == 0) {
        console.beep();
        console.clearScreen();
        return EntryPoint::TermsStart;
    }

    // The rate; each refusal asks again two rows further down.
    for (;;) {
        zoneLabel(console, "Interest rate (ex : 10.5)% ");
        loan.annualRatePercent = parseNumber(console.promptedText());
        if (loan.annualRatePercent != 0) {
            break;
        }
        console.beep();
    }

    // The term in years, the same way.
    for (;;) {
        zoneLabel(console, "Term or length of loan in years ");
        loan.termYears = parseNumber(console.promptedText());
        if (loan.termYears != 0) {
            break;
        }
        console.beep();
    }

    return EntryPoint::PaymentStep;
}

}  // namespace varno
