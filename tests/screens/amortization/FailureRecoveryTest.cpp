#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "screens/amortization/LoanRunTest.h"
#include "screens/amortization/ReportScreens.h"

namespace varno::testing {
namespace {

using std::chrono::milliseconds;

const std::string recoveryMessage = "PRINTER ERROR .... RETURN TO START ";

// Watches for the recovery's message, which stands on the screen only during its
// pause, and keeps the worksheet as it was at that moment.
class FailureRecovery : public LoanRunTest {
  protected:
    void SetUp() override {
        vp.terminal.onPresent = [this](const ScreenImage& image) {
            const std::string row11 = fullImageRow(image, 11);
            if (row11.find("PRINTER ERROR") != std::string::npos) {
                ++messagesShown;
                messageRow = row11;
                atMessage = session.loan;
            }
        };
    }

    // The loan terms screen after a recovery: the banner, and the date prompt waiting.
    void expectLoanTermsScreen() {
        EXPECT_EQ(row(2), zoneBlanks + "   V A R N O");
        EXPECT_EQ(row(9), std::string(80, '-'));
        EXPECT_EQ(row(11), "");
        EXPECT_TRUE(rowHasAt(17, 2, "Enter FIRST PAYMENT Date of loan"));
        EXPECT_EQ(console.screen().cursorRow(), 17);
        EXPECT_EQ(console.screen().cursorColumn(), 70);
    }

    // The worksheet at the message as the date prompt leaves it: what the loan
    // terms screen must hold when the recovery kept every field.
    LoanWorksheet keptByRecovery() const { return keptThroughDateEntry(atMessage.value()); }

    // A printed run of the standard loan with the printer switched off fails at the
    // first line of the page, after the name.
    void expectRecoveryFromSwitchedOffPrinter() {
        vp.printer.switchOff();
        typeStandardRun("0", "0", "1", "150");
        keys.type("TEST BORROWER\r");
        EXPECT_EQ(runFrom(EntryPoint::TermsStart), std::nullopt);

        EXPECT_EQ(messagesShown, 1);
        EXPECT_EQ(messageRow, std::string(19, ' ') + recoveryMessage + std::string(26, ' '));
        expectLoanTermsScreen();
        EXPECT_TRUE(vp.printer.bytes.empty());

        ASSERT_TRUE(atMessage.has_value());
        EXPECT_EQ(atMessage->firstPaymentDate, "01/01/1995");
        EXPECT_EQ(atMessage->principal, 100000);
        EXPECT_EQ(atMessage->escrowPerMonth, 150);
        EXPECT_EQ(atMessage->monthlyPayment, 768.91);
        EXPECT_EQ(atMessage->printChoice, 1);
        EXPECT_EQ(atMessage->borrowerName, "TEST BORROWER");
        EXPECT_EQ(session.loan, keptByRecovery());
    }

    int messagesShown = 0;
    std::string messageRow;
    std::optional<LoanWorksheet> atMessage;
};

TEST_F(FailureRecovery, FirstPrintedRunWithThePrinterOff) {
    expectRecoveryFromSwitchedOffPrinter();
    EXPECT_EQ(vp.clock.slept(), milliseconds(1500));
}

TEST_F(FailureRecovery, LaterPrintedRunWithThePrinterOff) {
    typeStandardRun("0", "0", "2");
    ASSERT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);
    expectRecoveryFromSwitchedOffPrinter();
}

TEST_F(FailureRecovery, PrinterFailingMidPageKeepsWhatWasPrintedAndPrintsAllAgain) {
    vp.printer.failAtCharacter(PrinterFailureKind::OutOfPaper, 200);
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r");
    // After the recovery, the same printed run again with the paper back.
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r\r\r");
    EXPECT_EQ(runFrom(EntryPoint::TermsStart), std::nullopt);

    EXPECT_EQ(messagesShown, 1);
    const std::string text = vp.printer.text();
    ASSERT_GT(text.size(), 199u);
    const std::string pageStart = "\r\n\r\n\r\n\r\n\r\n" + zoneBlanks + "    ******* VARNO 6.3 ";
    EXPECT_EQ(text.substr(0, pageStart.size()), pageStart);
    // The 199 characters before the failing one stay; the next run prints its whole page.
    EXPECT_EQ(text.substr(199, pageStart.size()), pageStart);
    EXPECT_NE(text.find("\x0c\r\nBegin 01/01/1995  Loan =  100000 "), std::string::npos);
}

TEST_F(FailureRecovery, ArithmeticFailureInTheRunKeepsTheWorksheet) {
    typeTerms("01/01/1995", "100000", "0", "-1200", "30");
    EXPECT_EQ(runFrom(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(messagesShown, 1);
    expectLoanTermsScreen();
    ASSERT_TRUE(atMessage.has_value());
    // The payment step kept the rate and the month count before its formula failed.
    EXPECT_EQ(atMessage->monthlyRate, -1);
    EXPECT_EQ(atMessage->termMonths, 360);
    EXPECT_EQ(atMessage->annuityFactor, 0);
    EXPECT_EQ(atMessage->monthlyPayment, 0);
    EXPECT_EQ(atMessage->annualRatePercent, -1200);
    EXPECT_EQ(session.loan, keptByRecovery());
}

TEST_F(FailureRecovery, ComparisonFailureAfterTheAdviceResetGoesToTheLoanTerms) {
    // The advice ends in a full reset and the cold start; the recovery stays on.
    typeStandardTerms();
    keys.type("+0\r50\r\r");
    // Then an early payoff comparison whose rate makes the payment divide by zero.
    keys.type("1").type("100000\r-1200\r30\r15\r");
    EXPECT_EQ(runFrom(EntryPoint::TermsStart), std::nullopt);

    EXPECT_EQ(messagesShown, 1);
    expectLoanTermsScreen();
    EXPECT_EQ(session.loan, LoanWorksheet{});
    EXPECT_EQ(session.comparison.amountText, "100000");
    EXPECT_EQ(session.comparison.rateText, "-1200");
}

TEST_F(FailureRecovery, RecoveryOnItsOwnChangesNoField) {
    session.loan.principal = 100000;
    session.loan.printChoice = 1;
    session.loan.borrowerName = "TEST BORROWER";
    session.loan.payoffBalance = 5000;
    session.loan.carryBalance = 4000;
    session.comparison.amountText = "100000";
    const LoanWorksheet before = session.loan;
    const ComparisonWorksheet comparisonBefore = session.comparison;
    // The message is written over whatever the abandoned screen showed.
    console.moveCursor(11, 60);
    console.printText("abandoned", Separator::Semicolon);

    EXPECT_EQ(printerFailureRecovery(console), EntryPoint::TermsResume);
    EXPECT_EQ(session.loan, before);
    EXPECT_EQ(session.comparison, comparisonBefore);
    EXPECT_EQ(messagesShown, 1);
    EXPECT_EQ(messageRow, std::string(19, ' ') + recoveryMessage + std::string(5, ' ') +
                              "abandoned" + std::string(12, ' '));
    EXPECT_EQ(vp.clock.slept(), milliseconds(1500));
    EXPECT_EQ(screenText(), std::string(25, '\n'));
    EXPECT_EQ(console.screen().cursorRow(), 1);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace varno::testing
