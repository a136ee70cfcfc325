#include "linux/system/ProgramSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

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
// The bytes that leave the program's screen, in two places: a size change
// writes the one not in use and then switches, so that a handler always
// finds a whole one.
struct ResetBytes {
    char bytes[resetCapacity];
    std::size_t length = 0;
};
ResetBytes resets[2];
std::atomic<int> resetInUse{0};
// Where the terminal's bytes go: the program's own descriptor onto it,
// which never blocks.
volatile sig_atomic_t outputFd = STDOUT_FILENO;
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

// Writes all of `bytes`, as far as the terminal takes them now.
void writeTerminal(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(outputFd, bytes, length);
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

void writeReset() {
    const ResetBytes& reset = resets[resetInUse.load()];
    writeTerminal(reset.bytes, reset.length);
}

void keepReset(std::string_view reset) {
    const int next = 1 - resetInUse.load();
    resets[next].length = std::min(reset.size(), resetCapacity);
    std::memcpy(resets[next].bytes, reset.data(), resets[next].length);
    resetInUse.store(next);
}

// The program is back from a stop (SIGTSTP, or SIGSTOP that cannot be
// caught): its line settings and modes again, whatever the shell left, and
// the whole screen drawn afresh at the next look.
void onContinue(int) {
    const int saved = errno;
    if (terminalNeedsReset != 0) {
        // At once: a terminal that does not read must not hold the handler.
        tcsetattr(STDIN_FILENO, TCSANOW, &programModesAtResume);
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
            writeReset();
            tcsetattr(STDIN_FILENO, TCSANOW, &shellModesAtCrash);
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
            writeReset();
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
// The handler goes in with the same call that reads what was there, and the
// rare disposition of someone else's is put back at once (the signal is held
// back meanwhile).
void catchIfEnding(int signal) {
    catchEnding(signal);
    const struct sigaction& before = previous[signal];
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) {
        sigaction(signal, &before, nullptr);
        installed[signal] = false;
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
    terminalNeedsReset = 0;
    if (endsWithTheProcess_) {
        // The handlers, with nothing left to put back, only hand each signal
        // on to the disposition it had; the process ends right after.
        return;
    }
    for (int signal = 1; signal < highestSignal; ++signal) {
        if (installed[signal]) {
            sigaction(signal, &previous[signal], nullptr);
            installed[signal] = false;
        }
    }
    for (int& fd : wakePipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void ProgramSignals::watchTerminal(const std::string& reset, const termios& shellModes,
                                   const std::string& resume, const termios& programModes,
                                   int output) {
    outputFd = output;
    keepReset(reset);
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
    // Held back while the handlers go in: one that comes meanwhile finds the
    // disposition it is to have, not the handler for a moment in its place.
    sigset_t held;
    sigemptyset(&held);
    for (int signal : endingSignals) {
        sigaddset(&held, signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < highestSignal; ++signal) {
        sigaddset(&held, signal);
    }
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    for (int signal : endingSignals) {
        catchIfEnding(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < highestSignal; ++signal) {
        catchIfEnding(signal);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void ProgramSignals::updateReset(std::string_view reset) const {
    keepReset(reset);
}

std::string_view ProgramSignals::reset() const {
    const ResetBytes& kept = resets[resetInUse.load()];
    return std::string_view(kept.bytes, kept.length);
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
