// The real program beside its floor on a terminal: both run the same whole
// 30-year run (FloorSession.h) on a pseudo-terminal of 80 x 25, typed at
// alike and paced alike, several times each; the screens each showed are
// replayed on the terminal model and must be the same, then their costs and
// the ratios are printed against the program's targets.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FloorSession.h"
#include "PtyProgram.h"
#include "ShownScreens.h"
#include "WriteTally.h"

namespace varno::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto promptLimit = 15s;
constexpr auto runLimit = 120s;
constexpr auto endLimit = 20s;
// Keys are typed once the terminal has been quiet this long after the text
// appeared: longer than the tone waits, so that the keys find the program
// waiting for them, as they find it in the in-memory run the floor's frames
// come from.
constexpr auto quietBeforeKeys = 250ms;
constexpr auto settleLimit = 5s;
// A screen stood (a year's pause) where the terminal got nothing this long.
constexpr auto standingScreen = 300ms;
constexpr int defaultRuns = 3;
// The menu, a screen for each of the 30 years and the selection at least.
constexpr std::size_t fewestScreens = 32;

// The targets: the program against the floor.
constexpr double cpuTarget = 1.2;
constexpr double menuTarget = 1.5;
constexpr double bytesTarget = 1.02;
constexpr double writesTarget = 1.0;
constexpr double systemCallsTarget = 1.5;

struct RunFigures {
    double menuMilliseconds = 0;
    double menuCpuMilliseconds = 0;
    double runSeconds = 0;
    long bytes = 0;
    ProgramEnd end;
    TimeSpan runSpan;
    std::vector<ShownScreen> screens;
    std::vector<std::string> problems;
    WriteCount writes;
    WriteCount runWrites;
    // Every system call of the run (strace -c), and the most frequent ones.
    long systemCalls = 0;
    std::vector<std::pair<std::string, long>> commonCalls;
};

