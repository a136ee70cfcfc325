#include "screens/comparison/ComparisonScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "support/ScreenTest.h"

namespace varno::testing {

namespace {

using std::chrono::milliseconds;

const std::string stars = placed(20, std::string(45, '*'));
const std::string underline = placed(22, std::string(38, '_'));
// Each of the four prompts is 30 characters long, so from column 24 the answer starts at 24 + 30 =
// 54. A reworded prompt has to keep that length.
const std::string amountPrompt = placed(24, "ENTER CURRENT LOAN AMOUNT    >");
const std::string ratePrompt = placed(24, "NOW ENTER INTEREST RATE      >");
const std::string termPrompt = placed(24, "NOW TERM OF LOAN (IN YEARS)  >");
const std::string targetPrompt = placed(24, "NOW PAYOFF TARGET (IN YEARS) >");
const std::string pressAnyKey = placed(27, "<< PRESS ANY KEY TO CONTINUE >>");

// The finished result screen, rows 1 to 25.
std::vector<std::string> resultRows(const std::string& termRow, const std::string& targetRow,
                                    const std::string& increaseRow) {
    // Rows not filled in below stay empty, so a question left over from the earlier screen fails
    // the comparison.
    std::vector<std::string> rows(25);
    // Screen rows count from 1 and the vector from 0, hence the "- 1" written out at each row.
    rows[10 - 1] = stars;
    rows[11 - 1] = placed(22, termRow);
    rows[12 - 1] = placed(22, targetRow);
    rows[14 - 1] = placed(22, increaseRow);
    rows[15 - 1] = stars;
    rows[20 - 1] = pressAnyKey;
    return rows;
}

// Both lengths take 55 ms to a tick: 2 * 55 = 110 and 3 * 55 = 165.
constexpr milliseconds twoTicks{110};
constexpr milliseconds threeTicks{165};

}  // namespace

using ComparisonScreenTest = ScreenTest;
using ComparisonScreenRecorded = RecordedScreenTest;

// One comparison from the menu's "1" to the key wait under its results.
struct ComparisonCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold no spaces or
    // punctuation.
    const char* name;
    // The four answers are given without Enter; the test types it after each one.
    const char* amount;
    const char* rate;
    const char* term;
    const char* target;
    // Rows 11, 12 and 14 from column 22.
    const char* termRow;
    const char* targetRow;
    // The target's payment less the term's, so it turns negative when the target is the longer
    // one: 768.91 - 984.74 = -215.83. As in the other two rows, the number is right-aligned in 11
    // characters.
    const char* increaseRow;
};

// The case in a failure message and in the test's name.
void PrintTo(const ComparisonCase& c, std::ostream* out) {
    *out << c.name;
}

class ComparisonResults : public ScreenTest,
                          public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ComparisonResults, ShowTheTwoPaymentsAndTheIncrease) {
    const ComparisonCase& c = GetParam();
    keys.type("1");
    for (const char* answer : {c.amount, c.rate, c.term, c.target}) {
        keys.type(answer).type("\r");
    }

    // No exit status means that the script ran out while the program waited for a key, here the
    // one asked for under the results.
    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    const auto expected = resultRows(c.termRow, c.targetRow, c.increaseRow);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
    }
    // The answers are kept as typed.
    EXPECT_EQ(session.comparison.amountText, c.amount);
    EXPECT_EQ(session.comparison.rateText, c.rate);
    EXPECT_EQ(session.comparison.termText, c.term);
    EXPECT_EQ(session.comparison.targetText, c.target);
    // The menu's tone, the question tone and the longer result tone.
    ASSERT_EQ(vp.speaker.tones.size(), 3u);
    EXPECT_EQ(vp.speaker.tones[1].frequencyHz, 1700);
    EXPECT_EQ(vp.speaker.tones[1].length, twoTicks);
    EXPECT_EQ(vp.speaker.tones[2].frequencyHz, 1700);
    EXPECT_EQ(vp.speaker.tones[2].length, threeTicks);
    // The bell marks a refused answer, so a comparison that runs through must not ring it.
    EXPECT_EQ(bells(), 0);
}

