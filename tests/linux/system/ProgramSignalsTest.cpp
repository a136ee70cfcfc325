// The signals that end the program without its own end: the terminal's reset
// is written first and the signal then ends it by its default action; a
// signal the program was started with ignored, or that a library handles,
// is left as it was.
#include "linux/system/ProgramSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace varno {
namespace {

void (*dispositionOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// The reset goes to standard output; the death test reads standard error.
void watchWithResetOnStandardError(ProgramSignals& signals) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    signals.watchTerminal("<terminal reset>", modes);
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, WritesTheResetAndEndsTheProgramByItsDefaultAction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramSignals signals;
            watchWithResetOnStandardError(signals);
            raise(GetParam());
        },
        ::testing::KilledBySignal(GetParam()), "<terminal reset>");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGUSR1, SIGALRM, SIGXFSZ, SIGPWR, SIGRTMIN + 1));

TEST(ProgramSignalsTest, LeavesASignalIgnoredAtTheStartIgnored) {
    signal(SIGUSR2, SIG_IGN);
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{});
        signals.terminalRestored();
        EXPECT_EQ(dispositionOf(SIGUSR2), SIG_IGN);
    }
    signal(SIGUSR2, SIG_DFL);
}

TEST(ProgramSignalsTest, PutsEveryDispositionBackAtTheEnd) {
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{});
        EXPECT_NE(dispositionOf(SIGUSR1), SIG_DFL);
        EXPECT_NE(dispositionOf(SIGVTALRM), SIG_DFL);
    }
    EXPECT_EQ(dispositionOf(SIGUSR1), SIG_DFL);
    EXPECT_EQ(dispositionOf(SIGVTALRM), SIG_DFL);
}

}  // namespace
}  // namespace varno
