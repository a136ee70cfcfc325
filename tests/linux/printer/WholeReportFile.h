#pragma once
// A report file as the program prints on it: the file behind the owner of a
// report's life, with a clock that stands still. finish() gives what
// standard error would be told at the end: the reasons of the failures the
// opening and the ending returned, then what the end of the session has to
// say.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Failures.h"
#include "printing/WholeReportPrinter.h"

namespace varno {

inline bool operator==(const PrinterOutcome& outcome, PrinterFailureKind kind) {
    return outcome && outcome->kind == kind;
}

inline void PrintTo(const PrinterProblem& problem, std::ostream* out) {
    *out << printerFailureText(problem.kind) << " (" << problem.reason << ")";
}

class StillClock : public Clock {
  public:
    ClockReading now() override { return {2026, 3, 14, 9, 15, 24, 0}; }
    SteadyTime steadyNow() override { return SteadyTime{0}; }
};

template <typename File>
class WholeReportFile : public PrinterPort {
  public:
    template <typename... Arguments>
    explicit WholeReportFile(Arguments&&... arguments)
        : file_(std::forward<Arguments>(arguments)...) {}

    PrinterOutcome open(std::string_view jobName) override { return said(printer_.open(jobName)); }
    PrinterOutcome send(std::uint8_t byte) override { return printer_.send(byte); }
    PrinterOutcome endJob() override { return said(printer_.endJob()); }
    void close() override { printer_.close(); }

    std::vector<std::string> finish(bool unfinished) {
        std::vector<std::string> lines = std::exchange(reasons_, {});
        for (std::string& note : printer_.finish(unfinished)) {
            lines.push_back(std::move(note));
        }
        return lines;
    }

    File& file() { return file_; }

  private:
    PrinterOutcome said(PrinterOutcome outcome) {
        if (outcome) {
            reasons_.push_back(outcome->reason);
        }
        return outcome;
    }

    StillClock clock_;
    File file_;
    WholeReportPrinter printer_{file_, clock_};
    std::vector<std::string> reasons_;
};

}  // namespace varno
