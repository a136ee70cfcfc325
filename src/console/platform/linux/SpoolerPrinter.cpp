/*
 * Feeds the report to an `lp` child process through a pipe, one job for each open and close.
 * Opening finds the program, starts it with the pipe as its input and a memory file for its
 * messages, and keeps the write end. Sending converts each character and writes it under a time
 * limit. Closing ends the input, waits for the child and records a failed job in rejected_, which
 * outlives the single jobs.
 */
#include "console/platform/linux/SpoolerPrinter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "console/CodePage437.h"
#include "console/platform/linux/BoundedWrite.h"
#include "console/platform/linux/PrinterTimeouts.h"

extern char** environ;

namespace varno {

namespace {

// `lp` with fixed arguments: the job's title. The destination is the user's
// default, or LPDEST or PRINTER, which `lp` reads itself.
constexpr const char* spoolerName = "lp";
constexpr const char* jobTitle = "VARNO report";
constexpr std::size_t longestMessage = 4096;
constexpr std::uint8_t firstHighCode = 0x80;

// Waits up to `wait` for the child to end; its wait status, or nothing.
std::optional<int> waitForExit(pid_t child, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (true) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return status;
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(spoolerExitPollInterval);
    }
}

}  // namespace

// Code 0x41 stays the single byte 41, while 0x82 (é, U+00E9) becomes the two bytes C3 A9.
std::string spoolerBytes(std::uint8_t code) {
    if (code < firstHighCode) {
        return std::string(1, static_cast<char>(code));
    }
    std::string out;
    appendUtf8(out, cp437ToUnicode(code));
    return out;
}

std::string SpoolerPrinter::findSpooler() const {
    std::size_t start = 0;
    // The bound includes the size itself so that an empty last entry counts. With "/bin:" the
    // first pass ends at 4 and start becomes 5, equal to the size, which gives one more pass for
    // the current directory.
    while (start <= searchPath_.size()) {
        std::size_t end = searchPath_.find(':', start);
        if (end == std::string::npos) {
            end = searchPath_.size();
        }
        std::string directory = searchPath_.substr(start, end - start);
        if (directory.empty()) {
            directory = ".";
        }
        const std::string candidate = directory + "/" + spoolerName;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::optional<PrinterFailureKind> SpoolerPrinter::open() {
    // A job still under way is finished first, as its pipe, child and message file share the same
    // members.
    close();
    const std::string program = findSpooler();
    if (program.empty()) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of `lp`, which would otherwise hold its own input open
    // and never see its end. The copies made by dup2 below lose that flag and survive the exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return PrinterFailureKind::DeviceIoError;
    }
    // lp's own messages are kept for the end of the program, never shown on the screen.
    messages_ = memfd_create("varno-lp", MFD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    if (messages_ >= 0) {
        posix_spawn_file_actions_adddup2(&actions, messages_, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, messages_, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // lp gets SIGPIPE back (the program ignores it), and its own process
    // group, so that the terminal's signals leave the job alone.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // posix_spawn takes pointers to non-const characters, so the arguments are held in writable
    // strings that live until the call returns.
    std::string title = jobTitle;
    std::string name = spoolerName;
    std::string titleOption = "-t";
    char* arguments[] = {name.data(), titleOption.data(), title.data(), nullptr};
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        if (messages_ >= 0) {
            ::close(messages_);
            messages_ = -1;
        }
        return PrinterFailureKind::DeviceUnavailable;
    }
    child_ = child;
    input_ = pipeEnds[1];
    // A blocking write could hang for as long as `lp` leaves the pipe full, so the descriptor is
    // switched to non-blocking for the timed writes.
    fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
    writeFailed_ = false;
    return std::nullopt;
}

std::optional<PrinterFailureKind> SpoolerPrinter::send(std::uint8_t byte) {
    if (input_ < 0) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    const int error = writeWithin(input_, spoolerBytes(byte), writeWait_);
    if (error == 0) {
        return std::nullopt;
    }
    // Remembered until the close, since `lp` may still exit with status 0 after part of the report
    // was lost.
    writeFailed_ = true;
    return error == EAGAIN ? PrinterFailureKind::DeviceTimeout : PrinterFailureKind::DeviceIoError;
}

// The pipe has to be closed before the wait, because `lp` reads until its input ends. Without a
// child the call stops early, so closing twice records no job twice.
void SpoolerPrinter::close() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
    if (child_ < 0) {
        return;
    }
    const std::optional<int> status = waitForExit(child_, finishWait_);
    const std::string said = spoolerMessage();
    std::string problem;
    if (!status) {
        problem = "lp did not finish in time";
    } else if (WIFSIGNALED(*status)) {
        problem = "lp was ended by signal " + std::to_string(WTERMSIG(*status));
    } else if (WIFEXITED(*status) && WEXITSTATUS(*status) != 0) {
        problem = "lp exited with status " + std::to_string(WEXITSTATUS(*status));
    } else if (writeFailed_) {
        problem = "lp stopped reading the report";
    }
    // The words of `lp` itself take precedence, and the text built here is used only when it left
    // none. A job without a problem records nothing, whatever `lp` wrote.
    if (!problem.empty()) {
        rejected_.push_back(said.empty() ? problem : said);
    }
    child_ = -1;
    writeFailed_ = false;
    if (messages_ >= 0) {
        ::close(messages_);
        messages_ = -1;
    }
}

std::string SpoolerPrinter::spoolerMessage() const {
    if (messages_ < 0) {
        return {};
    }
    std::string text(longestMessage, '\0');
    // Reading from offset 0 is explicit because the child shares this file's position, which its
    // writes have moved forward.
    const ssize_t length = pread(messages_, text.data(), text.size(), 0);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    // The last line that says something.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    // From "first\nsecond\n" the loop above leaves "first\nsecond", and the part after the
    // remaining newline is "second".
    const std::size_t lineStart = text.find_last_of('\n');
    return lineStart == std::string::npos ? text : text.substr(lineStart + 1);
}

}  // namespace varno
