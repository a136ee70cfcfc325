#include "linux/system/ProgramSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Failures.h"

namespace varno {

namespace {

// The signals that ask the program to end: it ends with its terminal restored.
constexpr int terminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
// A fault of the program itself (these may also be sent): always caught.
constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// The other signals whose default action ends the process (the real-time
// signals too): caught while that action is theirs.
constexpr int endingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int highestSignal = 65;

// Everything a signal handler touches: fixed storage, set before the handlers.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t pendingTermination = 0;
volatile sig_atomic_t terminationsReceived = 0;
volatile sig_atomic_t pendingResize = 0;
volatile sig_atomic_t terminalNeedsReset = 0;
volatile sig_atomic_t crashing = 0;
constexpr std::size_t resetCapacity = 512;
char resetBytes[resetCapacity];
std::size_t resetLength = 0;
termios shellModesAtCrash;
char resumeBytes[resetCapacity];
std::size_t resumeLength = 0;
termios programModesAtResume;
volatile sig_atomic_t stopping = 0;
std::atomic<const char*> crashNotice{nullptr};
struct sigaction previous[highestSignal];
bool installed[highestSignal] = {};

void wake() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
    errno = saved;
}

void onTermination(int signal) {
    if (pendingTermination == 0) {
        pendingTermination = signal;
    }
    terminationsReceived = terminationsReceived + 1;
    wake();
}

// The program's own: the display asks the terminal for its new size when it
// next looks.
void onResize(int) {
    pendingResize = 1;
    wake();
}

// Writes all of `bytes`, as far as the terminal takes them.
void writeTerminal(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The program is back from a stop (SIGTSTP, or SIGSTOP that cannot be
// caught): its line settings and modes again, whatever the shell left, and
// the whole screen drawn afresh at the next look.
void onContinue(int) {
    const int saved = errno;
    if (terminalNeedsReset != 0) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &programModesAtResume);
        writeTerminal(resumeBytes, resumeLength);
        pendingResize = 1;
        wake();
    }
    errno = saved;
}

// A stop asked from the terminal or by kill: the terminal put back first,
// then the stop itself with its default action; the program goes on here
// when continued (onContinue has set the terminal again by then).
void onStop(int signal) {
    const int saved = errno;
    if (stopping == 0) {
        stopping = 1;
        if (terminalNeedsReset != 0) {
            writeTerminal(resetBytes, resetLength);
            tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModesAtCrash);
        }
        struct sigaction stop {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        struct sigaction mine {};
        sigaction(signal, &stop, &mine);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
        sigaction(signal, &mine, nullptr);
        stopping = 0;
    }
    errno = saved;
}

// A signal that ends the program at once, as a crash does. Only
// async-signal-safe calls: the reset strings, the terminal settings, and the
// signal again with the disposition it had before (the default, with its
// status and core dump, or a sanitizer's report).
void onEndingSignal(int signal) {
    if (crashing == 0) {
        crashing = 1;
        if (terminalNeedsReset != 0) {
            [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, resetBytes, resetLength);
            tcsetattr(STDIN_FILENO, TCSANOW, &shellModesAtCrash);
        }
        if (const char* notice = crashNotice.load(); notice != nullptr) {
            std::size_t length = 0;
            while (notice[length] != '\0') {
                ++length;
            }
            [[maybe_unused]] ssize_t written = write(STDERR_FILENO, notice, length);
        }
    }
    sigaction(signal, &previous[signal], nullptr);
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, &previous[signal]);
    installed[signal] = true;
}

// A stop signal is caught unless whoever started the program ignores it
// (a shell without job control ignores SIGTSTP).
void catchStop(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
        install(signal, onStop, SA_RESTART);
    }
}

// SA_NODEFER: the signal raised again inside the handler takes effect at once.
void catchEnding(int signal) {
    install(signal, onEndingSignal, SA_NODEFER);
}

// Only a signal that would end the program now: one ignored by whoever
// started it, or handled by a library (a profiler's SIGPROF), is left so.
void catchIfEnding(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
        catchEnding(signal);
    }
}

}  // namespace

ProgramSignals::ProgramSignals() {
    pendingTermination = 0;
    terminationsReceived = 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    install(SIGPIPE, SIG_IGN, 0);
    // A file grown to its size limit: the write fails (EFBIG) and the report is rolled back.
    install(SIGXFSZ, SIG_IGN, 0);
    for (int signal : terminationSignals) {
        install(signal, onTermination, SA_RESTART);
    }
}

ProgramSignals::~ProgramSignals() {
    for (int signal = 1; signal < highestSignal; ++signal) {
        if (installed[signal]) {
            sigaction(signal, &previous[signal], nullptr);
            installed[signal] = false;
        }
    }
    terminalNeedsReset = 0;
    for (int& fd : wakePipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void ProgramSignals::watchTerminal(const std::string& reset, const termios& shellModes,
                                   const std::string& resume, const termios& programModes) {
    resetLength = std::min(reset.size(), resetCapacity);
    std::memcpy(resetBytes, reset.data(), resetLength);
    shellModesAtCrash = shellModes;
    resumeLength = std::min(resume.size(), resetCapacity);
    std::memcpy(resumeBytes, resume.data(), resumeLength);
    programModesAtResume = programModes;
    terminalNeedsReset = 1;

    pendingResize = 0;
    install(SIGWINCH, onResize, SA_RESTART);
    // A stop asked by kill or a job-control shell (Ctrl+Z itself is a
    // typed character).
    catchStop(SIGTSTP);
    install(SIGCONT, onContinue, SA_RESTART);
    for (int signal : crashSignals) {
        catchEnding(signal);
    }
    for (int signal : endingSignals) {
        catchIfEnding(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < highestSignal; ++signal) {
        catchIfEnding(signal);
    }
}

void ProgramSignals::terminalRestored() {
    terminalNeedsReset = 0;
}

void ProgramSignals::setCrashNotice(const char* line) {
    crashNotice.store(line);
}

int ProgramSignals::wakeFd() const {
    return wakePipe[0];
}

void ProgramSignals::drainWake() const {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool ProgramSignals::takeResize() const {
    if (pendingResize == 0) {
        return false;
    }
    pendingResize = 0;
    return true;
}

int ProgramSignals::terminationSignal() const {
    return pendingTermination;
}

int ProgramSignals::terminationCount() const {
    return terminationsReceived;
}

void ProgramSignals::checkTermination() const {
    if (pendingTermination != 0) {
        throw ProgramExit(exitStatusForSignal(pendingTermination));
    }
}

}  // namespace varno
