#include "linux/printer/SpoolerPrinter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "linux/system/BoundedWrite.h"
#include "linux/system/SignalWait.h"
#include "platform/Failures.h"
#include "printing/JobTitle.h"

namespace varno {

namespace {

constexpr const char* spoolerName = "lp";
constexpr const char* refusedStart = "the print spooler did not accept the report: ";

// A wait as people read it: "5 s", "0.3 s".
std::string secondsText(std::chrono::milliseconds wait) {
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

}  // namespace

std::string SpoolerPrinter::findSpooler() const {
    std::size_t start = 0;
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
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::optional<PrinterFailureKind> SpoolerPrinter::open(std::string_view jobName) {
    if (job_) {
        cancel("an unfinished report was not printed");
    }
    collectEnded();
    const std::string program = findSpooler();
    missing_ = program.empty();
    if (missing_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    auto started = SpoolerProcess::start(program, printJobTitle(jobName, localTimeNow()));
    if (const int* error = std::get_if<int>(&started)) {
        problems_.push_back(std::string("the print spooler could not be started: ") +
                            std::strerror(*error));
        return PrinterFailureKind::DeviceUnavailable;
    }
    job_.emplace(std::move(std::get<SpoolerProcess>(started)));
    text_ = JobText{};
    return std::nullopt;
}

std::optional<PrinterFailureKind> SpoolerPrinter::send(std::uint8_t byte) {
    if (!job_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    if (std::optional<std::string> line = text_.add(byte)) {
        return write(*line);
    }
    return std::nullopt;
}

std::optional<PrinterFailureKind> SpoolerPrinter::write(const std::string& bytes) {
    // A report cut off by a signal stops at the end of its line; one cut off
    // by a Ctrl+C stops where lp stopped reading it, and it is the break,
    // not lp, that the program's end reports it for.
    const SignalWait signals(signals_, breakCheck_);
    signals.check();
    const int error = writeWithin(job_->input(), bytes, waits_.write, signals);
    if (error == 0) {
        return std::nullopt;
    }
    if (error == EAGAIN) {
        cancel("lp stopped reading the report for " + secondsText(waits_.write) +
               ": it was ended, and the report was not printed");
        return PrinterFailureKind::DeviceTimeout;
    }
    // lp closed its input: it is ending by itself, and its status says why.
    const auto end = std::chrono::steady_clock::now() + waits_.endGrace;
    while (!job_->ended() && std::chrono::steady_clock::now() < end) {
        signals.sleep(-1, 0, spoolerExitPollInterval);
    }
    cancel("lp stopped reading the report (" + std::string(std::strerror(error)) +
           "): the report was not printed");
    return PrinterFailureKind::DeviceIoError;
}

std::optional<PrinterFailureKind> SpoolerPrinter::endJob() {
    if (!job_) {
        return std::nullopt;
    }
    const std::string rest = text_.finish();
    if (!rest.empty()) {
        if (auto failure = write(rest)) {
            return failure;
        }
    }
    job_->closeInput();
    handedOn_.push_back(std::move(*job_));
    job_.reset();
    collectEnded();
    return std::nullopt;
}

void SpoolerPrinter::close() {
    if (job_) {
        cancel("a report whose printing failed was not printed");
    }
}

void SpoolerPrinter::cancel(const std::string& why) {
    // An lp that has ended by itself says why; one still running is ended
    // while its input is open, so that it submits nothing.
    const bool endedByItself = job_->ended();
    endSpoolers({&*job_}, waits_.endGrace);
    const std::string said = endedByItself ? job_->problem() : std::string();
    problems_.push_back(said.empty() ? why : refusedStart + said);
    job_.reset();
    text_ = JobText{};
}

void SpoolerPrinter::collectEnded() {
    for (auto it = handedOn_.begin(); it != handedOn_.end();) {
        if (!it->ended()) {
            ++it;
            continue;
        }
        if (const std::string problem = it->problem(); !problem.empty()) {
            problems_.push_back(refusedStart + problem);
        }
        it = handedOn_.erase(it);
    }
}

std::vector<std::string> SpoolerPrinter::finish(bool unfinished) {
    const SignalWait signals = SignalWait::fromNow(signals_);
    // The ending of the jobs that do not finish comes out of the same time.
    const auto deadline = std::chrono::steady_clock::now() + waits_.quit - waits_.endGrace;
    bool interrupted = false;
    try {
        if (job_ && unfinished) {
            cancel("the unfinished report was not printed");
        } else if (job_) {
            endJob();
        }
        for (collectEnded(); !handedOn_.empty(); collectEnded()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                break;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            signals.sleep(-1, 0, std::min(left, spoolerExitPollInterval));
        }
    } catch (const ProgramExit&) {
        // The program ends at once: whatever lp has not finished is ended.
        interrupted = true;
        if (job_) {
            cancel("the unfinished report was not printed");
        }
    }
    if (!handedOn_.empty()) {
        std::vector<SpoolerProcess*> left;
        for (SpoolerProcess& process : handedOn_) {
            left.push_back(&process);
        }
        endSpoolers(left, waits_.endGrace);
        const std::string why =
            interrupted
                ? "lp was ended by a signal to the program before it had handed the "
                  "report to the spooler; the report may not be printed"
                : "lp had not handed the report to the spooler after " + secondsText(waits_.quit) +
                      " and was ended; the report may not be printed";
        problems_.insert(problems_.end(), handedOn_.size(), why);
        handedOn_.clear();
    }
    std::vector<std::string> problems = std::move(problems_);
    problems_.clear();
    return problems;
}

}  // namespace varno
