// The spooler module's entry points (printing/SpoolerEntry.h): a report's
// destination checked at its start, and the whole report handed to it at
// its end as one Print-Job request sent in pieces. The scheduler makes the
// job only once the whole request has come, so a report cut off in any way
// (a crash or SIGKILL included) leaves no job, empty or partial, in the
// queue. Every call is bounded, and what the program's `pending` reports
// cuts it short.
#include <cups/cups.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/PrinterPort.h"
#include "printing/SpoolerEntry.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What one write to the scheduler takes at most: small enough for the
// socket to take at once, so that the clock is looked at between pieces.
constexpr std::size_t pieceSize = 16 * 1024;
// After the whole report was sent, how long a break or the time running out
// still lets the scheduler answer, so that the user is told what became of it.
constexpr milliseconds answerGrace{200};

// Said by the crash handler once the whole report has gone to the scheduler.
constexpr const char* sentAtCrash =
    "varno: the report was sent to the print spooler whole; lpstat -o shows whether it is queued\n";
constexpr const char* notPrinted = "; the report was not printed";

std::string secondsText(milliseconds wait) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(wait.count()) / 1000.0);
    return text;
}

// Why the scheduler at `server` cannot be reached: a local socket that is
// not there, or one where nobody listens; a host that does not answer.
std::string unreachable(const char* server) {
    struct stat status {};
    if (server[0] == '/' && ::stat(server, &status) != 0) {
        return std::strerror(errno);
    }
    return std::strerror(ECONNREFUSED);
}

void fail(VarnoSpoolerOutcome* outcome, varno::PrinterFailureKind kind, const std::string& why) {
    outcome->failed = 1;
    outcome->kind = static_cast<int>(kind);
    std::snprintf(outcome->reason, sizeof outcome->reason, "%s", why.c_str());
}

// One connection to the scheduler, its calls bounded by a deadline and cut
// short by what the program's `pending` finds: the library's waits call
// back every slice, and the callback tells it to give up.
class SchedulerCall {
  public:
    explicit SchedulerCall(const VarnoSpoolerCalls& calls)
        : calls_(calls),
          wait_(calls.waitMilliseconds),
          deadline_(Clock::now() + wait_),
          slice_(calls.sliceMilliseconds) {}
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
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, left,
                             nullptr);
        if (http_ == nullptr) {
            why = std::string("no print scheduler answers at ") + cupsServer() + ": " +
                  unreachable(cupsServer());
            return false;
        }
        httpSetTimeout(http_, static_cast<double>(slice_.count()) / 1000.0, keepWaiting, this);
        return true;
    }

    http_t* http() const { return http_; }
    milliseconds wait() const { return wait_; }
    bool timedOut() const { return timedOut_; }
    int cut() const { return cut_; }
    // Looks between calls: a cut or the deadline stops the next one.
    bool stopped() {
        if (cut_ == varno::spoolerNothingPending) {
            cut_ = calls_.pending(calls_.context);
        }
        if (Clock::now() >= deadline_) {
            timedOut_ = true;
        }
        return cut_ != varno::spoolerNothingPending || timedOut_;
    }
    // The whole report is sent: the scheduler's answer gets a wait of its
    // own, as long as the hand-over's, still cut short by a break or a signal.
    void awaitAnswer() {
        deadline_ = Clock::now() + wait_;
        timedOut_ = false;
    }
    // A short last wait for the scheduler's answer, whatever cut the call.
    void allowGrace(milliseconds grace) {
        deadline_ = std::min(deadline_, Clock::now() + grace);
        graceOnly_ = true;
        timedOut_ = false;
    }
    void note(const std::string& line) const { calls_.note(calls_.context, line.c_str()); }
    void crashNotice(const char* line) const { calls_.crashNotice(calls_.context, line); }

  private:
    milliseconds millisecondsLeft() const {
        return std::chrono::ceil<milliseconds>(deadline_ - Clock::now());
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

    const VarnoSpoolerCalls& calls_;
    milliseconds wait_;
    Clock::time_point deadline_;
    milliseconds slice_;
    http_t* http_ = nullptr;
    bool timedOut_ = false;
    bool graceOnly_ = false;
    int cut_ = varno::spoolerNothingPending;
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

// Starts the request as one POST whose body (the IPP request, then the
// report) goes on in chunks. The library's own start of a request waits a
// second for a "100 Continue" first, a wait that nothing can cut short;
// the scheduler needs none.
bool postRequest(http_t* http, ipp_t* request, const std::string& resource) {
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, 0);
    if (httpPost(http, resource.c_str()) != 0) {
        return false;
    }
    ippSetState(request, IPP_STATE_IDLE);
    for (;;) {
        const ipp_state_t state = ippWrite(http, request);
        if (state == IPP_STATE_DATA) {
            return true;
        }
        if (state == IPP_STATE_ERROR) {
            return false;
        }
    }
}

