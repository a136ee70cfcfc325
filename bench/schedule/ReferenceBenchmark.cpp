// The bare reference loop, timed beside the in-memory run. Before it is timed,
// its grid is compared with the program's own screens of the same run, year by
// year, so that it is known to do the same work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "schedule/LeastTime.h"
#include "schedule/ReferenceSchedule.h"
#include "schedule/ScheduleRun.h"

namespace {

using varno::ScreenImage;
using varno::bench::referenceFirstRowLine;
using varno::bench::ReferenceGrid;

constexpr int yearsOfTheRun = 30;
constexpr int rowsPerYear = 12;

// What the check has seen so far: the program's screens of each year, and
// how many years of the reference grid matched them.
struct YearComparison {
    std::vector<ScreenImage> programYears;
    int yearsSeen = 0;
};

// Compares the reference grid's year with the program's screen of the same year.
void compareYear(const ReferenceGrid& grid, void* context) {
    auto& comparison = *static_cast<YearComparison*>(context);
    const int year = comparison.yearsSeen++;
    if (year >= static_cast<int>(comparison.programYears.size())) {
        std::fprintf(stderr, "the reference loop wrote more years than the program showed\n");
        std::abort();
    }
    const ScreenImage& screen = comparison.programYears[static_cast<std::size_t>(year)];
    for (int row = referenceFirstRowLine; row < referenceFirstRowLine + rowsPerYear; ++row) {
        const std::string expected = varno::bench::rowText(screen, row);
        const std::string written = grid.rowText(row);
        if (written != expected) {
            std::fprintf(stderr,
                         "the reference loop differs from the program in year %d, row %d:\n"
                         "  program   \"%s\"\n  reference \"%s\"\n",
                         year + 1, row, expected.c_str(), written.c_str());
            std::abort();
        }
    }
}

// Runs the program and the reference loop once and ends the benchmark
// program unless all 360 rows are the same text in the same places.
void requireSameRows() {
    YearComparison comparison;
    varno::bench::requireSelection(
        varno::bench::thirtyYearRun(varno::bench::RunForm::ScreenOnly, &comparison.programYears));
    if (comparison.programYears.size() != yearsOfTheRun) {
        std::fprintf(stderr, "the program showed %zu years, not %d\n",
                     comparison.programYears.size(), yearsOfTheRun);
        std::abort();
    }
    ReferenceGrid grid;
    varno::bench::referenceSchedule(grid, compareYear, &comparison);
    if (comparison.yearsSeen != yearsOfTheRun) {
        std::fprintf(stderr, "the reference loop wrote %d years, not %d\n", comparison.yearsSeen,
                     yearsOfTheRun);
        std::abort();
    }
}

void referenceLoop(benchmark::State& state) {
    requireSameRows();
    for (auto _ : state) {
        ReferenceGrid grid;
        varno::bench::referenceSchedule(grid);
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(referenceLoop)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", varno::bench::leastTime);

}  // namespace
