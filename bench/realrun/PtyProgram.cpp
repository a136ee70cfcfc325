#include "PtyProgram.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace varno::bench {

namespace {

constexpr unsigned short terminalRows = 25;
constexpr unsigned short terminalColumns = 80;
constexpr int execFailed = 127;
constexpr auto readSlice = std::chrono::milliseconds(50);

// A process's time on a CPU, in seconds: the first field of its schedstat
// (nanoseconds), which the kernel still gives for a process that has ended
// and not yet been collected.
double schedulerSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    return schedstat >> nanoseconds ? nanoseconds / 1e9 : 0;
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment) {
    winsize size{};
    size.ws_row = terminalRows;
    size.ws_col = terminalColumns;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) {
        std::perror("forkpty");
        std::exit(2);
    }
    if (child_ == 0) {
        for (const std::string& variable : environment) {
            putenv(const_cast<char*>(variable.c_str()));
        }
        std::vector<char*> arguments;
        for (const std::string& argument : argv) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        std::perror(arguments[0]);
        _exit(execFailed);
    }
}

PtyProgram::~PtyProgram() {
    if (!ended_ && child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

// The kernel's high-water mark of the process's resident size; it starts
// anew with each exec. Nothing once the process has ended.
void PtyProgram::samplePeakResident() {
    std::ifstream status("/proc/" + std::to_string(child_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            peakResidentKb_ = std::max(peakResidentKb_, std::atol(line.c_str() + 6));
            return;
        }
    }
}

bool PtyProgram::readFor(std::chrono::milliseconds wait) {
    // Once it has written, it is the program executed, no longer the copy
    // of this process it was forked from.
    if (!output_.empty()) {
        samplePeakResident();
    }
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t length = read(master_, buffer, sizeof buffer);
    if (length <= 0) {
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(length));
    arrivals_.push_back({output_.size(), BenchClock::now()});
    return true;
}

bool PtyProgram::waitFor(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = BenchClock::now() + limit;
    while (output_.find(text, searchFrom_) == std::string::npos) {
        const auto now = BenchClock::now();
        if (now >= deadline) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (!readFor(std::min(left + std::chrono::milliseconds(1), readSlice))) {
            return output_.find(text, searchFrom_) != std::string::npos;
        }
    }
    return true;
}

void PtyProgram::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto deadline = BenchClock::now() + limit;
    std::size_t before = output_.size();
    while (BenchClock::now() < deadline && readFor(quiet) && output_.size() != before) {
        before = output_.size();
    }
}

void PtyProgram::type(std::string_view keys) {
    searchFrom_ = output_.size();
    typedAt_.push_back(output_.size());
    [[maybe_unused]] const ssize_t written = write(master_, keys.data(), keys.size());
}

std::optional<ProgramEnd> PtyProgram::waitForEnd(std::chrono::milliseconds limit) {
    const auto deadline = BenchClock::now() + limit;
    // Wait for the end without collecting the program, so that its own CPU
    // time can still be read.
    siginfo_t info{};
    while (true) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child_) {
            break;
        }
        if (BenchClock::now() >= deadline) {
            return std::nullopt;
        }
        readFor(readSlice);
    }
    ProgramEnd end;
    end.ownCpuSeconds = schedulerSeconds(child_);
    // What it wrote last, up to the terminal's close.
    for (pollfd ready{master_, POLLIN, 0}; poll(&ready, 1, 0) > 0; ready.revents = 0) {
        if (!readFor(std::chrono::milliseconds(0))) {
            break;
        }
    }
    rusage usage{};
    wait4(child_, &end.status, 0, &usage);
    ended_ = true;
    end.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    end.peakResidentKb = peakResidentKb_;
    return end;
}

double PtyProgram::cpuSecondsSoFar() const {
    return schedulerSeconds(child_);
}

}  // namespace varno::bench
