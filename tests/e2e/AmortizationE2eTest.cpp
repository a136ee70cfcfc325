// An amortization run in a real terminal from the menu key to the schedule:
// the loan terms, the summary and its confirmation, the acceleration entries
// and the print question; the printed heading through the spooler, and the
// recovery when there is no printer at all.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

// The second print zone starts at column 15.
const std::string zone(14, ' ');
const std::string dashes(80, '-');
const std::string recoveryMessage = "PRINTER ERROR .... RETURN TO START ";

// The summary of 100000 at 8.5 % for 30 years, from its first line down.
const std::vector<std::string> summaryLines = {
    zone + "        Principal of loan = $    100000.00",   "",
    zone + "        Interest Rate     =    8.5  %",        "",
    zone + "        Term of loan      =    30  years",     "",
    zone + "        Calculated paymt  = $       768.91",   "",
    zone + "        Total cost        = $      276807.60", "",
    zone + "        Total interest    = $      176807.60",
};

class AmortizationE2eTest : public VarnoE2eTest {
  protected:
    // Starts the program and takes menu choice 2, to the date prompt.
    void startAtDatePrompt(const StartOptions& options = {}) {
        start(options);
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY OR 'X' TO QUIT"));
        ASSERT_TRUE(waitForCursor(17, 70));
    }
    // The loan terms of 100000 at 8.5 % for 30 years from January 1995, typed
    // ahead, then the wait for the confirmation.
    void typeLoanTerms() {
        typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
        ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
    }
    // Rows `first` on against the lines, each trimmed.
    void expectRowsFrom(int first, const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int r = first + static_cast<int>(i);
            EXPECT_EQ(row(r), lines[i]) << "row " << r << "\n" << screenDump();
        }
    }
    // From the print question of a printed run to its name prompt.
    void answerPrintWithYes() {
        typeKeys("+0\r0\r1\r");
        ASSERT_TRUE(waitForText(2, zone + "This amortization is for (enter name) "));
        ASSERT_TRUE(waitForCursor(2, 53));
    }
    // Ends a program waiting at its menu with "3".
    void quitFromMenu() {
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        ASSERT_TRUE(waitForText(2, "VARNO 6.3"));
        typeKeys("3");
        EXPECT_EQ(waitForExit(), 0);
        EXPECT_TRUE(terminalRestored());
    }
};

TEST_F(AmortizationE2eTest, RunFromTheMenuReachesThePrintQuestion) {
    ASSERT_NO_FATAL_FAILURE(startAtDatePrompt());
    // The banner above the date prompt.
    expectRowsFrom(
        1, {"", zone + "   V A R N O", "", zone + "            With Loan Acceleration Option"});
    EXPECT_EQ(row(8), zone + "                       VER 6.3");
    EXPECT_EQ(row(9), dashes);
    EXPECT_EQ(row(17), " Enter FIRST PAYMENT Date of loan (EX: 01/01/1995) OR <ENTER=TODAY >");

    // Each question waits at its own row and column.
    typeKeys("01/01/1995\r");
    ASSERT_TRUE(waitForText(11, zone + "Enter Principal amount $ OR <'E'> TO QUIT ? "));
    ASSERT_TRUE(waitForCursor(11, 59));
    // The warning and the date prompt are gone; a dash line stands at row 19.
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(row(17), "");
    EXPECT_EQ(row(19), dashes);
    typeKeys("100000\r");
    ASSERT_TRUE(waitForText(13, zone + "Enter interest and insurance cost per month or '0' "));
    ASSERT_TRUE(waitForCursor(13, 66));
    typeKeys("0\r");
    ASSERT_TRUE(waitForText(15, zone + "Interest rate (ex : 10.5)% ? "));
    typeKeys("8.5\r");
    ASSERT_TRUE(waitForText(17, zone + "Term or length of loan in years ? "));
    typeKeys("30\r");

    // The summary and the confirmation.
    ASSERT_TRUE(
        waitForText(18, std::string(16, ' ') + " Is all the above correct (+) = YES (-)= NO"));
    expectRowsFrom(1, {"", "", dashes, "", ""});
    expectRowsFrom(6, summaryLines);
    EXPECT_EQ(row(22), dashes);

    // Plus erases the prompt; the payoff question stands at row 19, column 15.
    typeKeys("+");
    ASSERT_TRUE(waitForText(19, zone + "What is your present payoff balance  or '0' ? "));
    EXPECT_EQ(row(18), "");
    typeKeys("0\r");
    ASSERT_TRUE(waitForText(21, zone + "Enter additional payment or '0'  ? "));
    typeKeys("0\r");

    // The print question on row 24 has scrolled the window up by one row.
    ASSERT_TRUE(waitForText(24, zone + "Do you want to print the amortization 1=yes 2=no ? "));
    ASSERT_TRUE(waitForCursor(24, 66));
    expectRowsFrom(1, {"", dashes, "", ""});
    expectRowsFrom(5, summaryLines);
    expectRowsFrom(16, {"", "", zone + "What is your present payoff balance  or '0' ? 0", "",
                        zone + "Enter additional payment or '0'  ? 0", dashes,
                        zone + "New BASE payment (NO INS.) =    768.91", ""});

    // Screen only, then "X" at the months prompt back to the start.
    typeKeys("2\r");
    ASSERT_TRUE(
        waitForText(4, "How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ? "));
    typeKeys("x\r");
    quitFromMenu();
}

