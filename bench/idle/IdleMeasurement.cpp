// How much the program costs while it sits at the main menu: the CPU time it
// uses, the bytes it writes to its terminal and how often it wakes in 10
// seconds, and (where strace is installed) the polls it makes that do not
// sleep. The program runs on a pseudo-terminal of 80 x 25 whose every byte is
// counted.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto measuredSpan = 10s;
// How long the polls are watched, after that.
constexpr auto tracedSpan = 3s;
// The menu is complete once its last choice and the foot rule are drawn; the
// measurement starts a little later, after its first clock tick.
constexpr auto settleTime = 1500ms;
constexpr auto startLimit = 10s;
constexpr auto quitLimit = 5s;
constexpr double cpuTarget = 0.05;
constexpr long bytesTarget = 300;
// The clock on the menu changes once a second: one wake for it, a little
// more for the moments the kernel counts around it.
constexpr double wakesTarget = 1.2;
constexpr long zeroPollsTarget = 0;

// CPU seconds of a process: user and system time from /proc/<pid>/stat
// (in clock ticks), and the scheduler's own nanosecond count.
struct CpuTime {
    double statSeconds = 0;
    double schedulerSeconds = 0;
};

CpuTime cpuTimeOf(pid_t pid) {
    CpuTime time;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        long utime = 0;
        long stime = 0;
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 14) {
                utime = std::stol(field);
            } else if (number == 15) {
                stime = std::stol(field);
            }
        }
        time.statSeconds = static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
    }
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) {
        time.schedulerSeconds = nanoseconds / 1e9;
    }
    return time;
}

// How often the process has gone to sleep of its own accord (each sleep
// ends in a wake): its voluntary context switches.
long sleepsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

// strace attached to the program, logging its polls, until stopped.
pid_t tracePolls(pid_t pid, const std::string& log) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        return -1;
    }
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string target = std::to_string(pid);
        execlp("strace", "strace", "-qq", "-p", target.c_str(), "-e", "trace=poll,ppoll", "-o",
               log.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Time to attach.
    std::this_thread::sleep_for(300ms);
    return tracer;
}

// The polls of the log whose timeout was 0: each a look that does not sleep.
long zeroTimeoutPolls(const std::string& log) {
    const std::regex zeroTimeout(R"(^(poll\(\[.*\], \d+, 0\)|ppoll\(.*\{tv_sec=0, tv_nsec=0\}))");
    std::ifstream in(log);
    long count = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, zeroTimeout)) {
            ++count;
        }
    }
    return count;
}

// Reads what the program wrote until the deadline; returns the byte count.
long drain(int master, Clock::time_point until, std::string* keep = nullptr,
           const std::string& stopAt = "") {
    long count = 0;
    while (true) {
        const auto now = Clock::now();
        if (now >= until) {
            return count;
        }
        pollfd ready{master, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t length = read(master, buffer, sizeof buffer);
        if (length <= 0) {
            return count;
        }
        count += length;
        if (keep != nullptr) {
            keep->append(buffer, static_cast<std::size_t>(length));
            if (!stopAt.empty() && keep->find(stopAt) != std::string::npos) {
                return count;
            }
        }
    }
}

}  // namespace

int main() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 2;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(VARNO_BINARY, "varno", static_cast<char*>(nullptr));
        std::perror("exec varno");
        _exit(127);
    }

    std::string startup;
    drain(master, Clock::now() + startLimit, &startup, "_____");
    if (startup.find("3) TO QUIT") == std::string::npos) {
        std::fprintf(stderr, "the main menu did not appear\n");
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 2;
    }
    drain(master, Clock::now() + settleTime);

    char logPattern[] = "/tmp/varno-idle-XXXXXX";
    const int logFd = mkstemp(logPattern);
    if (logFd >= 0) {
        close(logFd);
    }
    const std::string log = logPattern;
    const CpuTime before = cpuTimeOf(child);
    const long sleepsBefore = sleepsOf(child);
    const long bytes = drain(master, Clock::now() + measuredSpan);
    const CpuTime after = cpuTimeOf(child);
    const long sleeps = sleepsOf(child) - sleepsBefore;
    // Then a while under strace (which wakes the program more), for its polls.
    long zeroPolls = -1;
    if (const pid_t tracer = logFd >= 0 ? tracePolls(child, log) : -1; tracer > 0) {
        drain(master, Clock::now() + tracedSpan);
        kill(tracer, SIGINT);
        waitpid(tracer, nullptr, 0);
        zeroPolls = zeroTimeoutPolls(log);
    }
    std::remove(log.c_str());
    const double seconds = std::chrono::duration<double>(measuredSpan).count();

    const double cpu = after.statSeconds - before.statSeconds;
    const double scheduled = after.schedulerSeconds - before.schedulerSeconds;
    std::printf("At the main menu for %lld s:\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(measuredSpan).count()));
    std::printf(
        "  CPU time:    %.3f s (utime + stime), %.4f s (scheduler); target at most %.2f s\n", cpu,
        scheduled, cpuTarget);
    std::printf("  Terminal output: %ld bytes; target at most %ld bytes\n", bytes, bytesTarget);
    std::printf("  Wakes: %.2f a second; target at most %.1f\n",
                static_cast<double>(sleeps) / seconds, wakesTarget);
    if (zeroPolls >= 0) {
        std::printf("  Polls that do not sleep, in %lld s more: %ld; target %ld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::seconds>(tracedSpan).count()),
                    zeroPolls, zeroPollsTarget);
    } else {
        std::printf("  Polls that do not sleep: not counted (strace is not installed)\n");
    }

    // Quit with "3" and collect the program.
    const char quit = '3';
    [[maybe_unused]] ssize_t written = write(master, &quit, 1);
    const auto quitBy = Clock::now() + quitLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= quitBy) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        drain(master, Clock::now() + 50ms);
    }
    close(master);

    const bool met = cpu <= cpuTarget && scheduled <= cpuTarget && bytes <= bytesTarget &&
                     static_cast<double>(sleeps) / seconds <= wakesTarget &&
                     zeroPolls <= zeroPollsTarget;
    std::printf("  %s\n", met ? "all within their targets" : "TARGET MISSED");
    return met ? 0 : 1;
}
