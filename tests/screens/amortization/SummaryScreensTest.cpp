#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "screens/amortization/LoanRunTest.h"

namespace varno::testing {
namespace {

using SummaryScreens = LoanRunTest;
using std::chrono::milliseconds;

const std::string dashes(80, '-');
// The text ends in column 59 (17 blanks and 42 characters), while the cursor waits in column 61.
const std::string confirmationRow =
    std::string(17, ' ') + "Is all the above correct (+) = YES (-)= NO";
// The questions end in the blank that parts them from the answer. Row texts come without trailing
// blanks, so an open question is compared without its last character and an answered one with the
// answer straight after it.
const std::string payoffQuestion = "What is your present payoff balance  or '0' ? ";
const std::string extraQuestion = "Enter additional payment or '0'  ? ";
const std::string printQuestion = "Do you want to print the amortization 1=yes 2=no ? ";

// The six summary lines of the standard loan, from the line of the principal.
std::vector<std::string> standardSummary(const std::string& payment) {
    // The payment is passed in already padded to its field, since its line changes with insurance
    // and taxes. The totals are fixed: 360 payments of 768.91 make 276807.60, and less the
    // principal of 100000 that leaves 176807.60.
    return {
        zoneBlanks + "        Principal of loan = $    100000.00",
        zoneBlanks + "        Interest Rate     =    8.5  %",
        zoneBlanks + "        Term of loan      =    30  years",
        zoneBlanks + "        Calculated paymt  = $ " + payment,
        zoneBlanks + "        Total cost        = $      276807.60",
        zoneBlanks + "        Total interest    = $      176807.60",
    };
}

TEST_F(SummaryScreens, PaymentTotalsAndSummaryAsDrawn) {
    typeStandardTerms();
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);

    // An exact comparison holds because the payment is kept in whole cents. Unrounded it would be
    // about 768.9135, and 360 of those would come to more than a dollar above 276807.60.
    EXPECT_EQ(session.loan.monthlyPayment, 768.91);
    EXPECT_EQ(session.loan.termMonths, 360);
    EXPECT_DOUBLE_EQ(session.loan.totalCost, 276807.6);
    EXPECT_DOUBLE_EQ(session.loan.totalInterest, 176807.6);

    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), dashes);
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), "");
    const std::vector<std::string> lines = standardSummary("      768.91");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(row(6 + 2 * i), lines[i]) << "row " << 6 + 2 * i;
        EXPECT_EQ(row(7 + 2 * i), "") << "row " << 7 + 2 * i;
    }
    EXPECT_EQ(row(18), confirmationRow);
    EXPECT_EQ(row(19), "");
    EXPECT_EQ(row(22), dashes);
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(console.screen().cursorRow(), 18);
    EXPECT_EQ(console.screen().cursorColumn(), 61);
}

TEST_F(SummaryScreens, InsuranceAndTaxesShowOnThePaymentOnly) {
    typeStandardTerms("150");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    // The 150 a month is added for display, 768.91 + 150 = 918.91. The worksheet keeps the two
    // amounts apart, so the totals below still rest on 768.91 alone.
    EXPECT_EQ(row(12),
              zoneBlanks + "        Calculated paymt  = $       918.91 ( INCL. INS. & TAXES )");
    const std::vector<std::string> lines = standardSummary("");
    EXPECT_EQ(row(14), lines[4]);
    EXPECT_EQ(row(16), lines[5]);
    EXPECT_EQ(session.loan.monthlyPayment, 768.91);
    EXPECT_EQ(session.loan.escrowPerMonth, 150);
}