TEST_F(AmortizationE2eTest, MinusAtTheConfirmationGoesBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(startAtDatePrompt());
    ASSERT_NO_FATAL_FAILURE(typeLoanTerms());
    // A digit, a letter and Enter leave the question waiting; had any of them
    // been a yes, the minus would land in the payoff answer instead.
    typeKeys("5a\r");
    typeKeys("-");
    quitFromMenu();
}

TEST_F(AmortizationE2eTest, PrintedHeadingReachesTheSpooler) {
    if (printerDevicePresent()) {
        GTEST_SKIP() << "a printer device is present: the program would print on it";
    }
    StartOptions options;
    ASSERT_NO_FATAL_FAILURE(printOnPrivateSpooler(options));
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(startAtDatePrompt(options));
    ASSERT_NO_FATAL_FAILURE(typeLoanTerms());
    const std::string dateBefore = todayDateText();
    ASSERT_NO_FATAL_FAILURE(answerPrintWithYes());
    typeKeys("a. borrower\r");
    ASSERT_TRUE(waitForTextAnywhere(zone + "Press any key to continue >> ? "));
    typeKeys("\r");
    ASSERT_TRUE(waitForText(
        2, "   Turn your printer on .. and set paper to first line then PRESS ENTER ? "));
    ASSERT_TRUE(waitForCursor(2, 75));
    typeKeys("\r");
    ASSERT_TRUE(waitForText(4, "How many months to display/print"));
    // Leaving at the months prompt prints nothing more.
    typeKeys("x\r");
    quitFromMenu();
    const std::string dateAfter = todayDateText();

    const std::vector<std::string> reports = spooledReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& job = reports[0];
    // The summary page, its form feed, the "Begin" line, the "Monthly
    // Payment" line and an empty line, each line ended by CR LF.
    const auto expectedJob = [](const std::string& today) {
        const std::vector<std::string> lines = {
            "",
            "",
            "",
            "",
            "",
            zone + "    ******* VARNO 6.3 Loan Planning Tool *******",
            "",
            "",
            zone + "       Amortization report and payment summary",
            "",
            zone + "    The effective date for this loan is 01/01/1995",
            "",
            zone + "This amortization is for >> A. BORROWER on " + today,
            "",
            "",
            "",
            "",
            zone + "     Principal of loan = $    100000.00",
            "",
            zone + "     Interest Rate     =    8.5  %",
            "",
            zone + "     Term of loan      =    30  years",
            "",
            zone + "Calculated paymt   = $       768.91",
            "",
            zone + "Total cost         = $      276807.60",
            "",
            zone + "Total interest     = $      176807.60",
            "",
            zone + "Current payoff amt = $      100000.00",
            "\f",
            "Begin 01/01/1995  Loan =  100000 /Interest Rate % =  8.5 /Period years =  30 ",
            zone + "Monthly Payment =  768.91  ***********",
            "",
        };
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        return text;
    };
    if (job != expectedJob(dateAfter)) {
        EXPECT_EQ(job, expectedJob(dateBefore));
    }
}

TEST_F(AmortizationE2eTest, PrintedRunWithoutAnyPrinterRecoversToTheLoanTerms) {
    if (printerDevicePresent()) {
        GTEST_SKIP() << "a printer device is present";
    }
    // No scheduler where the program looks for one.
    const std::string socket = scratchDir() + "/no-cupsd.sock";
    ASSERT_NO_FATAL_FAILURE(
        startAtDatePrompt(StartOptions().withVariable("CUPS_SERVER=" + socket)));
    ASSERT_NO_FATAL_FAILURE(typeLoanTerms());
    ASSERT_NO_FATAL_FAILURE(answerPrintWithYes());
    typeKeys("test borrower\r");

    // The message during the recovery's pause, at row 11, column 20.
    ASSERT_TRUE(waitForScreen(
        [](const std::vector<std::string>& rows) {
            return rows.size() >= 11 &&
                   rows[10] == std::string(19, ' ') + recoveryMessage + std::string(26, ' ');
        },
        "the printer error message at row 11, column 20"));
    // Then the loan terms banner on a cleared screen, the date prompt waiting.
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    ASSERT_TRUE(waitForCursor(17, 70));
    EXPECT_EQ(row(2), zone + "   V A R N O");
    EXPECT_EQ(row(9), dashes);
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(row(15),
              "     !!!!!!  YOU MUST ENTER THE DATE BELOW CORRECTLY OR 'X' TO QUIT !!!!!!");

    typeKeys("x\r");
    quitFromMenu();
    // After the program, the reason and what to do, at the top.
    const std::string reason =
        "varno: no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and "
        "no print scheduler answers at " +
        socket + ": ";
    const std::string whatToDo =
        "; install and start cups, or print to a file with --print-to FILE";
    EXPECT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::string said;
            for (std::string line : rows) {
                line.erase(line.find_last_not_of(' ') + 1);
                said += line;
            }
            return said.starts_with(reason) && said.find(whatToDo) != std::string::npos;
        },
        "the reason at the top"));
}

}  // namespace
}  // namespace varno::e2e