// The calls of strace's summary (-c): the total, and the calls by name, the
// most frequent first.
long countSystemCalls(const std::filesystem::path& summary,
                      std::vector<std::pair<std::string, long>>& byName) {
    std::ifstream in(summary);
    long total = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        // "% time seconds usecs/call calls [errors] syscall"
        if (words.size() < 5 ||
            words.front().find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        const long calls = std::atol(words[3].c_str());
        if (words.back() == "total") {
            total = calls;
        } else {
            byName.emplace_back(words.back(), calls);
        }
    }
    std::sort(byName.begin(), byName.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    return total;
}

double systemSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The screens that stood: where keys were typed, and where a pause followed.
std::vector<ShownScreen> shownScreens(const PtyProgram& program,
                                      std::vector<std::string>& problems) {
    std::vector<std::size_t> ends = program.typedAt();
    const auto& arrivals = program.arrivals();
    for (std::size_t i = 0; i + 1 < arrivals.size(); ++i) {
        if (arrivals[i + 1].at - arrivals[i].at >= standingScreen) {
            ends.push_back(arrivals[i].end);
        }
    }
    return screensAt(program.output(), ends, problems);
}

std::optional<RunFigures> drive(const std::vector<std::string>& argv) {
    const std::vector<std::string> environment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    RunFigures figures;
    const auto started = BenchClock::now();
    PtyProgram program(argv, environment);
    auto runFrom = started;
    for (const SessionStep& step : sessionSteps()) {
        const auto limit = step.moment == Moment::RunEnds ? runLimit : promptLimit;
        if (!program.waitFor(step.waitFor, limit)) {
            std::fprintf(stderr, "\"%.*s\" did not appear\n", static_cast<int>(step.waitFor.size()),
                         step.waitFor.data());
            return std::nullopt;
        }
        const auto now = BenchClock::now();
        if (step.moment == Moment::MenuDrawn) {
            figures.menuMilliseconds =
                std::chrono::duration<double, std::milli>(now - started).count();
            figures.menuCpuMilliseconds = program.cpuSecondsSoFar() * 1000;
        } else if (step.moment == Moment::RunStarts) {
            runFrom = now;
            figures.runSpan.from = systemSeconds();
        } else if (step.moment == Moment::RunEnds) {
            figures.runSeconds = std::chrono::duration<double>(now - runFrom).count();
            figures.runSpan.to = systemSeconds();
        }
        if (!step.keys.empty()) {
            program.settle(quietBeforeKeys, settleLimit);
            program.type(step.keys);
        }
    }
    const std::optional<ProgramEnd> end = program.waitForEnd(endLimit);
    if (!end) {
        std::fprintf(stderr, "%s did not end\n", argv.back().c_str());
        return std::nullopt;
    }
    figures.end = *end;
    figures.bytes = program.bytesWritten();
    figures.screens = shownScreens(program, figures.problems);
    return figures;
}

// A run alone for the times, CPU, bytes and screens; under strace, when it
// is installed, for the write() calls.
std::optional<RunFigures> measure(const std::string& binary, const std::filesystem::path& log,
                                  bool traced) {
    std::optional<RunFigures> figures = drive({binary});
    if (!figures || !traced) {
        return figures;
    }
    const std::optional<RunFigures> underStrace =
        drive({"strace", "-f", "-qq", "-ttt", "-y", "-s", "0", "-e", "trace=write,execve", "-e",
               "signal=none", "-o", log.string(), "--", binary});
    if (!underStrace) {
        return std::nullopt;
    }
    const WriteTally tally = tallyWrites(log.string(), binary, underStrace->runSpan);
    figures->writes = tally.terminal;
    figures->runWrites = tally.terminalInSpan;
    // Once more for every system call, counted.
    const std::filesystem::path summary = log.string() + ".count";
    if (!drive({"strace", "-f", "-qq", "-c", "-o", summary.string(), "--", binary})) {
        return std::nullopt;
    }
    figures->systemCalls = countSystemCalls(summary, figures->commonCalls);
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double leastOf(const std::vector<RunFigures>& runs, double (*figure)(const RunFigures&)) {
    double least = figure(runs.front());
    for (const RunFigures& run : runs) {
        least = std::min(least, figure(run));
    }
    return least;
}

double medianOf(const std::vector<RunFigures>& runs, double (*figure)(const RunFigures&)) {
    std::vector<double> values;
    for (const RunFigures& run : runs) {
        values.push_back(figure(run));
    }
    return median(values);
}

void printRuns(const char* who, const std::vector<RunFigures>& runs, bool traced) {
    std::printf("%s:\n", who);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunFigures& r = runs[i];
        std::printf(
            "  run %zu: menu drawn %6.1f ms (CPU %5.1f ms), CPU exec to exit %6.1f ms (own %6.1f "
            "ms), peak %6ld kB, %6ld bytes, %zu screens, Enter to selection %.2f s",
            i + 1, r.menuMilliseconds, r.menuCpuMilliseconds, r.end.cpuSeconds * 1000,
            r.end.ownCpuSeconds * 1000, r.end.peakResidentKb, r.bytes, r.screens.size(),
            r.runSeconds);
        if (traced) {
            std::printf(", write() %ld (%ld in the run, of %ld bytes), system calls %ld (",
                        r.writes.calls, r.runWrites.calls, r.runWrites.bytes, r.systemCalls);
            for (std::size_t k = 0; k < r.commonCalls.size() && k < 6; ++k) {
                std::printf("%s%s %ld", k > 0 ? ", " : "", r.commonCalls[k].first.c_str(),
                            r.commonCalls[k].second);
            }
            std::printf(")");
        }
        std::printf("\n");
    }
}

// The screens both showed, one by one; true if all are the same.
bool sameScreens(const RunFigures& program, const RunFigures& floor, std::size_t run) {
    bool same = true;
    for (const RunFigures* figures : {&program, &floor}) {
        for (const std::string& problem : figures->problems) {
            std::printf("  run %zu: the terminal model does not know %s from the %s\n", run,
                        problem.c_str(), figures == &program ? "program" : "floor");
            same = false;
        }
    }
    if (program.screens.size() < fewestScreens) {
        std::printf("  run %zu: the program showed only %zu screens\n", run,
                    program.screens.size());
        same = false;
    }
    if (program.screens.size() != floor.screens.size()) {
        std::printf("  run %zu: the program showed %zu screens, the floor %zu\n", run,
                    program.screens.size(), floor.screens.size());
        same = false;
    }
    const std::size_t both = std::min(program.screens.size(), floor.screens.size());
    for (std::size_t i = 0; i < both; ++i) {
        if (!lookTheSame(program.screens[i], floor.screens[i])) {
            std::printf("  run %zu: screen %zu differs (program, then floor) at %s\n", run, i + 1,
                        firstDifference(program.screens[i], floor.screens[i]).c_str());
            same = false;
            break;
        }
    }
    return same;
}

using Figure = double (*)(const RunFigures&);

double wholeCpu(const RunFigures& r) {
    return r.end.cpuSeconds * 1000;
}
double menuDrawn(const RunFigures& r) {
    return r.menuMilliseconds;
}
double terminalBytes(const RunFigures& r) {
    return static_cast<double>(r.bytes);
}
double writeCalls(const RunFigures& r) {
    return static_cast<double>(r.writes.calls);
}
double systemCalls(const RunFigures& r) {
    return static_cast<double>(r.systemCalls);
}
double peakResident(const RunFigures& r) {
    return static_cast<double>(r.end.peakResidentKb);
}

// A figure of the program that is to stay within `limit` times the floor's.
struct Target {
    const char* what;
    Figure figure;
    double limit;
    const char* unit;
};

std::vector<Target> targets(bool withWrites) {
    std::vector<Target> list = {
        {"CPU, exec to exit", wholeCpu, cpuTarget, "ms"},
        {"exec to the menu drawn", menuDrawn, menuTarget, "ms"},
        {"bytes to the terminal", terminalBytes, bytesTarget, ""},
    };
    if (withWrites) {
        list.push_back({"write() calls (the floor: 1 a frame)", writeCalls, writesTarget, ""});
        list.push_back({"system calls (strace -c)", systemCalls, systemCallsTarget, ""});
    }
    return list;
}

// The medians decide; the ratio of the least values, which other work on
// the machine disturbs less, is shown beside them.
bool target(const char* what, double program, double floor, double leastRatio, double limit,
            const char* unit) {
    const double ratio = floor > 0 ? program / floor : 0;
    const bool met = floor > 0 && ratio <= limit;
    std::printf(
        "  %-38s program %9.1f %-3s floor %9.1f %-3s ratio %5.2f (least %5.2f, target %.2f): "
        "%s\n",
        what, program, unit, floor, unit, ratio, leastRatio, limit, met ? "met" : "MISSED");
    return met;
}

}  // namespace
}  // namespace varno::bench

