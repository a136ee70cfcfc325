#include "linux/printer/CupsSpooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Failures.h"

namespace varno {

namespace {

using Clock = std::chrono::steady_clock;

// What one write to the scheduler takes at most: small enough for the
// socket to take at once, so that the clock is looked at between pieces.
constexpr std::size_t pieceSize = 16 * 1024;
// After the whole report was sent, how long a break or a signal still lets
// the scheduler answer, so that the user is told what became of the report.
constexpr std::chrono::milliseconds answerGrace{300};

// Said by the crash handler once the whole report has gone to the scheduler.
constexpr const char* sentAtCrash =
    "varno: the report was sent to the print spooler whole; lpstat -o shows whether it is queued\n";

std::string secondsText(std::chrono::milliseconds wait) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(wait.count()) / 1000.0);
    return text;
}

// The destination the user named for lp, if any: LPDEST, else PRINTER
// (but not PRINTER=lp, which some systems set for the line printer).
std::string namedDestination() {
    if (const char* name = std::getenv("LPDEST"); name != nullptr && *name != '\0') {
        return name;
    }
    if (const char* name = std::getenv("PRINTER");
        name != nullptr && *name != '\0' && std::strcmp(name, "lp") != 0) {
        return name;
    }
    return {};
}

// One connection to the scheduler, its calls bounded by a deadline and cut
// short by what the interrupts find: the library's waits call back every
// slice, and the callback tells it to give up.
class SchedulerCall {
  public:
    SchedulerCall(const PrinterInterrupts& interrupts, std::chrono::milliseconds wait,
                  std::chrono::milliseconds slice)
        : interrupts_(interrupts), deadline_(Clock::now() + wait), slice_(slice) {}
    ~SchedulerCall() {
        if (http_ != nullptr) {
            httpClose(http_);
        }
    }
    SchedulerCall(const SchedulerCall&) = delete;
    SchedulerCall& operator=(const SchedulerCall&) = delete;

    // Connects to the scheduler; false with the reason when it cannot.
    bool connect(std::string& why) {
        const int left = static_cast<int>(std::max<long long>(millisecondsLeft().count(), 1));
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             left, nullptr);
        if (http_ == nullptr) {
            why = std::string("no print scheduler answers at ") + cupsServer() + ": " +
                  std::strerror(errno != 0 ? errno : ECONNREFUSED);
            return false;
        }
        httpSetTimeout(http_, static_cast<double>(slice_.count()) / 1000.0, keepWaiting, this);
        return true;
    }

    http_t* http() const { return http_; }
    // Whether the deadline passed or a cut came during a call.
    bool timedOut() const { return timedOut_; }
    WaitCut cut() const { return cut_; }
    // Looks between calls: a cut or the deadline stops the next one.
    bool stopped() {
        if (cut_ == WaitCut::None) {
            cut_ = interrupts_.pending();
        }
        if (Clock::now() >= deadline_) {
            timedOut_ = true;
        }
        return cut_ != WaitCut::None || timedOut_;
    }
    // A short last wait for the scheduler's answer, whatever cut the call.
    void allowGrace(std::chrono::milliseconds grace) {
        deadline_ = std::min(deadline_, Clock::now() + grace);
        graceOnly_ = true;
        timedOut_ = false;
    }

  private:
    std::chrono::milliseconds millisecondsLeft() const {
        return std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    }

    // 1 to go on waiting, 0 to give up.
    static int keepWaiting(http_t*, void* data) {
        auto* call = static_cast<SchedulerCall*>(data);
        if (call->graceOnly_) {
            call->timedOut_ = Clock::now() >= call->deadline_;
            return call->timedOut_ ? 0 : 1;
        }
        return call->stopped() ? 0 : 1;
    }

    const PrinterInterrupts& interrupts_;
    Clock::time_point deadline_;
    std::chrono::milliseconds slice_;
    http_t* http_ = nullptr;
    bool timedOut_ = false;
    bool graceOnly_ = false;
    WaitCut cut_ = WaitCut::None;
};

struct Destination {
    cups_dest_t* dest = nullptr;
    ~Destination() {
        if (dest != nullptr) {
            cupsFreeDests(1, dest);
        }
    }
    const char* option(const char* name) const {
        return cupsGetOption(name, dest->num_options, dest->options);
    }
};

}  // namespace