TEST_F(SummaryScreens, ConfirmationKeys) {
    enum class Answer { Ignored, Yes, YesErased, Menu };
    struct Case {
        std::string key;
        Answer answer;
    };
    // The cases sit around the edges of the code ranges. Codes 14 to 44 answer yes, and of these
    // the plus key (43) also erases the prompt; the minus key (45) goes to the menu. Codes below
    // 14 or above 45, and extended keys, leave the program waiting.
    const Case cases[] = {
        {"+", Answer::YesErased},
        {"-", Answer::Menu},
        {" ", Answer::Yes},
        {"\x1b", Answer::Yes},  // Esc
        {"*", Answer::Yes},
        {",", Answer::Yes},                     // 44, the last code that answers yes
        {std::string(1, '\x0e'), Answer::Yes},  // 14, the first
        {"\r", Answer::Ignored},                // Enter
        {std::string(1, '\x0c'), Answer::Ignored},
        {"\t", Answer::Ignored},
        {"\b", Answer::Ignored},
        {".", Answer::Ignored},  // 46, just above the minus key
        {"a", Answer::Ignored},
        {"Y", Answer::Ignored},
        {"1", Answer::Ignored},
        {extendedKey(scan::F1), Answer::Ignored},
        {extendedKey(scan::Up), Answer::Ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key code " + std::to_string(static_cast<unsigned char>(c.key[0])) +
                     (c.key.size() > 1 ? " (extended)" : ""));
        typeStandardTerms();
        keys.key(c.key);
        // After an ignored key the plus key must still be taken as the answer.
        if (c.answer == Answer::Ignored) {
            keys.type("+");
        }
        const std::optional<EntryPoint> next = runLoanScreens(EntryPoint::TermsStart);
        EXPECT_TRUE(keys.exhausted());
        if (c.answer == Answer::Menu) {
            EXPECT_EQ(next, EntryPoint::MenuStart);
            continue;
        }
        // Had an ignored key been taken as yes, the plus after it would have gone into the payoff
        // answer and shown on row 19.
        EXPECT_EQ(next, std::nullopt);
        // Waiting at the payoff question, with nothing typed into it.
        EXPECT_EQ(row(19), zoneBlanks + payoffQuestion.substr(0, payoffQuestion.size() - 1));
        if (c.answer == Answer::Yes) {
            EXPECT_EQ(row(18), confirmationRow);
        } else {
            EXPECT_EQ(fullRow(18), std::string(80, ' '));
        }
    }
}

TEST_F(SummaryScreens, PayoffBalanceUpToThePrincipalIsAccepted) {
    // The limit is the principal itself, which is still accepted; one cent more is refused in the
    // next test. No lower limit applies: -1 is stored as typed.
    for (const std::string payoff : {"100000", "99999.99", "0", "-1"}) {
        SCOPED_TRACE("payoff " + payoff);
        typeStandardTerms();
        keys.type("+" + payoff + "\r");
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
        EXPECT_EQ(bells(), 0);
        EXPECT_EQ(session.loan.payoffBalance, std::stod(payoff));
        EXPECT_EQ(row(19), zoneBlanks + payoffQuestion + payoff);
        EXPECT_EQ(row(21), zoneBlanks + extraQuestion.substr(0, extraQuestion.size() - 1));
        EXPECT_EQ(row(22), dashes);
    }
}

TEST_F(SummaryScreens, PayoffAboveThePrincipalShowsTheMessageAndTheSummaryAgain) {
    // What stands on rows 11 and 13 each time the program shows the screen.
    std::vector<std::pair<std::string, std::string>> shown;
    // The message is gone again by the time the run returns, so the rows are recorded as the
    // screens are shown. The hook has to be set before the run starts.
    vp.terminal.onPresent = [&](const ScreenImage& image) {
        shown.emplace_back(fullImageRow(image, 11), fullImageRow(image, 13));
    };
    typeStandardTerms();
    // The key comes 2000 ms after the entry, which leaves time for the pause and for the key
    // prompt to be shown.
    keys.type("+100000.01\r").wait(milliseconds(2000)).type("k");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);

    EXPECT_EQ(bells(), 1);
    EXPECT_GE(vp.clock.slept(), milliseconds(500));
    const std::string message =
        std::string(19, ' ') + "Payoff entry is larger than Principal entry!";
    const std::string keyPrompt = std::string(19, ' ') + "Press any key to continue >>";
    // One matching image is enough for each flag, as the message can be presented several times
    // while row 13 changes below it.
    bool messageAlone = false;
    bool messageWithPrompt = false;
    for (const auto& [row11, row13] : shown) {
        if (row11.substr(0, message.size()) == message) {
            messageAlone |= row13 == std::string(80, ' ');
            messageWithPrompt |= row13.substr(0, keyPrompt.size()) == keyPrompt;
        }
    }
    EXPECT_TRUE(messageAlone) << "the message stands alone during the pause";
    EXPECT_TRUE(messageWithPrompt) << "then the key prompt is shown below it";

    // The summary again from row 2, without the opening dash line, and the confirmation.
    const std::vector<std::string> lines = standardSummary("      768.91");
    EXPECT_EQ(row(1), "");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(row(2 + 2 * i), lines[i]) << "row " << 2 + 2 * i;
    }
    EXPECT_EQ(row(13), "");
    EXPECT_EQ(row(18), confirmationRow);
    EXPECT_EQ(row(22), dashes);
    // The refused amount stays in the worksheet until the payoff question is answered again.
    EXPECT_EQ(session.loan.payoffBalance, 100000.01);
    EXPECT_EQ(trail.back(), EntryPoint::SummaryBody);
    EXPECT_EQ(trail.end()[-2], EntryPoint::PayoffTooLarge);
}

