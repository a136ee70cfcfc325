// What a whole 30-year amortization run costs the real program on a
// terminal: the program runs on a pseudo-terminal of 80 x 25 and is typed at
// like a person would, waiting for each prompt, with every pause of its own
// left in. Once on the screen only, once printed into a file (--print-to),
// the report kept whole as the spooler gets it. Each run goes twice: alone, for its times,
// CPU, bytes and peak resident size, and under strace, for its write()
// calls (strace slows a program down too much to time it).
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PtyProgram.h"
#include "WriteTally.h"

namespace varno::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto promptLimit = 15s;
// Thirty year screens of 0.7 s each, and the rest of the run.
constexpr auto runLimit = 120s;
constexpr auto endLimit = 20s;
constexpr int yearScreens = 30;
// What the program should cost on the screen: one flush a frame, a few
// frames a year screen, and little CPU.
constexpr double writesPerYearScreenTarget = 6;
constexpr double runCpuTargetSeconds = 0.008;

// The moments of a run that are measured.
enum class Moment { None, MenuDrawn, RunStarts, RunEnds };

// Keys typed once a text has appeared on the terminal.
struct Step {
    std::string_view waitFor;
    std::string_view keys;
    Moment moment = Moment::None;
};

// 100000 at 8.5 % for 30 years from January 1995, no payoff balance, no
// additional payment, every month, then quit at the selection.
const std::vector<Step> onScreenRun = {
    {"3) TO QUIT", ""},
    {"_____", "2", Moment::MenuDrawn},
    {"FIRST PAYMENT Date", "01/01/1995\r100000\r0\r8.5\r30\r"},
    {"Is all the above correct", "+0\r0\r2\r"},
    {"How many months to display", "\r", Moment::RunStarts},
    {"1) CONTINUE WITH CURRENT VALUES", "3\r", Moment::RunEnds},
};

// The same run printed: the borrower's name and the printer prompts first.
const std::vector<Step> printedRun = {
    {"3) TO QUIT", ""},
    {"_____", "2", Moment::MenuDrawn},
    {"FIRST PAYMENT Date", "01/01/1995\r100000\r0\r8.5\r30\r"},
    {"Is all the above correct", "+0\r0\r1\r"},
    {"(enter name)", "a. borrower\r"},
    {"Press any key to continue >>", "\r"},
    {"PRESS ENTER ?", "\r"},
    {"How many months to display", "\r", Moment::RunStarts},
    {"1) CONTINUE WITH CURRENT VALUES", "3\r", Moment::RunEnds},
};

// What one run measured; the write counts only under strace.
struct RunFigures {
    double menuMilliseconds = 0;
    double menuCpuSeconds = 0;
    double runSeconds = 0;
    double runCpuSeconds = 0;
    long runBytes = 0;
    long totalBytes = 0;
    ProgramEnd end;
    TimeSpan runSpan;
    long jobBytes = -1;
};

double systemSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the steps on a new terminal; nothing if a prompt never came.
std::optional<RunFigures> drive(const std::vector<std::string>& argv,
                                const std::vector<std::string>& environment,
                                const std::vector<Step>& steps) {
    RunFigures figures;
    const auto started = BenchClock::now();
    PtyProgram program(argv, environment);
    double runCpuFrom = 0;
    long runBytesFrom = 0;
    auto runFrom = started;
    for (const Step& step : steps) {
        const auto limit = step.moment == Moment::RunEnds ? runLimit : promptLimit;
        if (!program.waitFor(step.waitFor, limit)) {
            std::fprintf(stderr, "\"%.*s\" did not appear\n", static_cast<int>(step.waitFor.size()),
                         step.waitFor.data());
            return std::nullopt;
        }
        const auto now = BenchClock::now();
        switch (step.moment) {
            case Moment::MenuDrawn:
                figures.menuMilliseconds =
                    std::chrono::duration<double, std::milli>(now - started).count();
                figures.menuCpuSeconds = program.cpuSecondsSoFar();
                break;
            case Moment::RunStarts:
                runCpuFrom = program.cpuSecondsSoFar();
                runBytesFrom = program.bytesWritten();
                runFrom = now;
                figures.runSpan.from = systemSeconds();
                break;
            case Moment::RunEnds:
                figures.runCpuSeconds = program.cpuSecondsSoFar() - runCpuFrom;
                figures.runBytes = program.bytesWritten() - runBytesFrom;
                figures.runSeconds = std::chrono::duration<double>(now - runFrom).count();
                figures.runSpan.to = systemSeconds();
                break;
            case Moment::None:
                break;
        }
        if (!step.keys.empty()) {
            program.type(step.keys);
        }
    }
    const std::optional<ProgramEnd> end = program.waitForEnd(endLimit);
    if (!end) {
        std::fprintf(stderr, "the program did not end\n");
        return std::nullopt;
    }
    figures.end = *end;
    figures.totalBytes = program.bytesWritten();
    return figures;
}