PrinterOutcome CupsSpooler::prepare(PrintingNotes& notes) {
    SchedulerCall call(interrupts_, ending_ ? waits_.quit : waits_.check, waits_.slice);
    std::string why;
    if (!call.connect(why)) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and " + why +
                                  "; install and start cups, or print to a file with --print-to "
                                  "FILE"};
    }
    const std::string named = namedDestination();
    Destination found;
    // With no name the library looks where lp looks: LPDEST, PRINTER,
    // lpoptions' default, then the scheduler's.
    found.dest = cupsGetNamedDest(call.http(), named.empty() ? nullptr : named.c_str(), nullptr);
    if (call.cut() != WaitCut::None) {
        interrupts_.raise(call.cut());
    }
    if (call.timedOut()) {
        return PrinterProblem{PrinterFailureKind::DeviceTimeout,
                              "the print scheduler at " + std::string(cupsServer()) +
                                  " did not answer within " + secondsText(waits_.check)};
    }
    if (found.dest == nullptr) {
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                                  std::string("the print scheduler could not find a destination: ") +
                                      cupsLastErrorString()};
        }
        if (named.empty()) {
            return PrinterProblem{
                PrinterFailureKind::DeviceUnavailable,
                "the print spooler has no default destination: choose one with lpoptions -d "
                "QUEUE or name it in LPDEST, or print to a file with --print-to FILE"};
        }
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "the print spooler has no destination " + named};
    }
    destination_ = found.dest->name;
    if (const char* accepting = found.option("printer-is-accepting-jobs");
        accepting != nullptr && (std::strcmp(accepting, "false") == 0 ||
                                 std::strcmp(accepting, "0") == 0)) {
        std::string reason = "the print queue " + destination_ + " does not accept jobs";
        if (const char* message = found.option("printer-state-message");
            message != nullptr && *message != '\0') {
            reason += std::string(" (") + message + ")";
        }
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, reason};
    }
    if (const char* state = found.option("printer-state");
        state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) {
        notes.push_back("the print queue " + destination_ +
                        " is stopped: the report waits in it until the queue is started again "
                        "(cupsenable " +
                        destination_ + ")");
    }
    return std::nullopt;
}

PrinterOutcome CupsSpooler::deliver(const WholeReport& report, PrintingNotes& notes) {
    const std::chrono::milliseconds wait = ending_ ? waits_.quit : waits_.handOver;
    SchedulerCall call(interrupts_, wait, waits_.slice);
    const std::string notPrinted = "; the report was not printed";
    std::string why;
    if (!call.connect(why)) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, why + notPrinted};
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", destination_.c_str());
    const std::string resource = "/printers/" + destination_;
    const std::string title(report.title);

    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_AUTO);
    http_status_t status =
        cupsSendRequest(call.http(), request, resource.c_str(), CUPS_LENGTH_VARIABLE);
    ippDelete(request);

    // The report in pieces; the clock and the interrupts are looked at between them.
    std::string_view left = report.text;
    while (status == HTTP_STATUS_CONTINUE && !left.empty() && !call.stopped()) {
        const std::size_t piece = std::min(left.size(), pieceSize);
        status = cupsWriteRequestData(call.http(), left.data(), piece);
        left.remove_prefix(piece);
    }
    const bool sentWhole = status == HTTP_STATUS_CONTINUE && left.empty() && !call.stopped();
    if (!sentWhole) {
        // The connection closes with the request unfinished: the scheduler
        // makes no job of it.
        if (call.cut() != WaitCut::None) {
            notes.push_back(std::string("the ") +
                            (call.cut() == WaitCut::Break ? "break (Ctrl+C)" : "signal") +
                            " cut off the hand-over to the print queue " + destination_ +
                            notPrinted);
            interrupts_.raise(call.cut());
        }
        if (call.timedOut()) {
            return PrinterProblem{PrinterFailureKind::DeviceTimeout,
                                  "the print scheduler did not take the report within " +
                                      secondsText(wait) + notPrinted};
        }
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              std::string("the print scheduler did not take the report: ") +
                                  cupsLastErrorString() + notPrinted};
    }
    if (notice_) {
        notice_(sentAtCrash);
    }
    ipp_t* response = cupsGetResponse(call.http(), resource.c_str());
    const WaitCut cut = call.cut();
    if (response == nullptr && (cut != WaitCut::None || call.timedOut())) {
        // The scheduler has the whole report; a last moment for its answer.
        call.allowGrace(answerGrace);
        response = cupsGetResponse(call.http(), resource.c_str());
    }
    const ipp_status_t answer = response != nullptr ? ippGetStatusCode(response) : cupsLastError();
    int job = 0;
    if (response != nullptr) {
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
            job = ippGetInteger(id, 0);
        }
        ippDelete(response);
    }
    if (notice_) {
        notice_(nullptr);
    }
    const std::string queued = "job " + std::to_string(job) + " of the print queue " + destination_;
    if (response != nullptr && answer <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (cut != WaitCut::None) {
            notes.push_back("the report was handed over whole before the program ended: " + queued);
            interrupts_.raise(cut);
        }
        return std::nullopt;
    }
    if (response == nullptr) {
        const std::string unknown =
            "the print scheduler got the whole report but gave no answer (" +
            std::string(call.timedOut() ? "none within " + secondsText(wait)
                                        : cupsLastErrorString()) +
            "); it may be queued in " + destination_ + " (lpstat -o " + destination_ +
            " shows it)";
        if (cut != WaitCut::None) {
            notes.push_back(unknown);
            interrupts_.raise(cut);
        }
        return PrinterProblem{PrinterFailureKind::DeviceTimeout, unknown};
    }
    return PrinterProblem{PrinterFailureKind::DeviceIoError,
                          "the print queue " + destination_ + " refused the report: " +
                              cupsLastErrorString() + notPrinted};
}

}  // namespace varno
