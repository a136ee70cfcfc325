/*
 * Carries one report at a time from Idle through Collecting to Delivering and back to Idle.
 * Printed bytes pass through text_, which releases them in lines, into store_, and the destination
 * sees them only when the job ends. Each path that abandons a collected report calls the
 * destination's drop() before reset(), because reset() clears only this object's own state. Notes
 * outlive the single report and are handed out by finish().
 */
#include "printing/WholeReportPrinter.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "printing/JobTitle.h"

namespace varno {

namespace {

// Said by the crash handler while a report is under way: it dies with the program.
constexpr const char* lostAtCrash = "varno: the unfinished report was not printed\n";
constexpr const char* unfinishedText = "the unfinished report was not printed";
constexpr const char* cutOffText = "a report cut off by a failure was not printed";

// Converts to tm's offsets: the year 2026 becomes 126 and March becomes 2. Weekday, day of the
// year and the daylight saving flag stay zero; the job title's format uses none of them.
std::tm localTimeOf(const ClockReading& reading) {
    std::tm time{};
    time.tm_year = reading.year - 1900;
    time.tm_mon = reading.month - 1;
    time.tm_mday = reading.day;
    time.tm_hour = reading.hour;
    time.tm_min = reading.minute;
    time.tm_sec = reading.second;
    return time;
}

PrinterProblem notKept(int error) {
    return {PrinterFailureKind::DeviceIoError,
            std::string("the report could not be kept in memory: ") + std::strerror(error)};
}

}  // namespace

WholeReportPrinter::~WholeReportPrinter() {
    if (state_ != State::Idle) {
        setNotice(nullptr);
    }
}

void WholeReportPrinter::setNotice(const char* line) const {
    if (notice_) {
        notice_(line);
    }
}

void WholeReportPrinter::reset() {
    state_ = State::Idle;
    text_ = JobText{};
    store_.clear();
    setNotice(nullptr);
}

PrinterOutcome WholeReportPrinter::open(std::string_view jobName) {
    // A report still being collected is dropped with a note first, so two reports never mix in the
    // store.
    close();
    if (PrinterOutcome problem = destination_.prepare(notes_)) {
        return problem;
    }
    title_ = printJobTitle(jobName, localTimeOf(clock_.now()));
    state_ = State::Collecting;
    setNotice(lostAtCrash);
    return std::nullopt;
}

PrinterOutcome WholeReportPrinter::send(std::uint8_t byte) {
    if (state_ != State::Collecting) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no report under way"};
    }
    if (std::optional<std::string> line = text_.add(byte)) {
        if (const int error = store_.append(*line)) {
            destination_.drop();
            reset();
            return notKept(error);
        }
    }
    return std::nullopt;
}

PrinterOutcome WholeReportPrinter::endJob() {
    if (state_ != State::Collecting) {
        return std::nullopt;
    }
    std::string_view text;
    // Adds the last text that no line feed released; when there is none, append() accepts the
    // empty string and returns 0.
    int error = store_.append(text_.finish());
    if (error == 0) {
        error = store_.view(text);
    }
    if (error != 0) {
        destination_.drop();
        reset();
        return notKept(error);
    }
    // From here close() returns early and send() refuses bytes, so neither can disturb the store
    // that `text` points into.
    state_ = State::Delivering;
    // Whatever ends the delivery, a break or a signal included, the report is over.
    struct Over {
        // The destructor runs after the outcome of deliver() has been built, and also when an
        // exception leaves it, so the view stays valid throughout the call.
        WholeReportPrinter& printer;
        ~Over() { printer.reset(); }
    } over{*this};
    return destination_.deliver({title_, text}, notes_);
}

void WholeReportPrinter::close() {
    if (state_ != State::Collecting) {
        return;
    }
    notes_.push_back(cutOffText);
    destination_.drop();
    reset();
}

PrintingNotes WholeReportPrinter::finish(bool unfinished) {
    if (state_ == State::Collecting && unfinished) {
        notes_.push_back(unfinishedText);
        destination_.drop();
        reset();
    } else if (state_ == State::Collecting) {
        // A report complete at the end of the program: no screen is left to
        // show a failure on, so its reason is said with the rest.
        if (PrinterOutcome problem = endJob()) {
            notes_.push_back(problem->reason);
        }
    }
    // Comes after the delivery or drop above, so the destination has finished with the report
    // before it lets go of what it kept between reports.
    destination_.release();
    return std::exchange(notes_, {});
}

}  // namespace varno
