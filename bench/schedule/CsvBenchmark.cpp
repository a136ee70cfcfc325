// `varno schedule --format csv` for the 30-year loan of the in-memory run, as
// the command runs it (its options read, the whole schedule worked out once
// before the first byte, then each row written as it comes), into a stream
// that throws its bytes away. Timed beside the reference loop, which writes
// the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "schedule/LeastTime.h"
#include "script/ScriptCommands.h"

namespace {

class FixedClock : public varno::Clock {
  public:
    varno::ClockReading now() override { return {}; }
    varno::SteadyTime steadyNow() override { return varno::SteadyTime{0}; }
};

const std::vector<std::string> thirtyYearCsv = {
    "schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate",
    "8.5",      "--years",         "30",         "--format",    "csv"};

// The CSV's size, to see that the whole schedule was written.
long csvBytes(std::FILE* sink) {
    std::rewind(sink);
    FixedClock clock;
    if (varno::runScriptCommand(thirtyYearCsv, clock, sink, stderr) != 0) {
        std::fprintf(stderr, "varno schedule failed\n");
        std::exit(1);
    }
    std::fflush(sink);
    return std::ftell(sink);
}

void thirtyYearsAsCsv(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) {
        state.SkipWithError("no /dev/null");
        return;
    }
    FixedClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(varno::runScriptCommand(thirtyYearCsv, clock, sink, stderr));
    }
    std::fclose(sink);
    std::FILE* counted = std::tmpfile();
    state.counters["bytes"] = static_cast<double>(csvBytes(counted));
    std::fclose(counted);
}
BENCHMARK(thirtyYearsAsCsv)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", varno::bench::leastTime);

}  // namespace