void prepare(const VarnoSpoolerCalls& calls, const char* named, std::string& destination,
             VarnoSpoolerOutcome* outcome) {
    using varno::PrinterFailureKind;
    SchedulerCall call(calls);
    std::string why;
    if (!call.connect(why)) {
        fail(outcome, PrinterFailureKind::DeviceUnavailable,
             "no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and " + why +
                 "; install and start cups, or print to a file with --print-to FILE");
        return;
    }
    Destination found;
    // With no name the library looks where lp looks: LPDEST, PRINTER,
    // lpoptions' default, then the scheduler's.
    found.dest = cupsGetNamedDest(call.http(), named, nullptr);
    if (call.cut() != varno::spoolerNothingPending) {
        outcome->cut = call.cut();
        return;
    }
    if (call.timedOut()) {
        fail(outcome, PrinterFailureKind::DeviceTimeout,
             "the print scheduler at " + std::string(cupsServer()) + " did not answer within " +
                 secondsText(call.wait()));
        return;
    }
    if (found.dest == nullptr) {
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND &&
            cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            fail(outcome, PrinterFailureKind::DeviceUnavailable,
                 std::string("the print scheduler could not find a destination: ") +
                     cupsLastErrorString());
        } else if (named == nullptr) {
            fail(outcome, PrinterFailureKind::DeviceUnavailable,
                 "the print spooler has no default destination: choose one with lpoptions -d "
                 "QUEUE or name it in LPDEST, or print to a file with --print-to FILE");
        } else {
            fail(outcome, PrinterFailureKind::DeviceUnavailable,
                 std::string("the print spooler has no destination ") + named);
        }
        return;
    }
    destination = found.dest->name;
    if (const char* accepting = found.option("printer-is-accepting-jobs");
        accepting != nullptr &&
        (std::strcmp(accepting, "false") == 0 || std::strcmp(accepting, "0") == 0)) {
        std::string reason = "the print queue " + destination + " does not accept jobs";
        if (const char* message = found.option("printer-state-message");
            message != nullptr && *message != '\0') {
            reason += std::string(" (") + message + ")";
        }
        fail(outcome, PrinterFailureKind::DeviceUnavailable, reason);
        return;
    }
    if (const char* state = found.option("printer-state");
        state != nullptr && std::atoi(state) == IPP_PSTATE_STOPPED) {
        call.note("the print queue " + destination +
                  " is stopped: the report waits in it until the queue is started again "
                  "(cupsenable " +
                  destination + ")");
    }
}

