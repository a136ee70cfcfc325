// The signals of the program: a crash writes the terminal's reset and the
// signal then ends it by its default action; every other signal whose
// default action ends a process waits on the queue the loop reads and asks
// the program to end; a signal the program was started with ignored, or
// that a library handles, is left as it was.
#include "linux/system/ProgramSignals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/Failures.h"

namespace varno {
namespace {

void (*dispositionOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

bool blocked(int signal) {
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

// Whether the queue woke a wait within a moment, as the loop's poll sees it.
bool queueWakes(const ProgramSignals& signals) {
    pollfd wake{signals.wakeFd(), POLLIN, 0};
    return poll(&wake, 1, 1000) == 1;
}

// The reset goes to standard output; the death test reads standard error.
void watchWithResetOnStandardError(ProgramSignals& signals) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    termios modes{};
    tcgetattr(STDIN_FILENO, &modes);
    signals.watchTerminal("<terminal reset>", modes, "<modes again>", modes);
}

class CrashSignal : public ::testing::TestWithParam<int> {};

TEST_P(CrashSignal, WritesTheResetAndEndsTheProgramByItsDefaultAction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProgramSignals signals;
            watchWithResetOnStandardError(signals);
            raise(GetParam());
        },
        ::testing::KilledBySignal(GetParam()), "<terminal reset>");
}

// (In the sanitizer build SIGSEGV, SIGBUS and SIGFPE are the sanitizer's.)
INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal, ::testing::Values(SIGABRT, SIGTRAP, SIGSYS, SIGILL));

class QueuedSignal : public ::testing::TestWithParam<int> {};

// The process goes on (the test would die with it otherwise): the signal
// wakes the waits and asks the program to end with 128 + N.
TEST_P(QueuedSignal, WakesTheWaitsAndAsksTheProgramToEnd) {
    ProgramSignals signals;
    signals.watchTerminal("", termios{}, "", termios{});
    raise(GetParam());
    ASSERT_TRUE(queueWakes(signals));
    EXPECT_EQ(signals.terminationSignal(), 0) << "not before a wait took it";
    signals.drainWake();
    EXPECT_EQ(signals.terminationSignal(), GetParam());
    EXPECT_EQ(signals.terminationCount(), 1);
    try {
        signals.checkTermination();
        ADD_FAILURE() << "no ProgramExit";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status(), 128 + GetParam());
    }
    signals.terminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, QueuedSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM, SIGPWR,
                                           SIGRTMIN + 1, SIGRTMAX));

TEST(ProgramSignalsTest, TheFirstSignalDecidesAndEachIsCounted) {
    ProgramSignals signals;
    raise(SIGUSR1);
    raise(SIGTERM);
    signals.drainWake();
    EXPECT_EQ(signals.terminationCount(), 2);
    EXPECT_NE(signals.terminationSignal(), 0);
    raise(SIGWINCH);
    signals.drainWake();
    EXPECT_TRUE(signals.takeResize());
    EXPECT_FALSE(signals.takeResize());
    EXPECT_EQ(signals.terminationCount(), 2) << "a size change asks nothing to end";
}

// A file grown to its size limit makes the write fail instead of ending the
// program, so that what was written of a report can be taken back.
TEST(ProgramSignalsTest, IgnoresTheFileSizeLimitSignalUntilTheEnd) {
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{}, "", termios{});
        EXPECT_EQ(dispositionOf(SIGXFSZ), SIG_IGN);
        raise(SIGXFSZ);
        signals.drainWake();
        EXPECT_EQ(signals.terminationSignal(), 0) << "nothing asks the program to end";
        signals.terminalRestored();
    }
    EXPECT_EQ(dispositionOf(SIGXFSZ), SIG_DFL);
}

