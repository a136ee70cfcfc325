// Ctrl+C wherever the program is, not only in an entry: during a schedule,
// at the menu, the confirmation and the end pause. "*Break*" stands where the
// cursor stood, "Hit any key to return to system" at the start of the next
// row, and a key ends the program with 130 and the terminal restored.
#include <signal.h>

#include <thread>

#include "e2e/ThirtyYearRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds breakLimit{2000};
const std::string breakText = "*Break*";
const std::string wayOut = "Hit any key to return to system";
const std::string pausePrompt = std::string(14, ' ') + "PRESS ANY KEY TO CONTINUE >>";
const std::string confirmationPrompt = " Is all the above correct (+) = YES (-)= NO ";

class BreakE2eTest : public ThirtyYearRunE2eTest {
  protected:
    // Ctrl+C now: within the limit "*Break*" ends the text of a row and the
    // way out starts the next; returns that row (0 if it never came).
    int pressCtrlCAndFindTheBreak() {
        press("C-c");
        int breakRow = 0;
        const auto shown = waitForScreen(
            [&](const std::vector<std::string>& rows) {
                for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                    std::string text = rows[r];
                    text.erase(text.find_last_not_of(' ') + 1);
                    if (text.ends_with(breakText) && rows[r + 1].starts_with(wayOut)) {
                        breakRow = static_cast<int>(r) + 1;
                        return true;
                    }
                }
                return false;
            },
            "the break", breakLimit);
        EXPECT_TRUE(shown);
        return breakRow;
    }
    // Any key after the break ends the program with 130, the terminal as before.
    void expectTheKeyEndsTheProgram() {
        typeKeys("x");
        EXPECT_EQ(waitForExit(), 130);
        EXPECT_TRUE(terminalRestored());
    }
};

TEST_F(BreakE2eTest, CtrlCThreeSecondsIntoAThirtyYearRun) {
    ASSERT_NO_FATAL_FAILURE(startThirtyYearRun());
    std::this_thread::sleep_for(milliseconds(3000));
    // The year on the screen stands; the break follows its totals.
    EXPECT_EQ(pressCtrlCAndFindTheBreak(), 22);
    EXPECT_EQ(row(22), breakText);
    EXPECT_EQ(row(5), repeatedScheduleHeader);
    // The schedule stopped: the screen stays as it is.
    const std::vector<std::string> stopped = screenRows();
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_EQ(screenRows(), stopped);
    expectTheKeyEndsTheProgram();
}

// The break at a wait for a key outside an entry, right after its prompt.
class BreakAtAWait;
struct WaitCase {
    const char* name;
    // From the start to the wait.
    void (BreakAtAWait::*reach)();
    // The row the break shows on, and the text before it there.
    int row;
    std::string before;
};
void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class BreakAtAWait : public BreakE2eTest, public ::testing::WithParamInterface<WaitCase> {
  public:
    void reachTheMenu() {
        start();
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    }
    void reachTheConfirmation() {
        reachTheMenu();
        typeKeys("2");
        ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
        typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
        ASSERT_TRUE(waitForText(18, confirmationPrompt));
    }
    // The run to its end pause after five months.
    void reachTheEndPause() {
        ASSERT_NO_FATAL_FAILURE(startToTheMonthsPrompt());
        typeKeys("5\r");
        ASSERT_TRUE(waitForText(18, pausePrompt));
    }
};

TEST_P(BreakAtAWait, ShowsTheBreakWhereTheCursorStands) {
    const WaitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE((this->*c.reach)());
    EXPECT_EQ(pressCtrlCAndFindTheBreak(), c.row);
    EXPECT_EQ(row(c.row), c.before + breakText);
    expectTheKeyEndsTheProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Waits, BreakAtAWait,
    ::testing::Values(WaitCase{"Menu", &BreakAtAWait::reachTheMenu, 13,
                               std::string(23, ' ') + "3) TO QUIT    "},
                      WaitCase{"Confirmation", &BreakAtAWait::reachTheConfirmation, 18,
                               std::string(16, ' ') + confirmationPrompt},
                      WaitCase{"EndPause", &BreakAtAWait::reachTheEndPause, 18, pausePrompt}),
    [](const auto& info) { return std::string(info.param.name); });

// The pauses now read what is typed: the keys other than Ctrl+C are kept, and
// the first of them ends the end pause.
TEST_F(BreakE2eTest, KeysTypedDuringTheScheduleAreKeptForTheEndPause) {
    ASSERT_NO_FATAL_FAILURE(startToTheMonthsPrompt());
    typeKeys("13\r");
    ASSERT_TRUE(waitForTextAnywhere("Principal for year"));
    typeKeys("x");
    // Month 13 and the end pause, passed by the "x": the selection waits.
    EXPECT_TRUE(waitForText(24, "1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ? "));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
}

// A signal that asks the program to end wakes a pause of the schedule.
TEST_F(BreakE2eTest, TerminationDuringTheScheduleEndsItAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startThirtyYearRun());
    const pid_t program = programPid();
    ASSERT_GT(program, 0);
    std::this_thread::sleep_for(milliseconds(1000));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, breakLimit);
    EXPECT_TRUE(terminalRestored());
}

}  // namespace
}  // namespace varno::e2e
