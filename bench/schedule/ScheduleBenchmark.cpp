// A whole amortization run of 100000 at 8.5 % for 30 years, from the menu key
// to the end-of-schedule selection, on the virtual platform, timed.
#include <benchmark/benchmark.h>

#include "schedule/LeastTime.h"
#include "schedule/ScheduleRun.h"

namespace {

using varno::bench::requireSelection;
using varno::bench::RunForm;
using varno::bench::thirtyYearRun;

void thirtyYearsOnTheScreen(benchmark::State& state) {
    requireSelection(thirtyYearRun(RunForm::ScreenOnly));
    for (auto _ : state) {
        benchmark::DoNotOptimize(thirtyYearRun(RunForm::ScreenOnly));
    }
}
BENCHMARK(thirtyYearsOnTheScreen)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", varno::bench::leastTime);

// The same run printed: every row also goes to the recording printer.
void thirtyYearsPrinted(benchmark::State& state) {
    requireSelection(thirtyYearRun(RunForm::Printed));
    for (auto _ : state) {
        benchmark::DoNotOptimize(thirtyYearRun(RunForm::Printed));
    }
}
BENCHMARK(thirtyYearsPrinted)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", varno::bench::leastTime);

}  // namespace
