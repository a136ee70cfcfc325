// What only a real terminal shows: a terminal too small for the screen, and
// signals that end the program.
#include <signal.h>

#include "e2e/VarnoE2eTest.h"
#include "linux/display/TerminalDisplay.h"

namespace varno::e2e {
namespace {

constexpr TerminalSize fullSize{80, 25};
constexpr TerminalSize smallSize{70, 20};

using TerminalE2eTest = VarnoE2eTest;

TEST_F(TerminalE2eTest, SmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
    start(StartOptions().withSize(smallSize));
    ASSERT_TRUE(waitForText(1, tooSmallNotice));
    EXPECT_EQ(row(2), tooSmallAdvice);

    tmux().resize(fullSize);
    ASSERT_TRUE(waitForText(2, "VARNO 6.3"));
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    EXPECT_EQ(row(1), "");
    EXPECT_TRUE(waitForText(23, "-"));

    tmux().resize(smallSize);
    ASSERT_TRUE(waitForText(1, tooSmallNotice));
    tmux().resize(fullSize);
    EXPECT_TRUE(waitForText(22, std::string(74, '_')));
    EXPECT_TRUE(waitForText(11, "1) TO DO EARLY PAYOFF COMPARISON"));
}

TEST_F(TerminalE2eTest, KeysTypedWhileTheNoticeShowsAreHeld) {
    start();
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    tmux().resize(smallSize);
    ASSERT_TRUE(waitForText(1, tooSmallNotice));
    typeKeys("1");
    // The menu still waits behind the notice.
    EXPECT_FALSE(waitForText(12, "ENTER CURRENT LOAN AMOUNT", std::chrono::milliseconds(1000)));
    EXPECT_TRUE(waitForText(1, tooSmallNotice));
    tmux().resize(fullSize);
    EXPECT_TRUE(waitForText(12, "ENTER CURRENT LOAN AMOUNT    >"));
}

// A signal that ends the program leaves the terminal as it was: SIGTERM,
// SIGHUP and SIGQUIT through the program's own end, SIGABRT as a crash, and
// every other signal whose default action ends a process by that action
// after the terminal is put back (the status 128 + N that a shell reports).
struct SignalCase {
    int signal;
    const char* name;
};
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << "SIG" << c.name;
}

class SignalE2eTest : public VarnoE2eTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalE2eTest, SignalLeavesTheTerminalUsable) {
    start();
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    const pid_t program = programPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, GetParam().signal), 0);
    EXPECT_EQ(waitForExit(), 128 + GetParam().signal);
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalE2eTest,
                         ::testing::Values(SignalCase{SIGTERM, "Term"}, SignalCase{SIGHUP, "Hup"},
                                           SignalCase{SIGQUIT, "Quit"},
                                           SignalCase{SIGABRT, "Abort"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    EndingSignals, SignalE2eTest,
    ::testing::Values(SignalCase{SIGUSR1, "Usr1"}, SignalCase{SIGUSR2, "Usr2"},
                      SignalCase{SIGALRM, "Alrm"}, SignalCase{SIGVTALRM, "Vtalrm"},
                      SignalCase{SIGPROF, "Prof"}, SignalCase{SIGXCPU, "Xcpu"},
                      SignalCase{SIGSYS, "Sys"}, SignalCase{SIGTRAP, "Trap"},
                      SignalCase{SIGILL, "Ill"}, SignalCase{SIGPOLL, "Poll"},
                      SignalCase{SIGPWR, "Pwr"}, SignalCase{SIGSTKFLT, "Stkflt"},
                      SignalCase{SIGRTMIN, "Rtmin"}, SignalCase{SIGRTMAX, "Rtmax"}),
    [](const auto& info) { return std::string(info.param.name); });

// In the sanitizer build these belong to the sanitizer, which reports them.
#if !defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Crashes, SignalE2eTest,
                         ::testing::Values(SignalCase{SIGSEGV, "Segv"}, SignalCase{SIGBUS, "Bus"},
                                           SignalCase{SIGFPE, "Fpe"}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace varno::e2e
