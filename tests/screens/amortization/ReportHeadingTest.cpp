/*
 * Tests the printed summary page and the screen prompts around it. Each test queues the answers of
 * a loan run, adds the keys for the prompts behind them, and drives the screens from TermsStart.
 * It then checks the printer text, the screen rows, the cursor and the loan values kept in the
 * session. Expected pages are built from a shared top plus the lines that differ. Where the queued
 * keys stop short of a prompt, the run returns nullopt and the test looks at what has been shown
 * and printed up to that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/amortization/LoanRunTest.h"

namespace varno::testing {
namespace {

using ReportHeading = LoanRunTest;

// Comes to 14 blanks, the width the substr(14) calls further down cut off, so those offsets must
// change along with it.
const std::string& Z = zoneBlanks;

// The summary page down to the total interest, for the standard loan.
std::vector<std::string> pageTop(const std::string& paymentLine) {
    // Only the payment line varies; the totals are fixed for 360 payments of 768.91, which make
    // 276807.60, less the principal of 100000. Positions count too: the frame test reads entries 5
    // and 8 by index.
    return {
        "",
        "",
        "",
        "",
        "",
        Z + "    ******* VARNO 6.3 Loan Planning Tool *******",
        "",
        "",
        Z + "       Amortization report and payment summary",
        "",
        Z + "    The effective date for this loan is 01/01/1995",
        "",
        Z + "This amortization is for >> TEST BORROWER on 03-14-1997",
        "",
        "",
        "",
        "",
        Z + "     Principal of loan = $    100000.00",
        "",
        Z + "     Interest Rate     =    8.5  %",
        "",
        Z + "     Term of loan      =    30  years",
        "",
        Z + paymentLine,
        "",
        Z + "Total cost         = $      276807.60",
        "",
        Z + "Total interest     = $      176807.60",
    };
}

// Takes the first list by value, so it can be extended and returned without touching the caller's
// lines.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_F(ReportHeading, OrdinaryRunPrintsTheSummaryPageAndTheOpeningLines) {
    typeStandardRun("0", "0", "1");
    // The first Enter ends the name, the second answers the closing prompt, the third the printer
    // prompt.
    keys.type("TEST BORROWER\r\r\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);

    // The form feed is a list entry of its own. Written in one literal with the next line, the B
    // and e of Begin would be read as further digits of the hex escape.
    const std::string expected = printerText(
        joined(pageTop("Calculated paymt   = $       768.91"),
               {
                   "",
                   Z + "Current payoff amt = $      100000.00",
                   "\x0c",
                   "Begin 01/01/1995  Loan =  100000 /Interest Rate % =  8.5 /Period years =  30 ",
                   Z + "Monthly Payment =  768.91  ***********",
                   "",
               }));
    EXPECT_EQ(vp.printer.text(), expected);
    // With no payoff balance the schedule starts from the principal.
    EXPECT_EQ(session.loan.payoffBalance, 100000);
    EXPECT_EQ(session.loan.borrowerName, "TEST BORROWER");
    EXPECT_EQ(session.loan.reportDate, "03-14-1997");
    // The screen: the printer prompt answered, then two empty lines.
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "   Turn your printer on .. and set paper to first line then PRESS ENTER ?");
    for (int r = 3; r <= 25; ++r) {
        EXPECT_EQ(row(r), "") << "row " << r;
    }
    // The prompt stands on row 2, Enter leads to row 3, and the two empty lines bring the cursor
    // to row 5.
    EXPECT_EQ(console.screen().cursorRow(), 5);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST_F(ReportHeading, AcceleratedRunPrintsTheAdditionalPaymentAndItsOwnBeginLine) {
    typeStandardRun("90000", "100", "1");
    keys.type("TEST BORROWER\r\r\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);

    // The total is 768.91 plus the additional 100. A payoff balance of 90000 replaces the
    // principal both in the payoff line and in the opening line of the schedule.
    const std::string expected = printerText(
        joined(pageTop("Calculated paymt   = $       768.91"),
               {
                   "",
                   Z + "Current payoff amt = $       90000.00",
                   "",
                   Z + "Additional payment = $         100.00",
                   "",
                   "",
                   "",
                   Z + "TOTAL PAYMENT W/ ADDITIONAL PRINCIPAL = $     868.91",
                   "\x0c",
                   "Begin 01/01/1995 Accelerated =     90000.00 /Int %  8.5 Paymt =       868.91",
                   "",
               }));
    EXPECT_EQ(vp.printer.text(), expected);
    EXPECT_EQ(session.loan.payoffBalance, 90000);
}

TEST_F(ReportHeading, CreditAndContactLinesKeepTheirFrame) {
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r\r\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);
    const std::vector<std::string> lines = printedLines(vp.printer.text());
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(lines.size(), 9u);
    const std::string credit = lines[5].substr(14);
    EXPECT_EQ(credit.size(), 48u);
    EXPECT_EQ(credit.substr(0, 22), "    ******* VARNO 6.3 ");
    // The frame is 22 characters in front, 18 of text and 8 behind, 48 together; the text between
    // is not compared here.
    EXPECT_EQ(credit.substr(40), " *******");
    const std::string contact = lines[8].substr(14);
    EXPECT_EQ(contact.size(), 46u);
    EXPECT_EQ(contact.substr(0, 7), "       ");
    // With the check above, this fixes the indent at exactly seven blanks.
    EXPECT_NE(contact[7], ' ');
    EXPECT_EQ(contact.find('@'), std::string::npos);
}

TEST_F(ReportHeading, NamePromptStandsOnRowTwo) {
    typeStandardRun("0", "0", "1");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), Z + "This amortization is for (enter name)");
    EXPECT_EQ(console.screen().cursorRow(), 2);
    // 14 blanks and 37 characters of prompt fill 51 columns; one blank follows, so the name starts
    // at column 53.
    EXPECT_EQ(console.screen().cursorColumn(), 53);
    // Nothing may reach the printer before the name is entered.
    EXPECT_TRUE(vp.printer.bytes.empty());
}

TEST_F(ReportHeading, ClosingPromptComesAfterThePageAndBeforeTheFormFeed) {
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(row(2), Z + "This amortization is for (enter name) TEST BORROWER");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), Z + "Press any key to continue >> ?");
    EXPECT_EQ(console.screen().cursorColumn(), 46);
    // The page is already on paper down to the payoff line while this prompt waits; the form feed
    // follows only after the key.
    EXPECT_EQ(vp.printer.text(),
              printerText(joined(pageTop("Calculated paymt   = $       768.91"),
                                 {"", Z + "Current payoff amt = $      100000.00"})));
}

TEST_F(ReportHeading, PrinterPromptComesAfterTheFormFeed) {
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "   Turn your printer on .. and set paper to first line then PRESS ENTER ?");
    EXPECT_EQ(console.screen().cursorColumn(), 75);
    EXPECT_EQ(row(4), "");
    const std::string text = vp.printer.text();
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "\x0c\r\n");
    // The opening line of the schedule is held back until the printer prompt is answered.
    EXPECT_EQ(text.find("Begin"), std::string::npos);
    EXPECT_EQ(session.loan.reportDate, "03-14-1997");
}

TEST_F(ReportHeading, InsuranceAndTaxesOnThePrintedPayment) {
    typeStandardRun("0", "0", "1", "150");
    keys.type("\r\r\r");  // an empty name is taken too
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);
    const std::string text = vp.printer.text();
    // The 150 is added here, 768.91 + 150 = 918.91, while the Monthly Payment line checked below
    // stays at 768.91. The line breaks in the search text make the whole line match, not just a
    // part.
    EXPECT_NE(
        text.find("\r\n" + Z + "Calculated paymt   = $       918.91 ( INCL. INS. & TAXES )\r\n"),
        std::string::npos);
    // An empty name leaves two blanks in a row, the one before it and the one after it.
    EXPECT_NE(text.find("\r\n" + Z + "This amortization is for >>  on 03-14-1997\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n" + Z + "Monthly Payment =  768.91  ***********\r\n"),
              std::string::npos);
    EXPECT_EQ(session.loan.borrowerName, "");
}

TEST_F(ReportHeading, OtherPrintAnswersPrintNothing) {
    struct Case {
        std::string answer;
        bool dateLine;
    };
    // The cases share one session and screen. Those without a date line come last, so a date left
    // on row 1 by an earlier case would be noticed.
    const Case cases[] = {{"0", true}, {"", true}, {"2", false}, {"7", false}, {"-1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("print answer '" + c.answer + "'");
        // Without this, the date left by the case before would satisfy the check below even if
        // this run set none.
        session.loan.reportDate.clear();
        typeStandardRun("0", "0", c.answer);
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);
        // Counts openings as well as bytes, so a printer opened but not written to fails too.
        EXPECT_EQ(vp.printer.opens, 0);
        EXPECT_TRUE(vp.printer.bytes.empty());
        EXPECT_EQ(session.loan.reportDate, "03-14-1997");
        EXPECT_EQ(session.loan.borrowerName, "");
        // No heading: the payoff balance stays 0 for the schedule to start from the principal.
        EXPECT_EQ(session.loan.payoffBalance, 0);
        EXPECT_EQ(row(1), c.dateLine ? "Date  03-14-1997" : "");
        EXPECT_EQ(console.screen().cursorRow(), c.dateLine ? 4 : 3);
        EXPECT_EQ(console.screen().cursorColumn(), 1);
        for (int r = 2; r <= 25; ++r) {
            EXPECT_EQ(row(r), "") << "row " << r;
        }
    }
}

}  // namespace
}  // namespace varno::testing
