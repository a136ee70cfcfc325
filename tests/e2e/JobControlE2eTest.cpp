// The program stopped and continued from an interactive shell: by SIGTSTP
// (the terminal is put back first) and by SIGSTOP (nothing can be done
// first); after `fg` the whole screen is back and keys work at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/TmuxSession.h"

namespace varno::e2e {
namespace {

using namespace std::chrono_literals;

// Polls the pane until a row holds the text, for two seconds at most.
bool rowShows(TmuxSession& tmux, int row, const std::string& text) {
    for (int tries = 0; tries < 40; ++tries) {
        const std::vector<std::string> rows = tmux.capture();
        if (static_cast<int>(rows.size()) >= row &&
            rows[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Polls the pane until any row holds the text, for two seconds at most.
bool screenShows(TmuxSession& tmux, const std::string& text) {
    for (int tries = 0; tries < 40; ++tries) {
        for (const std::string& row : tmux.capture()) {
            if (row.find(text) != std::string::npos) {
                return true;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The program among the shell's children: the newest process of the binary.
pid_t programUnder(pid_t shell) {
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    pid_t child = 0;
    pid_t last = 0;
    while (children >> child) {
        last = child;
    }
    return last;
}

class JobControlE2eTest : public ::testing::TestWithParam<int> {};

TEST_P(JobControlE2eTest, ScreenComesBackWholeAndKeysWork) {
    TmuxSession tmux("env -i TERM=tmux-256color HOME=/tmp PS1='$ ' bash --norc --noprofile -i",
                     TerminalSize{}, "tmux-256color");
    ASSERT_TRUE(rowShows(tmux, 1, "$"));
    tmux.typeText(VARNO_BINARY);
    tmux.pressKey("Enter");
    ASSERT_TRUE(rowShows(tmux, 13, "3) TO QUIT"));
    tmux.typeText("2");
    ASSERT_TRUE(rowShows(tmux, 17, "Enter FIRST PAYMENT Date of loan"));
    const pid_t program = programUnder(tmux.panePid());
    ASSERT_GT(program, 0);

    ASSERT_EQ(kill(program, GetParam()), 0);
    // The shell reports the stopped job; after SIGTSTP on the shell's own screen.
    ASSERT_TRUE(screenShows(tmux, "Stopped"));
    if (GetParam() == SIGTSTP) {
        EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    }
    tmux.typeText("fg");
    tmux.pressKey("Enter");
    EXPECT_TRUE(rowShows(tmux, 2, "V A R N O"));
    EXPECT_TRUE(rowShows(tmux, 15, "YOU MUST ENTER THE DATE BELOW CORRECTLY"));
    EXPECT_TRUE(rowShows(tmux, 17, "Enter FIRST PAYMENT Date of loan"));
    // Enter arrives as a carriage return: the date is taken.
    tmux.typeText("01/01/1995");
    tmux.pressKey("Enter");
    EXPECT_TRUE(screenShows(tmux, "Enter Principal amount"));
    kill(program, SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Stops, JobControlE2eTest, ::testing::Values(SIGTSTP, SIGSTOP),
                         [](const auto& info) {
                             return std::string(info.param == SIGTSTP ? "Tstp" : "Stop");
                         });

}  // namespace
}  // namespace varno::e2e
