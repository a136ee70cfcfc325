// The schedule benchmarks, with one more line at the end: how many times as
// long the in-memory run on the screen takes as the bare reference loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string programRun = "thirtyYearsOnTheScreen";
const std::string csvRun = "thirtyYearsAsCsv";
const std::string referenceRun = "referenceLoop";

// The console report, keeping each benchmark's time per run: the median and
// the least of its repetitions when there are several (the least is the one
// that other work on the machine disturbed least), else its one measurement.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                times_[name]["single"] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median" || run.aggregate_name == "min") {
                times_[name][run.aggregate_name] = run.GetAdjustedRealTime();
            }
        }
    }

    // The ratios of the in-memory run and of the CSV to the reference loop:
    // their medians and least times, or their single times.
    void printRatio() const {
        for (const std::string& run : {programRun, csvRun}) {
            printRatioOf(run);
        }
    }

  private:
    void printRatioOf(const std::string& run) const {
        const auto program = times_.find(run);
        const auto reference = times_.find(referenceRun);
        if (program == times_.end() || reference == times_.end()) {
            return;
        }
        for (const char* statistic : {"median", "min"}) {
            printOne(run, statistic, program->second, reference->second);
        }
        if (program->second.count("median") == 0) {
            printOne(run, "single", program->second, reference->second);
        }
    }

    using Times = std::map<std::string, double>;

    static void printOne(const std::string& run, const std::string& statistic, const Times& program,
                         const Times& reference) {
        const auto p = program.find(statistic);
        const auto r = reference.find(statistic);
        if (p == program.end() || r == reference.end() || r->second <= 0) {
            return;
        }
        std::printf("%s / %s (%s): %.2f\n", run.c_str(), referenceRun.c_str(), statistic.c_str(),
                    p->second / r->second);
    }

    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio();
    return 0;
}