TEST_F(SummaryScreens, PayoffIsAskedAgainAfterTheRefusal) {
    typeStandardTerms();
    // The k answers the key prompt; the next plus confirms the redrawn summary, which has to be
    // done again before the payoff is asked.
    keys.type("+100000.01\r").type("k").type("+5000\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(session.loan.payoffBalance, 5000);
    EXPECT_EQ(row(19), zoneBlanks + payoffQuestion + "5000");
    EXPECT_TRUE(rowHasAt(21, 15, extraQuestion));
}

TEST_F(SummaryScreens, NewBasePaymentAndPrintQuestionScrollTheScreen) {
    typeStandardTerms();
    keys.type("+90000\r100\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    // 768.91 + 100 = 868.91: the additional payment is added into the monthly payment and also
    // kept by itself in the worksheet.
    EXPECT_DOUBLE_EQ(session.loan.monthlyPayment, 868.91);
    EXPECT_EQ(session.loan.extraPayment, 100);
    // The line end before the print question scrolled rows 1 to 24 up by one.
    EXPECT_EQ(row(2), dashes);
    EXPECT_EQ(row(5), standardSummary("")[0]);
    EXPECT_EQ(row(17), "");  // the plus key erased the confirmation prompt
    EXPECT_EQ(row(18), zoneBlanks + payoffQuestion + "90000");
    EXPECT_EQ(row(20), zoneBlanks + extraQuestion + "100");
    EXPECT_EQ(row(21), dashes);
    EXPECT_EQ(row(22), zoneBlanks + "New BASE payment (NO INS.) =    868.91");
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), zoneBlanks + printQuestion.substr(0, printQuestion.size() - 1));
    EXPECT_EQ(row(25), "");
}

TEST_F(SummaryScreens, PrintAnswerClearsTheScreenForTheReport) {
    typeStandardRun("0", "0", "7");
    // The second argument is the entry point at which the run stops, so the report itself does not
    // start and the cleared screen can be checked.
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart, EntryPoint::ReportStart),
              EntryPoint::ReportStart);
    // The answer is stored as typed, even though the question offers 1 and 2.
    EXPECT_EQ(session.loan.printChoice, 7);
    EXPECT_EQ(session.loan.monthlyPayment, 768.91);
    EXPECT_EQ(session.loan.payoffBalance, 0);
    EXPECT_EQ(screenText(), std::string(25, '\n'));
}

TEST_F(SummaryScreens, ExtraPaymentWithoutPayoffGivesTheAdvice) {
    typeStandardTerms();
    // A payoff of 0 stands for an unknown balance, and an additional payment of 50 on top of it
    // leads to the advice. With both at 0 the run goes on to the print question, as in the test
    // before.
    keys.type("+0\r50\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(trail.back(), EntryPoint::PayoffAdvice);
    const std::vector<std::string> advice = {
        "",
        " BECAUSE YOU DON'T KNOW YOUR PAYOFF, IT IS SUGGESTED YOU RUN A STANDARD",
        " AMORTIZATION FIRST ........",
        "",
        " FIGURE OUT HOW MANY MONTHS YOU HAVE BEEN PAYING ON YOUR MORTGAGE AND",
        " DISPLAY THAT # OF MONTHS .....  THAT WILL BE YOUR PAYOFF AMOUNT .....",
        " WRITE THIS AMOUNT DOWN .. AS YOU WILL NEED IT AGAIN........",
        "",
        " NOW, RERUN AND ENTER THE ORIGINAL LOAN INFORMATION AND WHEN ASKED FOR",
        " THE PAYOFF AMOUNT, ENTER THE PAYOFF AMT AND THEN THE PAYMENT INCREASE AMT.",
        "",
        " PRESS ANY KEY WHEN READY TO RESTART THE VARNO >>?",
    };
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(row(r), advice[r - 1]) << "row " << r;
    }
    EXPECT_EQ(row(13), "");
    // The advice did not yet discard anything.
    EXPECT_EQ(session.loan.principal, 100000);
}

