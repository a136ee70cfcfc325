#include "linux/system/ProgramSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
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
// signals too): they ask the program to end as the termination signals do,
// while that action is theirs.
constexpr int endingSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int highestSignal = 65;

// The signals that come from outside the program are held back and read
// from one descriptor by the loop (signalfd): no handler each, and nothing
// runs at an awkward moment. A fault, a stop and a continue keep handlers,
// which must act at once.
int queueFd = -1;
sigset_t maskBefore;
bool masked = false;

// Everything a signal handler touches: fixed storage, set before the handlers.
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
    char bytes[resetCapacity] = {};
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
// the whole screen drawn afresh at the next look. The size change it
// stands for is queued too, which wakes the loop.
void onContinue(int) {
    const int saved = errno;
    if (terminalNeedsReset != 0) {
        // At once: a terminal that does not read must not hold the handler.
        tcsetattr(STDIN_FILENO, TCSANOW, &programModesAtResume);
        writeTerminal(resumeBytes, resumeLength);
        pendingResize = 1;
        raise(SIGWINCH);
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

// A fault that ends the program at once. Only async-signal-safe calls: the
// reset strings, the terminal settings, and the signal again with the
// disposition it had before (the default, with its status and core dump, or
// a sanitizer's report).
void onCrash(int signal) {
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

// The signals as the program found them: those ignored (by whoever started
// it), those with a handler (a library's: a profiler's SIGPROF) and those
// held back.
struct StartDispositions {
    std::uint64_t ignored = 0;
    std::uint64_t caught = 0;
    std::uint64_t blocked = 0;
};

constexpr std::uint64_t bitOf(int signal) {
    return std::uint64_t{1} << (signal - 1);
}

// The mask after `name` ("SigIgn:") in the process's status, as hex.
bool statusMask(std::string_view status, std::string_view name, std::uint64_t& mask) {
    const std::size_t at = status.find(name);
    if (at == std::string_view::npos) {
        return false;
    }
    std::size_t k = at + name.size();
    while (k < status.size() && (status[k] == ' ' || status[k] == '\t')) {
        ++k;
    }
    mask = 0;
    std::size_t digits = 0;
    for (; k < status.size() && digits < 16; ++k, ++digits) {
        const char c = status[k];
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (value < 0) {
            break;
        }
        mask = (mask << 4) | static_cast<std::uint64_t>(value);
    }
    return digits > 0;
}

// All signals at once from /proc/self/status; else each ending signal asked
// for its disposition, and the mask as it is.
StartDispositions startDispositions() {
    StartDispositions start;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char buffer[4096];
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        const std::string_view status(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
        if (statusMask(status, "SigBlk:", start.blocked) &&
            statusMask(status, "SigIgn:", start.ignored) &&
            statusMask(status, "SigCgt:", start.caught)) {
            return start;
        }
        start = StartDispositions{};
    }
    const auto ask = [&start](int signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0) {
            return;
        }
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
            (current.sa_handler == SIG_IGN ? start.ignored : start.caught) |= bitOf(signal);
        }
    };
    for (int signal : endingSignals) {
        ask(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < highestSignal; ++signal) {
        ask(signal);
    }
    sigset_t mask;
    if (sigprocmask(SIG_BLOCK, nullptr, &mask) == 0) {
        for (int signal = 1; signal < highestSignal; ++signal) {
            if (sigismember(&mask, signal) == 1) {
                start.blocked |= bitOf(signal);
            }
        }
    }
    return start;
}

// The signals the loop reads: the termination signals and the size
// changes always, the other ending signals while their default action is
// theirs (one ignored, handled by a library or held back at the start is
// left so).
sigset_t queuedSignals() {
    sigset_t queued;
    sigemptyset(&queued);
    for (int signal : terminationSignals) {
        sigaddset(&queued, signal);
    }
    sigaddset(&queued, SIGWINCH);
    const StartDispositions start = startDispositions();
    const auto addIfEnding = [&](int signal) {
        if (((start.ignored | start.caught | start.blocked) & bitOf(signal)) == 0) {
            sigaddset(&queued, signal);
        }
    };
    for (int signal : endingSignals) {
        addIfEnding(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < highestSignal; ++signal) {
        addIfEnding(signal);
    }
    return queued;
}

// What came on the queue: a size change, or a signal that asks the
// program to end.
void note(int signal) {
    if (signal == SIGWINCH) {
        pendingResize = 1;
        return;
    }
    if (pendingTermination == 0) {
        pendingTermination = signal;
    }
    terminationsReceived = terminationsReceived + 1;
}

}  // namespace

ProgramSignals::ProgramSignals() {
    pendingTermination = 0;
    terminationsReceived = 0;
    pendingResize = 0;
    install(SIGPIPE, SIG_IGN, 0);
    // A file grown to its size limit: the write fails (EFBIG) and the report is rolled back.
    install(SIGXFSZ, SIG_IGN, 0);
    const sigset_t queued = queuedSignals();
    // Held back first, so that none comes between: what comes waits on the
    // descriptor. The children get an empty mask before they start.
    masked = sigprocmask(SIG_BLOCK, &queued, &maskBefore) == 0;
    queueFd = signalfd(-1, &queued, SFD_NONBLOCK | SFD_CLOEXEC);
    if (queueFd < 0 && masked) {
        // No queue: the signals keep their default actions.
        sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
        masked = false;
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
    // What waits on the queue is taken, not let loose with the mask.
    drainWake();
    if (masked) {
        sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
        masked = false;
    }
    if (queueFd >= 0) {
        ::close(queueFd);
        queueFd = -1;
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

    // A stop asked by kill or a job-control shell (Ctrl+Z itself is a
    // typed character).
    catchStop(SIGTSTP);
    install(SIGCONT, onContinue, SA_RESTART);
    // SA_NODEFER: the signal raised again inside the handler takes effect at once.
    for (int signal : crashSignals) {
        install(signal, onCrash, SA_NODEFER);
    }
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
    return queueFd;
}

void ProgramSignals::drainWake() const {
    if (queueFd < 0) {
        return;
    }
    signalfd_siginfo came[8];
    for (;;) {
        const ssize_t length = read(queueFd, came, sizeof came);
        if (length < static_cast<ssize_t>(sizeof came[0])) {
            return;
        }
        const std::size_t count = static_cast<std::size_t>(length) / sizeof came[0];
        for (std::size_t k = 0; k < count; ++k) {
            note(static_cast<int>(came[k].ssi_signo));
        }
        if (count < sizeof came / sizeof came[0]) {
            return;
        }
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
