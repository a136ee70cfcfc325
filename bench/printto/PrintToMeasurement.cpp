// The CPU a whole 30-year printed run costs the real program when its report
// goes into a text file and when it goes into a PDF document (--print-to),
// from exec to exit, on a pseudo-terminal, typed at like a person would. Each
// form runs a few times and its least CPU counts. The PDF run should cost at
// most maxPdfOverText times the text run.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtyProgram.h"

namespace varno::bench {
namespace {

using namespace std::chrono_literals;

constexpr int runs = 5;
constexpr double maxPdfOverText = 2.5;

// 100000 at 8.5 % for 30 years from January 1995, printed, every month,
// then quit at the selection.
const std::vector<std::pair<std::string_view, std::string_view>> printedRun = {
    {"3) TO QUIT", "2"},
    {"FIRST PAYMENT Date", "01/01/1995\r100000\r0\r8.5\r30\r"},
    {"Is all the above correct", "+0\r0\r1\r"},
    {"(enter name)", "a. borrower\r"},
    {"Press any key to continue >>", "\r"},
    {"PRESS ENTER ?", "\r"},
    {"How many months to display", "\r"},
    {"1) CONTINUE WITH CURRENT VALUES", "3\r"},
};

// The program's CPU, exec to exit, printing into `file`; nothing if a prompt
// never came or the program failed.
std::optional<double> runCpuSeconds(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    PtyProgram program({VARNO_BINARY, "--print-to", file.string()},
                       {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "PAPERSIZE=a4"});
    for (const auto& [waitFor, keys] : printedRun) {
        if (!program.waitFor(waitFor, 120s)) {
            std::fprintf(stderr, "\"%.*s\" did not appear\n", static_cast<int>(waitFor.size()),
                         waitFor.data());
            return std::nullopt;
        }
        program.type(keys);
    }
    const std::optional<ProgramEnd> end = program.waitForEnd(20s);
    if (!end || end->status != 0 || !std::filesystem::exists(file)) {
        std::fprintf(stderr, "the run into %s did not end well\n", file.c_str());
        return std::nullopt;
    }
    return end->cpuSeconds;
}

std::optional<double> leastCpuSeconds(const std::filesystem::path& file) {
    std::optional<double> least;
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> cpu = runCpuSeconds(file);
        if (!cpu) {
            return std::nullopt;
        }
        least = std::min(least.value_or(*cpu), *cpu);
    }
    return least;
}

}  // namespace
}  // namespace varno::bench

int main() {
    using namespace varno::bench;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varno-printto-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path scratch = pattern;
    const std::optional<double> text = leastCpuSeconds(scratch / "report.txt");
    const std::optional<double> pdf = leastCpuSeconds(scratch / "report.pdf");
    std::filesystem::remove_all(scratch);
    if (!text || !pdf) {
        return 2;
    }
    const double ratio = *pdf / *text;
    std::printf("A 30-year printed run, exec to exit, least CPU of %d runs:\n", runs);
    std::printf("  into a text file:   %6.1f ms\n", *text * 1000);
    std::printf("  into a PDF:         %6.1f ms (%.2f times the text run)\n", *pdf * 1000, ratio);
    const bool met = ratio <= maxPdfOverText;
    std::printf("  target: at most %.1f times: %s\n", maxPdfOverText, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
