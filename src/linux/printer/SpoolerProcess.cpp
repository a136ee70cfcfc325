#include "linux/printer/SpoolerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "linux/printer/PrinterTimeouts.h"

extern char** environ;

namespace varno {

namespace {

constexpr const char* spoolerName = "lp";
constexpr const char* titleOption = "-t";
// The status of a child whose program could not be started.
constexpr int cannotExecute = 127;
// How long a killed child may take to disappear before it is left to the system.
constexpr std::chrono::milliseconds killedChildWait{1000};
// What one read of lp's messages takes at most, and how many reads one look
// makes: something that writes faster than it is read cannot hold the program.
constexpr std::size_t messageChunk = 4096;
constexpr int readsAtOneLook = 256;

// In the child, between fork and exec: only async-signal-safe calls. It dies
// with the program, keeps the terminal's signals away in a process group of
// its own, gets SIGPIPE back (the program ignores it) and reads the job.
[[noreturn]] void runChild(pid_t parent, const char* program, char* const arguments[], int job,
                           int messages, int startError) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(cannotExecute);
    }
    setpgid(0, 0);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(job, STDIN_FILENO);
    dup2(messages, STDOUT_FILENO);
    dup2(messages, STDERR_FILENO);
    execve(program, arguments, environ);
    const int error = errno;
    [[maybe_unused]] ssize_t written = write(startError, &error, sizeof error);
    _exit(cannotExecute);
}

void closeBoth(int (&fds)[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace

std::variant<SpoolerProcess, int> SpoolerProcess::start(const std::string& program,
                                                        const std::string& title, int job) {
    // lp's own messages are kept for the end of the program, never shown on
    // the screen; the pipe is read as they come, so that they take no room.
    int messages[2];
    int startError[2];
    if (pipe2(messages, O_CLOEXEC) != 0) {
        return errno;
    }
    if (pipe2(startError, O_CLOEXEC) != 0) {
        const int error = errno;
        closeBoth(messages);
        return error;
    }

    std::string name = spoolerName;
    std::string option = titleOption;
    std::string titleArgument = title;
    char* arguments[] = {name.data(), option.data(), titleArgument.data(), nullptr};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        runChild(parent, program.c_str(), arguments, job, messages[1], startError[1]);
    }
    const int forkError = errno;
    ::close(messages[1]);
    ::close(startError[1]);
    int execError = 0;
    if (child > 0) {
        // Its own group at once, so that ending the group never misses it.
        setpgid(child, child);
        // The pipe closes at exec, or brings the errno of a failed exec.
        ssize_t got = 0;
        do {
            got = read(startError[0], &execError, sizeof execError);
        } while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(sizeof execError)) {
            execError = 0;
        }
    }
    ::close(startError[0]);
    if (child < 0 || execError != 0) {
        if (child > 0) {
            waitpid(child, nullptr, 0);
        }
        ::close(messages[0]);
        return child < 0 ? forkError : execError;
    }
    fcntl(messages[0], F_SETFL, fcntl(messages[0], F_GETFL) | O_NONBLOCK);
    return SpoolerProcess(child, messages[0]);
}

SpoolerProcess::SpoolerProcess(SpoolerProcess&& other) noexcept
    : pid_(other.pid_),
      messages_(other.messages_),
      said_(std::move(other.said_)),
      status_(other.status_) {
    other.pid_ = -1;
    other.messages_ = -1;
}

SpoolerProcess& SpoolerProcess::operator=(SpoolerProcess&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        messages_ = other.messages_;
        said_ = std::move(other.said_);
        status_ = other.status_;
        other.pid_ = -1;
        other.messages_ = -1;
    }
    return *this;
}

SpoolerProcess::~SpoolerProcess() {
    release();
}

void SpoolerProcess::release() {
    if (pid_ > 0 && !ended()) {
        kill();
    }
    closeMessages();
    pid_ = -1;
}

void SpoolerProcess::closeMessages() {
    if (messages_ >= 0) {
        ::close(messages_);
        messages_ = -1;
    }
}

void SpoolerProcess::readMessages() {
    char chunk[messageChunk];
    for (int reads = 0; messages_ >= 0 && reads < readsAtOneLook; ++reads) {
        const ssize_t got = read(messages_, chunk, sizeof chunk);
        if (got > 0) {
            said_.add(std::string_view(chunk, static_cast<std::size_t>(got)));
        } else if (got == 0) {
            // Everyone who could write has closed it.
            closeMessages();
        } else if (errno != EINTR) {
            // EAGAIN: nothing more for now.
            return;
        }
    }
}

bool SpoolerProcess::ended() {
    if (status_ || pid_ <= 0) {
        return true;
    }
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == pid_) {
        status_ = status;
    } else if (done < 0) {
        // Not our child any more: nothing is left to wait for.
        status_ = 0;
    }
    return status_.has_value();
}

void SpoolerProcess::terminate() {
    if (!ended()) {
        killpg(pid_, SIGTERM);
    }
}

void SpoolerProcess::kill() {
    if (ended()) {
        return;
    }
    killpg(pid_, SIGKILL);
    const auto end = std::chrono::steady_clock::now() + killedChildWait;
    while (!ended() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(spoolerExitPollInterval);
    }
}

std::string SpoolerProcess::problem() {
    if (!status_) {
        return {};
    }
    // What it wrote just before it ended is in the pipe still.
    readMessages();
    const std::string said = said_.lastLine();
    if (WIFSIGNALED(*status_)) {
        return said.empty() ? "lp was ended by signal " + std::to_string(WTERMSIG(*status_)) : said;
    }
    if (WIFEXITED(*status_) && WEXITSTATUS(*status_) != 0) {
        return said.empty() ? "lp exited with status " + std::to_string(WEXITSTATUS(*status_))
                            : said;
    }
    return {};
}

void endSpoolers(const std::vector<SpoolerProcess*>& processes, std::chrono::milliseconds grace) {
    for (SpoolerProcess* process : processes) {
        process->terminate();
    }
    const auto end = std::chrono::steady_clock::now() + grace;
    const auto allEnded = [&] {
        bool all = true;
        for (SpoolerProcess* process : processes) {
            all = process->ended() && all;
        }
        return all;
    };
    while (!allEnded() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(spoolerExitPollInterval);
    }
    for (SpoolerProcess* process : processes) {
        process->kill();
    }
}

}  // namespace varno
