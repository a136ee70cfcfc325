// The early payoff comparison in a real terminal, and the editor keys of its answers.
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

constexpr int amountRow = 12;
// The answers are typed from column 54.
constexpr int answerColumn = 54;

// Row 12 while the amount is being typed.
std::string amountLine(const std::string& answer) {
    return std::string(23, ' ') + "ENTER CURRENT LOAN AMOUNT    >" + answer;
}

class ComparisonE2eTest : public VarnoE2eTest {
  protected:
    void startAtAmountPrompt(const StartOptions& options = {}) {
        start(options);
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("1");
        ASSERT_TRUE(waitForText(amountRow, "ENTER CURRENT LOAN AMOUNT    >"));
    }
    // Waits until row 12 shows exactly this answer.
    ::testing::AssertionResult waitForAmount(const std::string& answer) {
        const std::string expected = amountLine(answer);
        return waitForScreen(
            [&](const std::vector<std::string>& rows) {
                std::string line = rows[amountRow - 1];
                line.erase(line.find_last_not_of(' ') + 1);
                return line == expected;
            },
            "the amount answer \"" + answer + "\"");
    }
    // The rest of the comparison after the amount, to its result screen.
    void answerRateTermAndTarget() {
        ASSERT_TRUE(waitForText(13, "NOW ENTER INTEREST RATE      >"));
        typeKeys("8.5");
        press("Enter");
        ASSERT_TRUE(waitForText(14, "NOW TERM OF LOAN (IN YEARS)  >"));
        typeKeys("30");
        press("Enter");
        ASSERT_TRUE(waitForText(15, "NOW PAYOFF TARGET (IN YEARS) >"));
        typeKeys("15");
        press("Enter");
        ASSERT_TRUE(waitForText(20, "<< PRESS ANY KEY TO CONTINUE >>"));
        EXPECT_EQ(row(11), std::string(21, ' ') + "     768.91    PAYMENT FOR 30 YEARS");
        EXPECT_EQ(row(12), std::string(21, ' ') + "     984.74    PAYMENT FOR 15 YEARS");
        EXPECT_EQ(row(14), std::string(21, ' ') + "     215.83    (ADD TO PMT)  15 YEARS");
        EXPECT_EQ(row(10), std::string(19, ' ') + std::string(45, '*'));
        EXPECT_EQ(row(15), std::string(19, ' ') + std::string(45, '*'));
    }
};

TEST_F(ComparisonE2eTest, ComparisonShowsItsResultsAndReturnsToTheMenu) {
    startAtAmountPrompt();
    typeKeys("100000");
    press("Enter");
    answerRateTermAndTarget();
    typeKeys("x");
    EXPECT_TRUE(waitForText(2, "VARNO 6.3"));
    EXPECT_TRUE(waitForText(13, "3) TO QUIT"));
}

TEST_F(ComparisonE2eTest, CtrlCInAnEntryBreaksTheProgram) {
    startAtAmountPrompt();
    typeKeys("12");
    ASSERT_TRUE(waitForAmount("12"));
    press("C-c");
    ASSERT_TRUE(waitForAmount("12*Break*"));
    ASSERT_TRUE(waitForText(amountRow + 1, "Hit any key to return to system"));
    EXPECT_EQ(row(amountRow + 1), "Hit any key to return to system");
    typeKeys("x");
    EXPECT_EQ(waitForExit(), 130);
    EXPECT_TRUE(terminalRestored());
}

// The numeric keypad gives its digits, point and Enter: tmux turns the
// keypad's application mode on and sends ESC O p ... ESC O y, ESC O n, ESC O M.
TEST_F(ComparisonE2eTest, AnswersCanBeTypedOnTheNumericKeypad) {
    startAtAmountPrompt();
    for (const char* key : {"KP1", "KP0", "KP0", "KP0", "KP0", "KP0"}) {
        press(key);
    }
    ASSERT_TRUE(waitForAmount("100000"));
    press("KPEnter");
    ASSERT_TRUE(waitForText(13, "NOW ENTER INTEREST RATE      >"));
    for (const char* key : {"KP8", "KP.", "KP5"}) {
        press(key);
    }
    ASSERT_TRUE(waitForText(13, "NOW ENTER INTEREST RATE      >8.5"));
    press("KPEnter");
    ASSERT_TRUE(waitForText(14, "NOW TERM OF LOAN (IN YEARS)  >"));
    typeKeys("30");
    press("Enter");
    ASSERT_TRUE(waitForText(15, "NOW PAYOFF TARGET (IN YEARS) >"));
    typeKeys("15");
    press("Enter");
    ASSERT_TRUE(waitForText(20, "<< PRESS ANY KEY TO CONTINUE >>"));
    EXPECT_EQ(row(11), std::string(21, ' ') + "     768.91    PAYMENT FOR 30 YEARS");
}

// The editing keys, on a terminal that describes them (tmux-256color has
// kLFT5 and the like) and on one that does not (screen), where the decoder
// reads the xterm forms itself.
class EditorKeysE2eTest : public ComparisonE2eTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorKeysE2eTest, EditingKeysWorkInAnAnswer) {
    startAtAmountPrompt(StartOptions().withTerm(GetParam()));
    typeKeys("123456");
    ASSERT_TRUE(waitForAmount("123456"));

    // Backspace deletes the character before the insertion point.
    press("BSpace");
    ASSERT_TRUE(waitForAmount("12345"));

    // Home, then a character overwrites the first one.
    press("Home");
    ASSERT_TRUE(waitForCursor(amountRow, answerColumn));
    typeKeys("9");
    ASSERT_TRUE(waitForAmount("92345"));

    // End appends.
    press("End");
    typeKeys(" 678");
    ASSERT_TRUE(waitForAmount("92345 678"));
    EXPECT_TRUE(waitForCursor(amountRow, answerColumn + 9));

    // Ctrl+Left goes to the start of the word "678".
    press("C-Left");
    typeKeys("5");
    ASSERT_TRUE(waitForAmount("92345 578"));

    // Ctrl+Right from the start goes to the next word.
    press("Home");
    press("C-Right");
    typeKeys("4");
    ASSERT_TRUE(waitForAmount("92345 478"));

    // Ins: typed characters are inserted.
    press("Home");
    press("IC");
    typeKeys("1");
    ASSERT_TRUE(waitForAmount("192345 478"));

    // Del removes the character at the insertion point.
    press("DC");
    ASSERT_TRUE(waitForAmount("12345 478"));

    // Esc erases the whole answer.
    press("Escape");
    ASSERT_TRUE(waitForAmount(""));

    typeKeys("100000");
    press("Enter");
    answerRateTermAndTarget();
}

INSTANTIATE_TEST_SUITE_P(Terminals, EditorKeysE2eTest, ::testing::Values("tmux-256color", "screen"),
                         [](const auto& info) {
                             return std::string(info.param) == "screen" ? "Screen" : "Tmux256";
                         });

}  // namespace
}  // namespace varno::e2e
