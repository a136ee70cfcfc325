/*
 * Gathers a report byte by byte from open() on, then runs lp over the whole text and turns the way
 * lp ended into a failure kind and a line of explanation. collecting_ marks a job under way:
 * send() refuses bytes without it, and whatever clears it also withdraws the crash notice.
 * endJob() and finish() share handOver(), with different time limits and different waits for
 * signals. Explanations gather in problems_ until finish() returns them, so a caller sees only the
 * failure kind before that.
 */
#include "linux/printer/SpoolerPrinter.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "linux/printer/SpoolerJobFile.h"
#include "platform/Failures.h"
#include "platform/Keyboard.h"
#include "printing/JobTitle.h"

namespace varno {

namespace {

constexpr const char* spoolerName = "lp";
constexpr const char* refusedStart = "the print spooler did not accept the report: ";
constexpr const char* unfinishedText = "the unfinished report was not printed";
// Said by the crash handler while a report is gathered: it dies with the program.
constexpr const char* unfinishedAtCrash = "varno: the unfinished report was not printed\n";

// A wait as people read it: "5 s", "0.3 s".
std::string secondsText(std::chrono::milliseconds wait) {
    // The division is done in double so that parts of a second survive, and %g drops trailing
    // zeros: 1500 ms gives "1.5 s", 2000 ms gives "2 s".
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(wait.count()) / 1000.0);
    return text;
}

// The local time now, for the job's title.
std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string notHandedOver(std::chrono::milliseconds wait) {
    // Says "may" because lp can have passed the job on just before it was ended.
    return "lp had not handed the report to the spooler after " + secondsText(wait) +
           " and was ended; the report may not be printed";
}

// Whether a shell would run this: an executable file, not a folder.
bool isExecutableFile(const std::string& path) {
    struct stat status {};
    // The regular-file test is needed because access() with X_OK also succeeds on a folder that
    // may be searched.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

}  // namespace

SpoolerPrinter::~SpoolerPrinter() {
    if (collecting_) {
        signals_.setCrashNotice(nullptr);
    }
}

std::string SpoolerPrinter::findSpooler() const {
    std::size_t start = 0;
    // With <= an empty entry after a trailing colon is still tried: for "/usr/bin:" (size 9) the
    // second round starts at 9, finds an empty directory and looks for "./lp". An empty search
    // path likewise means the current folder.
    while (start <= searchPath_.size()) {
        std::size_t end = searchPath_.find(':', start);
        if (end == std::string::npos) {
            end = searchPath_.size();
        }
        std::string directory = searchPath_.substr(start, end - start);
        if (directory.empty()) {
            directory = ".";
        }
        const std::string candidate = directory + "/" + spoolerName;
        if (isExecutableFile(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::optional<PrinterFailureKind> SpoolerPrinter::open(std::string_view jobName) {
    if (collecting_) {
        // The old job is dropped before the search for lp, so it is gone even when this opening
        // fails.
        drop("an unfinished report was not printed");
    }
    program_ = findSpooler();
    missing_ = program_.empty();
    if (missing_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    // The title keeps the time the report began, as it is printed.
    title_ = printJobTitle(jobName, localTimeNow());
    text_.discard();
    collecting_ = true;
    signals_.setCrashNotice(unfinishedAtCrash);
    return std::nullopt;
}

std::optional<PrinterFailureKind> SpoolerPrinter::send(std::uint8_t byte) {
    // Reached after a failed open() or once the job was ended or dropped.
    if (!collecting_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    text_.add(byte);
    return std::nullopt;
}

void SpoolerPrinter::endUnfinished(SpoolerProcess& process, const std::string& cause) {
    // ended() also collects the exit status, so an lp that finished just before the interruption
    // is neither signalled nor reported as cut off.
    if (!process.ended()) {
        endSpoolers({&process}, waits_.endGrace);
        problems_.push_back("lp was ended by " + cause +
                            " before it had handed the report to the spooler; the report may "
                            "not be printed");
    }
}

std::optional<PrinterFailureKind> SpoolerPrinter::endJob() {
    if (!collecting_) {
        return std::nullopt;
    }
    // Cleared before the hand-over, which can throw: a later close() or finish() then neither
    // drops nor prints this job a second time.
    collecting_ = false;
    signals_.setCrashNotice(nullptr);
    // A Ctrl+C typed while lp takes the report cuts the wait short.
    return handOver(text_.finish(), waits_.handOver, waits_.handOver, loop_.breakableWait());
}

std::optional<PrinterFailureKind> SpoolerPrinter::handOver(const std::string& text,
                                                           std::chrono::milliseconds wait,
                                                           std::chrono::milliseconds saidWait,
                                                           const LoopWait& signals) {
    // Taken before the job file is written, so that writing it and starting lp count against the
    // wait too.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const JobFile job = jobFileHolding(text);
    if (job.fd < 0) {
        problems_.push_back(std::string("the report could not be kept for the print spooler: ") +
                            std::strerror(job.error) + "; it was not printed");
        return PrinterFailureKind::DeviceIoError;
    }
    // The child gets its own copy of the descriptor, so the program's copy is closed straight
    // after, whether or not the start worked.
    auto started = SpoolerProcess::start(program_, title_, job.fd);
    ::close(job.fd);
    if (const int* error = std::get_if<int>(&started)) {
        problems_.push_back(std::string("the print spooler could not be started: ") +
                            std::strerror(*error) + "; the report was not printed");
        return PrinterFailureKind::DeviceUnavailable;
    }
    SpoolerProcess process = std::move(std::get<SpoolerProcess>(started));
    try {
        if (!awaitEnd(process, deadline, signals)) {
            endSpoolers({&process}, waits_.endGrace);
            problems_.push_back(notHandedOver(saidWait));
            return PrinterFailureKind::DeviceTimeout;
        }
    } catch (const ProgramExit&) {
        // The program ends at once: an lp still at work is ended with it.
        endUnfinished(process, "a signal to the program");
        throw;
    } catch (const BreakTyped&) {
        endUnfinished(process, "the break (Ctrl+C)");
        throw;
    }
    // Only a nonzero exit status or a death by signal counts as refusal; messages from an lp that
    // exited with 0 are ignored. A silent exit with status 1 gives "the print spooler did not
    // accept the report: lp exited with status 1".
    if (const std::string said = process.problem(); !said.empty()) {
        problems_.push_back(refusedStart + said);
        return PrinterFailureKind::DeviceIoError;
    }
    return std::nullopt;
}

bool SpoolerPrinter::awaitEnd(SpoolerProcess& process,
                              std::chrono::steady_clock::time_point deadline,
                              const LoopWait& signals) {
    for (;;) {
        // Emptying the pipe first keeps lp from blocking on a full one. The end is checked before
        // the deadline, so an lp that finished just in time is not treated as late.
        process.readMessages();
        if (process.ended()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // Rounded up, so that a remainder of 0.4 ms sleeps 1 ms instead of spinning with waits of
        // zero.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        // Woken by what lp says; its end is looked for between its messages.
        signals.sleep(process.messages(), POLLIN, std::min(left, spoolerExitPollInterval));
    }
}

void SpoolerPrinter::close() {
    // After endJob() there is nothing left to drop, so closing then adds no line.
    if (collecting_) {
        drop("a report whose printing failed was not printed");
    }
}

void SpoolerPrinter::drop(const std::string& why) {
    problems_.push_back(why);
    text_.discard();
    collecting_ = false;
    signals_.setCrashNotice(nullptr);
}

std::vector<std::string> SpoolerPrinter::finish(bool unfinished) {
    if (collecting_ && unfinished) {
        drop(unfinishedText);
    } else if (collecting_) {
        // A report complete at the end of the program: no screen is left to
        // show a failure on, so its reason is said with the others.
        collecting_ = false;
        signals_.setCrashNotice(nullptr);
        try {
            // The grace for ending lp is taken out of the quit wait beforehand, while the user is
            // told the full figure. The returned kind can be ignored because each failure has
            // already left its line in problems_.
            handOver(text_.finish(), waits_.quit - waits_.endGrace, waits_.quit,
                     loop_.endingWait());
        } catch (const ProgramExit&) {
            // Said by the hand-over; the program is ending anyway.
        }
    }
    std::vector<std::string> problems = std::move(problems_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that a second call
    // does not repeat these lines.
    problems_.clear();
    return problems;
}

}  // namespace varno
