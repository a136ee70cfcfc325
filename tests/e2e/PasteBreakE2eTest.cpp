// Ctrl+C where the program is busy with something other than the key before
// it: right after a paste of thousands of keys, and while a printed report
// waits for a spooler that does not end. Within half a second "*Break*"
// ends the text of a row and the way out starts the next. At the menu the
// keyboard holds 15 of the pasted keys and drops the rest; in an answer the
// paste fills the answer to its 255 characters. A key then ends the program
// with 130.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/PrintedRun.h"
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build (unoptimised, every access checked) is several times
// slower than the program itself: its time is no measure of the program's.
constexpr milliseconds breakWithin{2000};
#else
constexpr milliseconds breakWithin{500};
#endif
const std::string breakText = "*Break*";
const std::string wayOut = "Hit any key to return to system";
const std::string amountPrompt = "ENTER CURRENT LOAN AMOUNT    >";
constexpr int amountRow = 12;

struct PasteCase {
    const char* name;
    // Where the paste goes: the menu, or the comparison's amount prompt.
    bool intoAnAnswer;
    std::size_t keys;
};
void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

// The row (1-25) that ends with "*Break*" above the way out; 0 if none.
int breakRowOf(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        std::string text = rows[r];
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.ends_with(breakText) && rows[r + 1].starts_with(wayOut)) {
            return static_cast<int>(r) + 1;
        }
    }
    return 0;
}

class PasteThenBreak : public VarnoE2eTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteThenBreak, CtrlCBreaksWithinHalfASecond) {
    const PasteCase& c = GetParam();
    start();
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    if (c.intoAnAnswer) {
        typeKeys("1");
        ASSERT_TRUE(waitForText(amountRow, amountPrompt));
    }
    typeKeys(std::string(c.keys, c.intoAnAnswer ? '9' : 'x'));
    const auto typed = std::chrono::steady_clock::now();
    press("C-c");
    int breakRow = 0;
    EXPECT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) { return (breakRow = breakRowOf(rows)) != 0; },
        "the break"));
    const auto took =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - typed);
    std::printf("%s: the break showed %lld ms after the Ctrl+C\n", c.name,
                static_cast<long long>(took.count()));
    EXPECT_LT(took, breakWithin) << screenDump();

    if (c.intoAnAnswer) {
        // 255 nines from column 54 of the prompt's row: 27 there, two full
        // rows, 68 on the fourth, and the break right after them.
        EXPECT_EQ(row(amountRow), std::string(23, ' ') + amountPrompt + std::string(27, '9'));
        EXPECT_EQ(row(amountRow + 1), std::string(80, '9'));
        EXPECT_EQ(row(amountRow + 2), std::string(80, '9'));
        EXPECT_EQ(row(amountRow + 3), std::string(68, '9') + breakText);
        EXPECT_EQ(breakRow, amountRow + 3);
    } else {
        EXPECT_EQ(breakRow, 13);
        EXPECT_EQ(row(13), std::string(23, ' ') + "3) TO QUIT    " + breakText);
    }
    typeKeys("q");
    EXPECT_EQ(waitForExit(), 130);
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteThenBreak,
                         ::testing::Values(PasteCase{"MenuThousandKeys", false, 1000},
                                           PasteCase{"MenuTenThousandKeys", false, 10000},
                                           PasteCase{"AnswerTenThousandKeys", true, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A scheduler that takes the report and then answers no more: the program
// waits for it (five seconds at most) when the Ctrl+C comes.
class BreakInAPrinterWaitE2eTest : public PrintedRunE2eTest {};

TEST_F(BreakInAPrinterWaitE2eTest, CtrlCBreaksAtOnceAndTheSpoolerIsNotBlamed) {
    StartOptions options;
    ASSERT_NO_FATAL_FAILURE(printOnPrivateSpooler(options));
    if (IsSkipped()) {
        return;
    }
    start(options);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    typeKeys("\r");
    ASSERT_TRUE(waitForText(24, "3) QUIT  ? "));
    spooler().freeze();
    // The answer ends the report; the screen shows while the program waits.
    typeKeys("3\r");
    ASSERT_TRUE(waitForTextAnywhere("3) QUIT  ? 3")) << screenDump();
    std::this_thread::sleep_for(milliseconds(500));
    const auto pressed = std::chrono::steady_clock::now();
    press("C-c");
    EXPECT_TRUE(waitForScreen(
        [](const std::vector<std::string>& rows) { return breakRowOf(rows) != 0; }, "the break"));
    const auto took =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - pressed);
    std::printf("the break showed %lld ms after the Ctrl+C in the printer's wait\n",
                static_cast<long long>(took.count()));
    EXPECT_LT(took, breakWithin) << screenDump();
    EXPECT_EQ(squeezed(screenDump()).find("PRINTERERROR"), std::string::npos) << screenDump();
    typeKeys("q");
    EXPECT_EQ(waitForExit(), 130);
    EXPECT_TRUE(terminalRestored());
    spooler().thaw();
    // Standard error says what became of the report, and blames no printer.
    EXPECT_TRUE(saidAfterTheProgram("the break (Ctrl+C) cut off the hand-over") ||
                saidAfterTheProgram("it may be queued in varno"));
    EXPECT_EQ(squeezed(screenDump()).find(squeezed("did not take")), std::string::npos)
        << screenDump();
}

}  // namespace
}  // namespace varno::e2e
