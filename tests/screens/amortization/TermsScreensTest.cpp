#include <gtest/gtest.h>

#include <string>

#include "screens/amortization/LoanRunTest.h"
#include "support/KeyPrinting.h"

namespace varno::testing {
namespace {

using TermsScreens = LoanRunTest;

const std::string dashes(80, '-');
// The leading blank is part of the coloured text: it stands in column 5 of row 15, where the
// colour is tested.
const std::string warning =
    " !!!!!!  YOU MUST ENTER THE DATE BELOW CORRECTLY OR 'X' TO QUIT !!!!!!";
// The 68 characters from column 2 end in a blank, which puts the cursor in column 70. The later
// prompts start in column 15 by the same rule: 44 characters put the principal's cursor in column
// 59.
const std::string datePrompt =
    "Enter FIRST PAYMENT Date of loan (EX: 01/01/1995) OR <ENTER=TODAY > ";
const std::string principalPrompt = "Enter Principal amount $ OR <'E'> TO QUIT ? ";
const std::string escrowPrompt = "Enter interest and insurance cost per month or '0' ";
const std::string ratePrompt = "Interest rate (ex : 10.5)% ? ";
const std::string termPrompt = "Term or length of loan in years ? ";

// A space would count as content, so this relies on a text whose rows are already trimmed; an
// empty text counts as blank.
bool blankScreen(const std::string& text) {
    return text.find_first_not_of('\n') == std::string::npos;
}

TEST_F(TermsScreens, BannerWarningAndDatePromptAsDrawn) {
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);

    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), zoneBlanks + "   V A R N O");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), zoneBlanks + "            With Loan Acceleration Option");
    EXPECT_EQ(row(5), "");
    // The credit line: 33 characters from column 15, the first 20 blank.
    EXPECT_EQ(at(6, 1, 34), std::string(34, ' '));
    EXPECT_NE(at(6, 35, 1), " ");
    EXPECT_EQ(row(6).size(), 14u + 33u);
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8), zoneBlanks + "                       VER 6.3");
    EXPECT_EQ(row(9), dashes);
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(15), "    " + warning);
    EXPECT_EQ(row(17), " " + datePrompt.substr(0, datePrompt.size() - 1));
    EXPECT_EQ(console.screen().cursorRow(), 17);
    EXPECT_EQ(console.screen().cursorColumn(), 70);

    // The warning alone is light green; the rest is green on black.
    const ScreenModel& screen = console.screen();
    EXPECT_EQ(screen.cell(15, 5).foreground, 10);
    EXPECT_EQ(screen.cell(15, 12).foreground, 10);
    EXPECT_EQ(screen.cell(15, 5).background, 0);
    EXPECT_EQ(screen.cell(17, 2).foreground, 2);
    // The drawing colour is back to green after the warning, so that later prompts do not turn
    // light green.
    EXPECT_EQ(screen.foreground(), 2);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_EQ(bells(), 0);
}

TEST_F(TermsScreens, AcceptedDatesAndTheirMonthAndYear) {
    struct Case {
        std::string typed;
        std::string stored;
        double month;
        double year;
    };
    const Case cases[] = {
        {"", "03-14-1997", 3, 1997},  // Enter alone: today, from the clock
        {"01/01/1995", "01/01/1995", 1, 1995},
        {"1/1/1995ab", "1/1/1995ab", 1, 95},  // ten characters; year from 7 to 10
        {"13-45-2xyz", "13-45-2xyz", 13, 2},  // no range test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("date answer '" + c.typed + "'");
        keys.type(c.typed + "\r");
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
        EXPECT_EQ(session.loan.firstPaymentDate, c.stored);
        EXPECT_EQ(session.loan.schedule.paymentMonth, c.month);
        EXPECT_EQ(session.loan.schedule.paymentYear, c.year);
        EXPECT_TRUE(rowHasAt(11, 15, principalPrompt));
        EXPECT_EQ(bells(), 0);
    }
}

