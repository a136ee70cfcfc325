// What the program sets on the terminal beyond its cells, read from every
// byte it wrote: the cursor a blinking underline in the screen's green from
// the start, and the terminal's own cursor back at every end (a key, a
// signal, Ctrl+C) and at a stop; a terminal smaller than 80 x 25 asked once
// to become 80 x 25 and given its own size back at the end.
#include <signal.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "e2e/VarnoE2eTest.h"
#include "linux/display/TerminalDisplay.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

// tmux-256color's Ss with 3 and Cs with the green; Ss with 0 and Cr.
const std::string underlineInGreen = "\x1b[3 q\x1b]12;rgb:00/aa/00\x07";
const std::string ownCursor = "\x1b[0 q\x1b]112\x07";

class TerminalLookE2eTest : public VarnoE2eTest {
  protected:
    std::string outputFile() const { return scratchDir() + "/terminal-output"; }

    // The bytes written so far, once `condition` holds of them (or the
    // limit has passed): the pane's pipe hands them on a moment later.
    std::string output(const std::function<bool(const std::string&)>& condition) {
        const auto end = std::chrono::steady_clock::now() + milliseconds(3000);
        std::string bytes = fileText(outputFile());
        while (!condition(bytes) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(milliseconds(20));
            bytes = fileText(outputFile());
        }
        return bytes;
    }

    // Whether the terminal's own cursor was given back after the last time
    // the program set its own.
    static bool ownCursorLast(const std::string& bytes) {
        const std::size_t set = bytes.rfind(underlineInGreen);
        const std::size_t reset = bytes.rfind(ownCursor);
        return set != std::string::npos && reset != std::string::npos && reset > set;
    }
};

struct Ending {
    const char* name;
    // A key typed (a tmux key name), or a signal sent; after Ctrl+C's
    // "*Break*" any key ends the program.
    const char* key;
    int signal;
    int status;
};
void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.name;
}

class CursorAtEveryEnd : public TerminalLookE2eTest,
                         public ::testing::WithParamInterface<Ending> {};

TEST_P(CursorAtEveryEnd, IsTheScreensUnderlineUntilTheTerminalsOwnComesBack) {
    const Ending& ending = GetParam();
    start(StartOptions().withOutputRecordedIn(outputFile()));
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    const std::string before = output(
        [](const std::string& bytes) { return bytes.find(underlineInGreen) != std::string::npos; });
    ASSERT_NE(before.find(underlineInGreen), std::string::npos);
    EXPECT_EQ(before.find(ownCursor), std::string::npos);
    if (ending.key != nullptr) {
        press(ending.key);
        if (ending.status == 130) {
            ASSERT_TRUE(waitForTextAnywhere("*Break*"));
            typeKeys("x");
        }
    } else {
        const pid_t program = programPid();
        ASSERT_GT(program, 0);
        ASSERT_EQ(kill(program, ending.signal), 0);
    }
    EXPECT_EQ(waitForExit(), ending.status);
    EXPECT_TRUE(ownCursorLast(output(ownCursorLast)));
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Endings, CursorAtEveryEnd,
                         ::testing::Values(Ending{"Quit", "3", 0, 0},
                                           Ending{"CtrlC", "C-c", 0, 130},
                                           Ending{"Term", nullptr, SIGTERM, 128 + SIGTERM},
                                           Ending{"Hup", nullptr, SIGHUP, 128 + SIGHUP},
                                           Ending{"Quit", nullptr, SIGQUIT, 128 + SIGQUIT}),
                         [](const auto& info) {
                             return std::string(info.param.key != nullptr ? "Key" : "Signal") +
                                    info.param.name;
                         });

// A stop gives the terminal its own cursor, the return the program's again.
TEST_F(TerminalLookE2eTest, CursorAtAStopAndTheReturn) {
    start(StartOptions().withOutputRecordedIn(outputFile()));
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    const pid_t program = programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTSTP), 0);
    const std::string stopped = output(ownCursorLast);
    EXPECT_TRUE(ownCursorLast(stopped));
    ASSERT_EQ(kill(program, SIGCONT), 0);
    const auto setAgain = [&](const std::string& bytes) {
        return bytes.find(underlineInGreen, stopped.size()) != std::string::npos;
    };
    EXPECT_TRUE(setAgain(output(setAgain)));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(ownCursorLast(output(ownCursorLast)));
}

// An 80 x 24 window, the usual default size: asked once for 80 x 25 (tmux
// does not change a pane's size for it), the notice with how to go on,
// Ctrl+C the way out, and the window's own size asked back at the end.
TEST_F(TerminalLookE2eTest, WindowTooSmallIsAskedToGrowOnceAndBackAtTheEnd) {
    start(StartOptions().withSize({80, 24}).withOutputRecordedIn(outputFile()));
    ASSERT_TRUE(waitForText(1, tooSmallNotice));
    EXPECT_TRUE(waitForText(2, tooSmallAdvice));
    press("C-c");
    EXPECT_EQ(waitForExit(), 130);
    const std::string grow = "\x1b[8;25;80t";
    const std::string back = "\x1b[8;24;80t";
    const std::string bytes =
        output([&](const std::string& text) { return text.find(back) != std::string::npos; });
    const std::size_t asked = bytes.find(grow);
    ASSERT_NE(asked, std::string::npos);
    EXPECT_EQ(bytes.find(grow, asked + 1), std::string::npos) << "asked more than once";
    const std::size_t givenBack = bytes.rfind(back);
    ASSERT_NE(givenBack, std::string::npos);
    EXPECT_GT(givenBack, asked);
}

// Large enough from the start: the window's size is left alone.
TEST_F(TerminalLookE2eTest, WindowLargeEnoughIsNotAskedToChange) {
    start(StartOptions().withOutputRecordedIn(outputFile()));
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    const std::string bytes = output(ownCursorLast);
    EXPECT_TRUE(ownCursorLast(bytes));
    EXPECT_FALSE(std::regex_search(bytes, std::regex("\x1b\\[8;[0-9]+;[0-9]+t")));
}

}  // namespace
}  // namespace varno::e2e