// The rows repeat the term and target as typed while the arithmetic uses the number at their
// start: "30 yrs" prints as "30 yrs YEARS" and still gives the 768.91 of a plain 30.
INSTANTIATE_TEST_SUITE_P(
    Loans, ComparisonResults,
    ::testing::Values(
        ComparisonCase{"EightAndAHalfPercent", "100000", "8.5", "30", "15",
                       "     768.91    PAYMENT FOR 30 YEARS", "     984.74    PAYMENT FOR 15 YEARS",
                       "     215.83    (ADD TO PMT)  15 YEARS"},
        // 733.77 carries the 0.05-cent addend (an amortization shows 733.76),
        // and the increase is one cent more than 955.65 - 733.77.
        ComparisonCase{"EightPercent", "100000", "8", "30", "15",
                       "     733.77    PAYMENT FOR 30 YEARS", "     955.65    PAYMENT FOR 15 YEARS",
                       "     221.89    (ADD TO PMT)  15 YEARS"},
        // An answer of 8,5 counts as 8.
        ComparisonCase{"RateWithAComma", "100000", "8,5", "30", "15",
                       "     733.77    PAYMENT FOR 30 YEARS", "     955.65    PAYMENT FOR 15 YEARS",
                       "     221.89    (ADD TO PMT)  15 YEARS"},
        ComparisonCase{"TargetLongerThanTerm", "100000", "8.5", "15", "30",
                       "     984.74    PAYMENT FOR 15 YEARS", "     768.91    PAYMENT FOR 30 YEARS",
                       "    -215.83    (ADD TO PMT)  30 YEARS"},
        ComparisonCase{"TargetEqualToTerm", "100000", "8.5", "30", "30",
                       "     768.91    PAYMENT FOR 30 YEARS", "     768.91    PAYMENT FOR 30 YEARS",
                       "       0.00    (ADD TO PMT)  30 YEARS"},
        ComparisonCase{"AnswersEchoedAsTyped", "100000", "8.5", "30 yrs", "15 years",
                       "     768.91    PAYMENT FOR 30 yrs YEARS",
                       "     984.74    PAYMENT FOR 15 years YEARS",
                       "     215.83    (ADD TO PMT)  15 years YEARS"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stops one answer short, with the target question open, to see the questions before the results
// replace them.
TEST_F(ComparisonScreenTest, AsksEachQuestionWithTheAnswerFromColumn54) {
    keys.type("1").type("100000\r8.5\r30 yrs\r");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    std::vector<std::string> expected(25);
    expected[10 - 1] = underline;
    expected[12 - 1] = amountPrompt + "100000";
    expected[13 - 1] = ratePrompt + "8.5";
    expected[14 - 1] = termPrompt + "30 yrs";
    expected[15 - 1] = targetPrompt;
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(at(12, 54, 6), "100000");
    // The cursor rests where the first character of the target would appear.
    EXPECT_EQ(console.screen().cursorRow(), 15);
    EXPECT_EQ(console.screen().cursorColumn(), 54);
    EXPECT_EQ(session.comparison.loanAmount, 100000);
    EXPECT_EQ(session.comparison.ratePercent, 8.5);
    // 30 * 12, read from "30 yrs". The numbers are already stored while the target is still
    // unanswered.
    EXPECT_EQ(session.comparison.fullTermMonths, 360);
}

TEST_F(ComparisonScreenRecorded, TonesSoundBeforeTheQuestionsAndUnderTheResults) {
    keys.type("1").type("100000\r8.5\r30\r15\r");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    ASSERT_EQ(vp.speaker.tones.size(), 3u);
    // The question tone: the underline is drawn, no question yet.
    std::vector<std::string> atQuestionTone(25);
    atQuestionTone[10 - 1] = underline;
    // All 25 rows are compared, so a question drawn before the tone would fail here.
    EXPECT_EQ(vp.speaker.tones[1].screen, atQuestionTone);
    // The result tone: every result row is drawn, the key prompt is not.
    auto atResultTone =
        resultRows("     768.91    PAYMENT FOR 30 YEARS", "     984.74    PAYMENT FOR 15 YEARS",
                   "     215.83    (ADD TO PMT)  15 YEARS");
    // resultRows includes the key prompt, which must not be on the screen yet when this tone
    // starts.
    atResultTone[20 - 1] = "";
    EXPECT_EQ(vp.speaker.tones[2].screen, atResultTone);
}

// A zero answer at any question: the bell, then the whole menu again.
struct ZeroAnswer {
    const char* name;
    // Keys with their Enters: good answers lead up to the question under test, and the last answer
    // is the one refused.
    const char* answers;
};

// The case in a failure message and in the test's name.
void PrintTo(const ZeroAnswer& c, std::ostream* out) {
    *out << c.name;
}

class ComparisonZeroAnswer : public ScreenTest, public ::testing::WithParamInterface<ZeroAnswer> {};

TEST_P(ComparisonZeroAnswer, BeepsAndReturnsToTheMenu) {
    keys.type("1").type(GetParam().answers);

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(row(2), placed(27, "VARNO 6.3"));
    EXPECT_EQ(row(11), placed(24, "1) TO DO EARLY PAYOFF COMPARISON"));
    // Index 3 is column 4. The clock being back in row 23 shows that the menu was drawn in full.
    EXPECT_EQ(row(23).substr(3, 8), "10:05:30");
    // The menu's tone, the question tone, the menu's tone again after the bell.
    ASSERT_EQ(vp.speaker.tones.size(), 3u);
    // The bell must come no later than the start of the redrawn menu's tone.
    EXPECT_LE(vp.speaker.bells[0], vp.speaker.tones[2].startedAt);
    // Back at the menu itself, not at the start: the lock keys are not set again.
    EXPECT_TRUE(vp.locks.written.empty());
    // Still 0 in the two rows that fail at the target, although amount, rate and term were good by
    // then.
    EXPECT_EQ(session.comparison.paymentForTerm, 0);
    EXPECT_TRUE(keys.exhausted());
}

// An empty answer and one made of letters both read as zero, so they take the same way back as a
// typed 0.
INSTANTIATE_TEST_SUITE_P(Answers, ComparisonZeroAnswer,
                         ::testing::Values(ZeroAnswer{"AmountZero", "0\r"},
                                           ZeroAnswer{"AmountEmpty", "\r"},
                                           ZeroAnswer{"AmountLetters", "abc\r"},
                                           ZeroAnswer{"RateZero", "100000\r0\r"},
                                           ZeroAnswer{"RateEmpty", "100000\r\r"},
                                           ZeroAnswer{"TermZero", "100000\r8.5\r0\r"},
                                           ZeroAnswer{"TermEmpty", "100000\r8.5\r\r"},
                                           ZeroAnswer{"TargetZero", "100000\r8.5\r30\r0\r"},
                                           ZeroAnswer{"TargetLetters", "100000\r8.5\r30\rx\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComparisonScreenRecorded, OtherKeyWithNoAmountKeptBeepsAtTheUnderline) {
    keys.key(extendedKey(scan::F1));

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    // The bell waits for the menu's tone, so the comparison screen is shown
    // as it stood then: the underline alone, no question.
    ASSERT_FALSE(vp.terminal.frames().empty());
    std::vector<std::string> expected(25);
    expected[10 - 1] = underline;
    for (int r = 1; r <= 25; ++r) {
        // The first recorded frame is used because the menu has replaced this screen by the time
        // the run stops.
        EXPECT_EQ(imageRow(vp.terminal.frames()[0].image, r), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(vp.speaker.bells.size(), 1u);
    // Only the menu's two tones: no question tone.
    EXPECT_EQ(vp.speaker.tones.size(), 2u);
    EXPECT_EQ(row(2), placed(27, "VARNO 6.3"));
}

// With an amount from an earlier comparison, a menu key other than "1" skips the amount question
// instead of being refused.
TEST_F(ComparisonScreenTest, OtherKeyWithAnAmountKeptGoesOnAtTheRate) {
    session.comparison.amountText = "100000";
    keys.key(extendedKey(scan::F1));

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    std::vector<std::string> expected(25);
    // Row 12 stays blank: the kept amount is used but not shown again.
    expected[10 - 1] = underline;
    expected[13 - 1] = ratePrompt;
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(console.screen().cursorColumn(), 54);
    // The number is worked out again from the kept text, since the test set just amountText.
    EXPECT_EQ(session.comparison.loanAmount, 100000);
    // The menu's tone alone; the question tone belongs to the path that asks for the amount.
    EXPECT_EQ(vp.speaker.tones.size(), 1u);
    EXPECT_EQ(bells(), 0);
}

TEST_F(ComparisonScreenTest, KeyAfterTheResultsRestartsAndTheAmountIsKept) {
    keys.type("1").type("100000\r8.5\r30\r15\r");
    keys.wait(milliseconds(4000)).type(" ");
    // F1 at the menu keeps the 100000 of the first comparison, so the next answer typed, 8, is the
    // rate.
    keys.key(extendedKey(scan::F1)).type("8\r30\r15\r");

    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    // The key after the results went to the start: the lock keys were set.
    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x60});
    const auto expected =
        resultRows("     733.77    PAYMENT FOR 30 YEARS", "     955.65    PAYMENT FOR 15 YEARS",
                   "     221.89    (ADD TO PMT)  15 YEARS");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
    }
    EXPECT_EQ(session.comparison.amountText, "100000");
    // Menu, question, result; menu, result: the second comparison asked no amount.
    std::vector<long long> lengths;
    for (const auto& tone : vp.speaker.tones) {
        lengths.push_back(tone.length.count());
    }
    // Five tones and not six: the second 110 of a full comparison is missing from the second
    // round.
    EXPECT_EQ(lengths, (std::vector<long long>{110, 110, 165, 110, 165}));
    EXPECT_TRUE(keys.exhausted());
}

TEST_F(ComparisonScreenRecorded, ArithmeticFailureGoesToTheRecoveryAndTheLoanTerms) {
    // A rate of -1200 makes the power 0 and the factor a division by zero.
    keys.type("1").type("100000\r-1200\r30\r15\r");

    // -1200 percent a year is -100 percent a month, so one plus the monthly rate is 0.
    EXPECT_EQ(runFrom(EntryPoint::MainMenu), std::nullopt);

    // The message has to be looked up among the recorded frames, as the loan terms have already
    // replaced it on the final screen.
    EXPECT_NE(vp.terminal.frameShowing(11, placed(20, "PRINTER ERROR .... RETURN TO START")),
              nullptr);
    EXPECT_EQ(row(2), placed(15, "   V A R N O"));
    EXPECT_EQ(row(8), placed(15, "                       VER 6.3"));
    const std::string datePrompt = placed(2, "Enter FIRST PAYMENT Date of loan");
    // Just the start of the row is compared, so whatever follows the prompt text does not matter
    // here.
    EXPECT_EQ(row(17).substr(0, datePrompt.size()), datePrompt);
    // The recovery leaves the comparison's answers as they were.
    EXPECT_EQ(session.comparison.rateText, "-1200");
    EXPECT_EQ(session.comparison.targetText, "15");
}

}  // namespace varno::testing