TEST(ProgramSignalsTest, LeavesASignalIgnoredAtTheStartIgnored) {
    signal(SIGUSR2, SIG_IGN);
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{}, "", termios{});
        EXPECT_EQ(dispositionOf(SIGUSR2), SIG_IGN);
        EXPECT_FALSE(blocked(SIGUSR2));
        raise(SIGUSR2);
        signals.drainWake();
        EXPECT_EQ(signals.terminationSignal(), 0);
        signals.terminalRestored();
    }
    signal(SIGUSR2, SIG_DFL);
}

volatile sig_atomic_t libraryHandlerRan = 0;

TEST(ProgramSignalsTest, LeavesALibrarysHandlerToIt) {
    libraryHandlerRan = 0;
    signal(SIGVTALRM, [](int) { libraryHandlerRan = 1; });
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{}, "", termios{});
        raise(SIGVTALRM);
        EXPECT_EQ(libraryHandlerRan, 1);
        signals.drainWake();
        EXPECT_EQ(signals.terminationSignal(), 0);
        signals.terminalRestored();
    }
    signal(SIGVTALRM, SIG_DFL);
}

TEST(ProgramSignalsTest, PutsTheMaskAndTheHandlersBackAtTheEnd) {
    {
        ProgramSignals signals;
        signals.watchTerminal("", termios{}, "", termios{});
        EXPECT_TRUE(blocked(SIGUSR1));
        EXPECT_TRUE(blocked(SIGRTMIN));
        EXPECT_NE(dispositionOf(SIGABRT), SIG_DFL);
        // Still on the queue when it goes: taken, not let loose on the process.
        raise(SIGUSR1);
        signals.terminalRestored();
    }
    EXPECT_FALSE(blocked(SIGUSR1));
    EXPECT_FALSE(blocked(SIGRTMIN));
    EXPECT_FALSE(blocked(SIGTERM));
    EXPECT_EQ(dispositionOf(SIGABRT), SIG_DFL);
    EXPECT_EQ(dispositionOf(SIGTSTP), SIG_DFL);
}

std::string readAll(int fd) {
    std::string text;
    char buffer[64];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Line settings a test can tell apart: the shell's with canonical input,
// the program's raw.
termios shellLineModes() {
    termios modes{};
    modes.c_iflag = ICRNL;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD;
    modes.c_lflag = ICANON | ECHO | ISIG;
    return modes;
}

termios programLineModes() {
    termios modes = shellLineModes();
    cfmakeraw(&modes);
    return modes;
}

bool canonical(int terminal) {
    termios modes{};
    tcgetattr(terminal, &modes);
    return (modes.c_lflag & ICANON) != 0;
}

// A stop puts the terminal back before the process stops; SIGCONT sets the
// program's modes again and has the display draw the whole screen (a size
// change to take). Exit status 0 of the child: it saw that change. The child
// has a pseudo-terminal of its own as its standard input, never the terminal
// the tests were started from, whose modes a stopped group must not touch.
TEST(ProgramSignalsTest, StopPutsTheTerminalBackAndContinueSetsItAgain) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    const termios programModes = programLineModes();
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &programModes), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A group of its own whose parent is in another group of the session:
        // not orphaned, so that SIGTSTP stops it even when the tests run in
        // an orphaned group.
        setpgid(0, 0);
        dup2(terminal, STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        ProgramSignals signals;
        signals.watchTerminal("<reset>", shellLineModes(), "<again>", programLineModes());
        signals.takeResize();
        raise(SIGTSTP);
        _exit(signals.takeResize() ? 0 : 1);
    }
    close(output[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    char stopped[16] = {};
    EXPECT_EQ(read(output[0], stopped, 7), 7);
    EXPECT_STREQ(stopped, "<reset>");
    EXPECT_TRUE(canonical(terminal)) << "the shell's line settings while stopped";
    ASSERT_EQ(kill(child, SIGCONT), 0);
    // A child stopped again (by the terminal, say) must fail the test, not hang it.
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_EQ(readAll(output[0]), "<again>");
    EXPECT_FALSE(canonical(terminal)) << "the program's line settings once continued";
    close(output[0]);
    close(terminal);
    close(master);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace varno