void deliver(const VarnoSpoolerCalls& calls, const std::string& destination,
             const std::string& title, std::string_view text, VarnoSpoolerOutcome* outcome) {
    using varno::PrinterFailureKind;
    SchedulerCall call(calls);
    std::string why;
    if (!call.connect(why)) {
        fail(outcome, PrinterFailureKind::DeviceUnavailable, why + notPrinted);
        return;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", destination.c_str());
    const std::string resource = "/printers/" + destination;

    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_AUTO);
    http_status_t status =
        postRequest(call.http(), request, resource) ? HTTP_STATUS_CONTINUE : HTTP_STATUS_ERROR;
    ippDelete(request);

    // The report in pieces; the clock and the program are looked at between them.
    std::string_view left = text;
    while (status == HTTP_STATUS_CONTINUE && !left.empty() && !call.stopped()) {
        const std::size_t piece = std::min(left.size(), pieceSize);
        status = cupsWriteRequestData(call.http(), left.data(), piece);
        left.remove_prefix(piece);
    }
    const bool sentWhole = status == HTTP_STATUS_CONTINUE && left.empty() && !call.stopped();
    if (!sentWhole) {
        // The connection closes with the request unfinished: the scheduler
        // makes no job of it.
        if (call.cut() != varno::spoolerNothingPending) {
            call.note(std::string("the ") +
                      (call.cut() == varno::spoolerBreakPending ? "break (Ctrl+C)" : "signal") +
                      " cut off the hand-over to the print queue " + destination + notPrinted);
            outcome->cut = call.cut();
        } else if (call.timedOut()) {
            fail(outcome, PrinterFailureKind::DeviceTimeout,
                 "the print scheduler did not take the report within " + secondsText(call.wait()) +
                     notPrinted);
        } else {
            fail(outcome, PrinterFailureKind::DeviceIoError,
                 std::string("the print scheduler did not take the report: ") +
                     cupsLastErrorString() + notPrinted);
        }
        return;
    }
    call.crashNotice(sentAtCrash);
    // A busy scheduler can take seconds to answer a whole request; a report
    // reported lost that was queued would be printed twice.
    call.awaitAnswer();
    ipp_t* response = cupsGetResponse(call.http(), resource.c_str());
    const int cut = call.cut();
    const bool unanswered = call.timedOut();
    if (response == nullptr && cut != varno::spoolerEndingPending) {
        // The scheduler has the whole report: a last moment for its answer,
        // so that the user is told what became of it. A signal that asks the
        // program to end gets none: the program ends at once.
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
    call.crashNotice(nullptr);
    outcome->cut = cut;
    if (response != nullptr && answer <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (cut != varno::spoolerNothingPending) {
            call.note("the report was handed over whole before the program ended: job " +
                      std::to_string(job) + " of the print queue " + destination);
        }
        return;
    }
    if (response == nullptr) {
        const std::string unknown =
            "the print scheduler got the whole report but gave no answer (" +
            std::string(unanswered ? "none within " + secondsText(call.wait())
                                   : cupsLastErrorString()) +
            "); it may be queued in " + destination + " (lpstat -o " + destination + " shows it)";
        if (cut != varno::spoolerNothingPending) {
            call.note(unknown);
        } else {
            fail(outcome, PrinterFailureKind::DeviceTimeout, unknown);
        }
        return;
    }
    fail(outcome, PrinterFailureKind::DeviceIoError,
         "the print queue " + destination + " refused the report: " + cupsLastErrorString() +
             notPrinted);
}

void reset(VarnoSpoolerOutcome* outcome) {
    outcome->failed = 0;
    outcome->kind = 0;
    outcome->cut = 0;
    outcome->reason[0] = '\0';
}

}  // namespace

extern "C" {

void varno_spooler_prepare(const VarnoSpoolerCalls* calls, const char* named, char* destination,
                           std::size_t destinationSize, VarnoSpoolerOutcome* outcome) {
    reset(outcome);
    try {
        std::string found;
        prepare(*calls, named, found, outcome);
        std::snprintf(destination, destinationSize, "%s", found.c_str());
    } catch (const std::exception& error) {
        // Nothing may unwind into the program, which knows none of the module's types.
        fail(outcome, varno::PrinterFailureKind::DeviceIoError, error.what());
    }
}

void varno_spooler_deliver(const VarnoSpoolerCalls* calls, const char* destination,
                           const char* title, const char* text, std::size_t textSize,
                           VarnoSpoolerOutcome* outcome) {
    reset(outcome);
    try {
        deliver(*calls, destination, title, std::string_view(text, textSize), outcome);
    } catch (const std::exception& error) {
        fail(outcome, varno::PrinterFailureKind::DeviceIoError, error.what());
    }
}
}

static_assert(std::is_same_v<decltype(varno_spooler_prepare), VarnoSpoolerPrepare>);
static_assert(std::is_same_v<decltype(varno_spooler_deliver), VarnoSpoolerDeliver>);
