// A whole amortization run of 100000 at 8.5 % for 30 years, from the menu key
// to the end-of-schedule selection, on the virtual platform: scripted keys, a
// clock whose pauses cost nothing, every screen written to the grid and handed
// to the in-memory terminal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/Console.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/VirtualPlatform.h"

namespace {

using varno::Console;
using varno::EntryPoint;
using varno::Session;
using varno::testing::ScriptExhausted;
using varno::testing::VirtualPlatform;

const std::string selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ? ";

// One run, stopped where the selection waits for its answer. Returns the
// screen's bottom row, so that the caller can see the run got there.
std::string thirtyYearRun(const char* printAnswer, const char* nameAndReady) {
    VirtualPlatform vp;
    Console console(vp.platform);
    Session session(console);
    vp.keyboard.type("2")
        .type("01/01/1995\r100000\r0\r8.5\r30\r")
        .type("+0\r0\r")
        .type(printAnswer)
        .type(nameAndReady)
        .type("\r");  // every month
    try {
        varno::runScreenLoop(session, EntryPoint::ColdStart);
    } catch (const ScriptExhausted&) {
        // The selection waits for an answer the script does not have.
    }
    return console.screen().rowText(24);
}

void requireSelection(const std::string& row) {
    if (row.compare(0, selectionPrompt.size(), selectionPrompt) != 0) {
        std::fprintf(stderr, "the run did not reach the selection: \"%s\"\n", row.c_str());
        std::abort();
    }
}

void thirtyYearsOnTheScreen(benchmark::State& state) {
    requireSelection(thirtyYearRun("2\r", ""));
    for (auto _ : state) {
        benchmark::DoNotOptimize(thirtyYearRun("2\r", ""));
    }
}
BENCHMARK(thirtyYearsOnTheScreen)->Unit(benchmark::kMicrosecond);

// The same run printed: the name, the heading's prompt and the printer prompt
// come before the months, and every row also goes to the recording printer.
void thirtyYearsPrinted(benchmark::State& state) {
    requireSelection(thirtyYearRun("1\r", "A. BORROWER\r\r\r"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(thirtyYearRun("1\r", "A. BORROWER\r\r\r"));
    }
}
BENCHMARK(thirtyYearsPrinted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