TEST_F(TermsScreens, AcceptedDateErasesWarningAndPromptAndAsksPrincipal) {
    keys.type("01/01/1995\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(fullRow(15), std::string(80, ' '));
    EXPECT_EQ(fullRow(17), std::string(80, ' '));
    EXPECT_EQ(row(19), dashes);
    EXPECT_EQ(row(20), "");
    EXPECT_TRUE(rowHasAt(11, 15, principalPrompt));
    EXPECT_EQ(at(11, 1, 14), zoneBlanks);
    EXPECT_EQ(console.screen().cursorRow(), 11);
    EXPECT_EQ(console.screen().cursorColumn(), 59);
    // The banner stays.
    EXPECT_EQ(row(2), zoneBlanks + "   V A R N O");
}

TEST_F(TermsScreens, DateOfAnotherLengthBeepsAndAsksAgain) {
    // The lengths are 1, 6, 11 and 2, none of them ten. The small x and the double X are refused
    // like the rest and do not quit.
    for (const std::string typed : {"x", "1/1/95", "01/01/19950", "XX"}) {
        SCOPED_TRACE("date answer '" + typed + "'");
        // Trail and bells are compared exactly below, so what the pass before left has to go.
        trail.clear();
        vp.speaker.bells.clear();
        keys.type(typed + "\r");
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
        EXPECT_EQ(bells(), 1);
        EXPECT_EQ(trail, (std::vector<EntryPoint>{EntryPoint::TermsStart, EntryPoint::TermsResume,
                                                  EntryPoint::DateEntry, EntryPoint::DateEntry}));
        // The same screen: warning and prompt drawn again, no principal yet.
        EXPECT_EQ(row(15), "    " + warning);
        EXPECT_TRUE(rowHasAt(17, 2, datePrompt));
        EXPECT_EQ(row(11), "");
        EXPECT_EQ(session.loan.firstPaymentDate, "");
        EXPECT_EQ(console.screen().cursorRow(), 17);
        EXPECT_EQ(console.screen().cursorColumn(), 70);
    }
}

TEST_F(TermsScreens, CapitalXAtTheDateGoesBackToTheStart) {
    // X is one character long, as is the small x that beeps above, so it has to be recognised
    // before the length is tested.
    keys.type("X\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ColdStart);
    EXPECT_TRUE(blankScreen(screenText()));
    EXPECT_EQ(bells(), 0);
}

TEST_F(TermsScreens, PrincipalEOrLowerCaseEQuits) {
    for (const std::string answer : {"E", "e", "  e  "}) {
        SCOPED_TRACE("principal answer '" + answer + "'");
        // The 5 and its Enter would answer the insurance question; finding both unread shows that
        // the run left before it.
        keys.type("01/01/1995\r" + answer + "\r" + "5\r");
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::QuitProgram);
        EXPECT_TRUE(blankScreen(screenText()));
        // The insurance question was not asked.
        EXPECT_EQ(keys.keysLeft(), 2u);
        EXPECT_EQ(session.loan.principal, 0);
        // Without this the unread 5 and Enter would be taken as the date of the next pass.
        keys.discardTypeAhead();
    }
}

TEST_F(TermsScreens, InsuranceIsAskedBeforeAZeroPrincipalIsRefused) {
    // EXIT is not the single letter E, so it is read as a number, which gives 0. The refusal waits
    // until the insurance question has been answered, hence no bell yet.
    keys.type("01/01/1995\rEXIT\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(bells(), 0);
    EXPECT_EQ(row(13), zoneBlanks + escrowPrompt.substr(0, escrowPrompt.size() - 1));
    EXPECT_EQ(console.screen().cursorColumn(), 66);
}

// After Enter the line end is made from the row the cursor stands on: an
// answer that wraps to row 12, ended after Home, puts the next question
// below row 11's line end, not below the answer's last row.
TEST_F(TermsScreens, AnswerEndedAfterHomeEndsTheLineFromTheCursorsRow) {
    const std::string answer = "123456789012345678901234567890";
    keys.type("01/01/1995\r" + answer).key(extendedKey(scan::Home)).type("\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_TRUE(rowHasAt(11, 15, principalPrompt + answer.substr(0, 22)));
    // The answer's tail stays on row 12; the insurance question is on row 13.
    EXPECT_EQ(row(12), answer.substr(22));
    EXPECT_EQ(row(13), zoneBlanks + escrowPrompt.substr(0, escrowPrompt.size() - 1));
    EXPECT_EQ(row(14), "");
}

TEST_F(TermsScreens, ZeroPrincipalStartsTheTermsAgain) {
    for (const std::string answer : {"EXIT", "0", "", "abc"}) {
        SCOPED_TRACE("principal answer '" + answer + "'");
        trail.clear();
        vp.speaker.bells.clear();
        // Set to 1 so that the 0 found below shows that the restart has reset it.
        session.loan.printChoice = 1;
        keys.type("01/01/1995\r" + answer + "\r7\r");
        EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
        EXPECT_EQ(bells(), 1);
        EXPECT_EQ(trail, (std::vector<EntryPoint>{EntryPoint::TermsStart, EntryPoint::TermsResume,
                                                  EntryPoint::DateEntry, EntryPoint::TermsStart,
                                                  EntryPoint::TermsResume, EntryPoint::DateEntry}));
        // A cleared screen with the banner and the date prompt again.
        EXPECT_EQ(row(2), zoneBlanks + "   V A R N O");
        EXPECT_EQ(row(11), "");
        EXPECT_EQ(row(13), "");
        EXPECT_TRUE(rowHasAt(17, 2, datePrompt));
        EXPECT_EQ(session.loan.principal, 0);
        EXPECT_EQ(session.loan.printChoice, 0);
    }
}

TEST_F(TermsScreens, ZeroRateIsAskedAgainTwoRowsDown) {
    keys.type("01/01/1995\r100000\r0\r0\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(row(15), zoneBlanks + ratePrompt + "0");
    EXPECT_TRUE(rowHasAt(17, 15, ratePrompt));
    EXPECT_EQ(row(16), "");
    EXPECT_EQ(console.screen().cursorRow(), 17);
    EXPECT_EQ(console.screen().cursorColumn(), 44);
    // The earlier questions are not repeated.
    EXPECT_TRUE(rowHasAt(11, 15, principalPrompt + "100000"));
    EXPECT_TRUE(rowHasAt(13, 15, escrowPrompt + "0"));
}

TEST_F(TermsScreens, ZeroTermIsAskedAgainTwoRowsDown) {
    keys.type("01/01/1995\r100000\r0\r8.5\r0\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(row(15), zoneBlanks + ratePrompt + "8.5");
    EXPECT_EQ(row(17), zoneBlanks + termPrompt + "0");
    // Row 19 held the dash line, so the prompt is looked for at its column and the whole row is
    // not compared.
    EXPECT_TRUE(rowHasAt(19, 15, termPrompt));
    EXPECT_EQ(console.screen().cursorRow(), 19);
    EXPECT_EQ(session.loan.annualRatePercent, 8.5);
}

TEST_F(TermsScreens, ManyZeroRatesScrollTheScreen) {
    keys.type("01/01/1995\r100000\r0\r");
    for (int i = 0; i < 6; ++i) {
        keys.type("0\r");
    }
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), std::nullopt);
    EXPECT_EQ(bells(), 6);
    // Three scrolls: the principal prompt went from row 11 to row 8, and the seven
    // rate prompts stand on the even rows 12 to 24.
    EXPECT_TRUE(rowHasAt(8, 15, principalPrompt + "100000"));
    const std::string answered = zoneBlanks + ratePrompt + "0";
    // Seven prompts two rows apart from row 15 would end on row 27; three scrolls bring that to
    // 24. The third one lands on row 16 with dashes behind it, which is why the loop compares the
    // starts of these rows and not whole rows.
    for (int r = 12; r <= 22; r += 2) {
        EXPECT_TRUE(rowHasAt(r, 1, answered)) << "row " << r;
        EXPECT_EQ(row(r + 1), "") << "row " << r + 1;
    }
    // The prompt that stood on row 19 wrote over the start of the date part's dash line.
    EXPECT_EQ(at(16, 47, 34), std::string(34, '-'));
    EXPECT_EQ(row(14), answered);
    EXPECT_TRUE(rowHasAt(24, 15, ratePrompt));
    EXPECT_EQ(console.screen().cursorRow(), 24);
    EXPECT_EQ(row(25), "");
}

TEST_F(TermsScreens, NegativeAndFractionalTermsAreAccepted) {
    // Zero is what the questions refuse; a minus sign or a fraction passes.
    typeTerms("01/01/1995", "-5000", "1,000", "-3", ".5");
    // Stopping at the payment step keeps the payment from being computed from these values and
    // leaves the typed answers on the screen.
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart, EntryPoint::PaymentStep),
              EntryPoint::PaymentStep);
    EXPECT_EQ(bells(), 0);
    EXPECT_EQ(session.loan.principal, -5000);
    EXPECT_EQ(session.loan.escrowPerMonth, 1);  // a line entry read as a number: 1,000 is 1
    EXPECT_EQ(session.loan.annualRatePercent, -3);
    EXPECT_EQ(session.loan.termYears, 0.5);
    EXPECT_EQ(row(15), zoneBlanks + ratePrompt + "-3");
    EXPECT_EQ(row(17), zoneBlanks + termPrompt + ".5");
}

}  // namespace
}  // namespace varno::testing