int main(int argc, char** argv) {
    using namespace varno::bench;
    const int runCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns;
    const bool traced = std::system("command -v strace >/dev/null 2>&1") == 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "varno-floor-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path log = std::filesystem::path(pattern) / "strace.log";
    std::printf("A 30-year run on the screen, %d runs each of the program and of its floor%s\n",
                runCount, traced ? "" : " (strace is not installed: no write() counts)");
    std::vector<RunFigures> program;
    std::vector<RunFigures> floor;
    bool screensSame = true;
    for (int run = 1; run <= runCount; ++run) {
        std::optional<RunFigures> p = measure(VARNO_BINARY, log, traced);
        std::optional<RunFigures> f = measure(FLOOR_BINARY, log, traced);
        if (!p || !f) {
            std::filesystem::remove_all(pattern);
            return 2;
        }
        screensSame = sameScreens(*p, *f, static_cast<std::size_t>(run)) && screensSame;
        program.push_back(std::move(*p));
        floor.push_back(std::move(*f));
    }
    std::filesystem::remove_all(pattern);
    printRuns("the program", program, traced);
    printRuns("the floor", floor, traced);
    std::printf("screens: %zu shown by each (menu, loan entry, 30 years, selection): %s\n",
                program.front().screens.size(), screensSame ? "the same in every run" : "DIFFER");

    std::printf("medians, the program against the floor:\n");
    bool met = true;
    for (const Target& t : targets(traced)) {
        const double leastFloor = leastOf(floor, t.figure);
        const double leastRatio = leastFloor > 0 ? leastOf(program, t.figure) / leastFloor : 0;
        met = target(t.what, medianOf(program, t.figure), medianOf(floor, t.figure), leastRatio,
                     t.limit, t.unit) &&
              met;
    }
    std::printf("  %-38s program %9.0f kB  floor %9.0f kB  (no target)\n", "peak resident size",
                medianOf(program, peakResident), medianOf(floor, peakResident));
    std::printf("targets: %s\n", met ? "all met" : "not all met");
    if (!screensSame) {
        std::printf("FAILED: the program and the floor did not show the same screens\n");
        return 1;
    }
    return met ? 0 : 1;
}
