#include "screens/amortization/ScheduleScreens.h"

#include <string>

#include "loan/CentRounding.h"
#include "loan/PaymentFormula.h"
#include "numbers/NumberParsing.h"
#include "screens/amortization/ReportPrinting.h"
#include "screens/amortization/ScheduleDisplay.h"
#include "screens/amortization/ScheduleEvents.h"

namespace varno {

namespace {

const char* const monthsPrompt =
    "How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ";
const char* const selectionExplanation =
    "SELECTION: (1 will continue using ending bal.  2 will allow new input  3 quits)";
const char* const selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ";
// The months prompt starts at this column of row 4, under the dash line.
constexpr int monthsPromptColumn = 7;
constexpr int dashLineRow = 1;
constexpr int dashLineColumn = 17;
// Row 18 from column 2 is blanked before the selection is drawn.
constexpr int selectionRow = 18;
constexpr int selectionColumn = 2;
const std::string selectionRowBlanks(74, ' ');

// The three answers of the selection.
constexpr double continueFromBalance = 1;
constexpr double newValues = 2;
constexpr double quitAnswer = 3;

}  // namespace

// Asks how many rows to show, sets up the balance and the counters, and runs
// the rows until one of them ends the schedule or the rows asked for run out.
EntryPoint scheduleStart(Console& console, LoanWorksheet& loan) {
    // The dash line does not fit behind column 17 and lands on row 2.
    console.moveCursor(dashLineRow, dashLineColumn);
    console.printText(dashLine, Separator::Newline);
    // The months prompt on row 4; an answer without a leading number counts as 0.
    console.tabTo(monthsPromptColumn);
    console.printText(monthsPrompt, Separator::Semicolon);
    loan.monthsToShowText = console.promptedText();
    loan.schedule.monthsToShow = parseNumber(loan.monthsToShowText);
    // An X or x alone goes back to the start of the program; nothing is reset,
    // and a printed heading is handed on as a report of its own.
    if (loan.monthsToShowText == "X" || loan.monthsToShowText == "x") {
        console.endPrintJob();
        return EntryPoint::ColdStart;
    }
    // No number means every month of the term.
    if (loan.schedule.monthsToShow == 0) {
        loan.schedule.monthsToShow = monthsForYears(loan.termYears);
    }
    // A cleared screen with the header (on paper as well); the balance starts from
    // the principal in cents or the payoff balance, the month, the year's interest
    // and the page from zero.
    console.clearScreen();
    Schedule schedule(scheduleLoanOf(loan), loan.schedule);
    loan.schedule = schedule.state();
    showTableHeader(console, HeaderForm::ScreenFirst);
    if (loan.printChoice == printOnPaperChoice) {
        showTableHeader(console, HeaderForm::PrinterFirst);
    }
    return showSchedule(console, loan, schedule);
}

namespace {

// The selection under the schedule: continue from the ending balance, new
// values, quit, or any other number.
EntryPoint selectionOutcome(Console& console, LoanWorksheet& loan) {
    // Row 18 is blanked from column 2 to column 75.
    console.moveCursor(selectionRow, selectionColumn);
    console.printText(selectionRowBlanks, Separator::Newline);
    // The dash line lands on row 20, its final blank on row 21.
    zoneStep(console);
    console.printText(dashLine, Separator::Newline);
    // The explanation lands on row 23.
    zoneStep(console);
    zoneStep(console);
    console.printText(selectionExplanation, Separator::Newline);
    // The prompt does not fit behind column 29 of row 24: the screen scrolls
    // by one line and the prompt stands on row 24.
    zoneStep(console);
    zoneStep(console);
    console.printText(selectionPrompt, Separator::Semicolon);
    loan.selection = console.promptedNumber();
    // A schedule that stopped before the end of the term carries its balance,
    // whatever the choice.
    if (monthsForYears(loan.termYears) > loan.schedule.monthsToShow) {
        loan.carryBalance = loan.schedule.balance;
    }
    // Go on from the ending balance, new terms, or quit; any other number starts a
    // new printed page and a new run while a balance is left.
    if (loan.selection == continueFromBalance) {
        return EntryPoint::PaymentStep;
    }
    if (loan.selection == newValues) {
        loan.carryBalance = 0;
        return EntryPoint::TermsStart;
    }
    if (loan.selection == quitAnswer) {
        return EntryPoint::QuitProgram;
    }
    if (loan.printChoice == printOnPaperChoice) {
        printFormFeed(console);
        showTableHeader(console, HeaderForm::PrinterPageBreak);
    }
    loan.schedule.pageLines = 0;
    return loan.schedule.balance == 0 ? EntryPoint::QuitProgram : EntryPoint::RunStart;
}

}  // namespace

// The printed report ends once the selection has had its effect, the form
// feed and header of a selection other than 1, 2 or 3 included.
EntryPoint endSelection(Console& console, LoanWorksheet& loan) {
    const EntryPoint next = selectionOutcome(console, loan);
    console.endPrintJob();
    return next;
}

}  // namespace varno