// Whether strace is on the PATH.
bool straceAvailable() {
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double milliseconds(double seconds) {
    return seconds * 1000;
}

void printWrites(const char* what, const WriteCount& count) {
    std::printf("    %-34s %6ld calls, %7ld bytes\n", what, count.calls, count.bytes);
}

// Measures one run, alone and under strace, and prints its figures; returns
// whether the on-screen targets were met (always true for a printed run).
bool measure(const char* title, const std::vector<Step>& steps, bool printed,
             const std::filesystem::path& scratch) {
    std::vector<std::string> environment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    const std::filesystem::path job = scratch / "job";
    std::vector<std::string> argv = {VARNO_BINARY};
    if (printed) {
        argv.insert(argv.end(), {"--print-to", job.string()});
    }
    std::printf("%s\n", title);
    const std::optional<RunFigures> alone = drive(argv, environment, steps);
    if (!alone) {
        return false;
    }
    const RunFigures& f = *alone;
    std::printf("  exec to the menu drawn:            %7.1f ms (CPU %.1f ms)\n", f.menuMilliseconds,
                milliseconds(f.menuCpuSeconds));
    std::printf(
        "  the run, Enter to the selection:   %7.2f s, CPU %.1f ms, %ld bytes to the terminal\n",
        f.runSeconds, milliseconds(f.runCpuSeconds), f.runBytes);
    std::printf(
        "  the whole program, exec to exit:   CPU %.1f ms (its own %.1f ms), %ld bytes to the "
        "terminal\n",
        milliseconds(f.end.cpuSeconds), milliseconds(f.end.ownCpuSeconds), f.totalBytes);
    std::printf("  peak resident size:                %7ld kB\n", f.end.peakResidentKb);
    if (printed) {
        std::printf("  the report kept in the file:       %7zu bytes\n", fileText(job).size());
    }
    bool met = true;
    if (!printed) {
        met = f.runCpuSeconds <= runCpuTargetSeconds;
    }

    if (!straceAvailable()) {
        std::printf("  write() calls: not counted, strace is not installed\n");
        return met;
    }
    const std::filesystem::path log = scratch / "strace.log";
    std::vector<std::string> tracedArgv = {
        "strace", "-f",          "-qq", "-ttt",       "-y", "-s", "0", "-e", "trace=write,execve",
        "-e",     "signal=none", "-o",  log.string(), "--"};
    tracedArgv.insert(tracedArgv.end(), argv.begin(), argv.end());
    const std::optional<RunFigures> traced = drive(tracedArgv, environment, steps);
    if (!traced) {
        return false;
    }
    const WriteTally tally = tallyWrites(log.string(), VARNO_BINARY, traced->runSpan);
    std::printf("  write() calls (strace -f):\n");
    printWrites("the program to its terminal", tally.terminal);
    const double perYear = static_cast<double>(tally.terminalInSpan.calls) / yearScreens;
    std::printf("    %-34s %6ld calls, %7ld bytes (%.1f calls a year screen)\n",
                "  of them during the run", tally.terminalInSpan.calls, tally.terminalInSpan.bytes,
                perYear);
    if (tally.pipes.calls > 0) {
        printWrites("the program to pipes", tally.pipes);
    }
    if (tally.other.calls > 0) {
        // The report into its memory file, then into the file.
        printWrites("the program elsewhere", tally.other);
    }
    if (tally.children.calls > 0) {
        printWrites("the processes it started", tally.children);
    }
    if (!printed) {
        met = met && perYear <= writesPerYearScreenTarget;
        std::printf(
            "  targets: at most %.0f write() calls a year screen, at most %.0f ms of CPU: %s\n",
            writesPerYearScreenTarget, milliseconds(runCpuTargetSeconds), met ? "met" : "MISSED");
    }
    return met;
}

}  // namespace
}  // namespace varno::bench

int main() {
    using namespace varno::bench;
    for (const char* device : {"/dev/lp0", "/dev/usb/lp0"}) {
        if (access(device, F_OK) == 0) {
            std::printf("note: %s is present; --print-to prints into the file all the same\n",
                        device);
        }
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varno-realrun-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path scratch = pattern;
    const bool onScreen = measure("A 30-year run on the screen:", onScreenRun, false, scratch);
    const bool printed = measure("The same run printed (--print-to):", printedRun, true, scratch);
    std::filesystem::remove_all(scratch);
    return onScreen && printed ? 0 : 1;
}