TEST_F(SummaryScreens, AdviceEndsInAFullResetAndTheColdStart) {
    // Both worksheets get content first; on untouched ones the comparison with fresh worksheets
    // would pass without any reset.
    session.comparison.amountText = "100000";
    session.comparison.paymentForTerm = 768.91;
    session.loan.carryBalance = 0;
    typeStandardTerms();
    keys.type("+0\r50\rwhatever\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ColdStart);
    EXPECT_EQ(session.loan, LoanWorksheet{});
    EXPECT_EQ(session.comparison, ComparisonWorksheet{});
    EXPECT_EQ(screenText(), std::string(25, '\n'));
}

TEST_F(SummaryScreens, AdviceRestartsTheProgramWithTheLocksOn) {
    typeStandardTerms();
    keys.type("+0\r50\r\r");
    // Unlike runLoanScreens above, which hands ColdStart back, runFrom carries on through the
    // restart until the menu waits.
    EXPECT_EQ(runFrom(EntryPoint::TermsStart), std::nullopt);
    // The cold start wrote the lock byte, and the main menu waits for a key.
    ASSERT_FALSE(vp.locks.written.empty());
    EXPECT_EQ(vp.locks.written.back(), 0x60);
    EXPECT_EQ(session.loan, LoanWorksheet{});
    EXPECT_TRUE(rowHasAt(2, 27, "VARNO 6.3"));
}

// A worksheet as an earlier schedule left it, ending before the full term.
void continuedWorksheet(LoanWorksheet& loan, double endingBalance) {
    loan.firstPaymentDate = "01/01/1995";
    loan.principal = 100000;
    loan.annualRatePercent = 8.5;
    loan.termYears = 30;
    loan.monthlyPayment = 868.91;  // the previous total, with its additional payment
    loan.extraPayment = 100;
    loan.termMonths = 12;
    loan.schedule.stopFlag = 1;
    loan.schedule.balance = endingBalance;
    loan.carryBalance = endingBalance;
    loan.schedule.paymentMonth = 1;
    loan.schedule.paymentYear = 1996;
}

TEST_F(SummaryScreens, ContinuedRunSkipsThePayoffQuestion) {
    continuedWorksheet(session.loan, 99210.37);
    keys.type(" 25\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::PaymentStep), std::nullopt);
    EXPECT_EQ(session.loan.payoffBalance, 99210.37);
    EXPECT_EQ(session.loan.schedule.stopFlag, 0);
    EXPECT_EQ(session.loan.termMonths, 360);
    EXPECT_EQ(session.loan.extraPayment, 25);
    // The additional payment goes on the payment just computed, not on the old total.
    EXPECT_DOUBLE_EQ(session.loan.monthlyPayment, 793.91);
    EXPECT_EQ(row(18), confirmationRow);
    EXPECT_EQ(row(19), zoneBlanks + extraQuestion + "25");
    EXPECT_EQ(row(21), zoneBlanks + "New BASE payment (NO INS.) =    793.91");
    EXPECT_TRUE(rowHasAt(23, 15, printQuestion));
    EXPECT_EQ(screenText().find("payoff balance"), std::string::npos);
}

TEST_F(SummaryScreens, ContinuedRunFromAZeroBalanceGivesTheAdvice) {
    // The carried balance of an earlier schedule, while the last one ended at zero.
    continuedWorksheet(session.loan, 0);
    // The payoff has to come from the balance, 0, and not from this 1. The 50 shows that no payoff
    // was asked: it would otherwise be taken as the payoff and leave the run waiting for the
    // additional payment.
    session.loan.carryBalance = 1;
    keys.type("+50\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::PaymentStep), std::nullopt);
    EXPECT_EQ(session.loan.payoffBalance, 0);
    EXPECT_EQ(trail.back(), EntryPoint::PayoffAdvice);
}

}  // namespace
}  // namespace varno::testing
