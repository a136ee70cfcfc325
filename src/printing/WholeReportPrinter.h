#pragma once
// The life of a report that is handed over whole (to the spooler or into a
// file): begun at its first character, when its destination is asked
// whether it can take it and its title is made from the clock; collected as
// it prints; delivered whole at its end, or dropped. While one is under way
// a crash notice says on standard error that it is lost with the program.
#include <functional>
#include <string>

#include "platform/Clock.h"
#include "platform/PrinterPort.h"
#include "printing/JobText.h"
#include "printing/ReportDestination.h"
#include "printing/ReportStore.h"

namespace varno {

class WholeReportPrinter : public PrinterPort {
  public:
    enum class State { Idle, Collecting, Delivering };
    // Sets the line a crash says (nullptr takes it away).
    using CrashNotice = std::function<void(const char* line)>;

    WholeReportPrinter(ReportDestination& destination, Clock& clock, CrashNotice notice = {})
        : destination_(destination), clock_(clock), notice_(std::move(notice)) {}
    ~WholeReportPrinter() override;
    WholeReportPrinter(const WholeReportPrinter&) = delete;
    WholeReportPrinter& operator=(const WholeReportPrinter&) = delete;

    // Asks the destination whether it takes a report; the title keeps the
    // name and the time the report began.
    PrinterOutcome open(std::string_view jobName) override;
    // Keeps the character; nothing reaches the destination yet.
    PrinterOutcome send(std::uint8_t byte) override;
    // Hands the whole report to the destination.
    PrinterOutcome endJob() override;
    // Drops a report under way: nothing of it is delivered.
    void close() override;

    // At the end of the program: a report under way is delivered, or, when
    // `unfinished` (the program ended before the report did), dropped. What
    // the session's printing has to say, one line each.
    PrintingNotes finish(bool unfinished);

    State state() const { return state_; }

  private:
    void setNotice(const char* line) const;
    // Back to no report, the text forgotten.
    void reset();

    ReportDestination& destination_;
    Clock& clock_;
    CrashNotice notice_;
    State state_ = State::Idle;
    std::string title_;
    JobText text_;
    ReportStore store_;
    PrintingNotes notes_;
};

}  // namespace varno
