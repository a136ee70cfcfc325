/*
 * Routes each report to one receiver, chosen in open and reached through active_ until close or
 * finish: a line printer device that takes bytes as they are sent, or whole_, which hands the
 * complete report to the file or spooler behind destination_. open first closes whatever was under
 * way, so at most one report is active. finish comes last and works on whole_ directly, whatever
 * active_ points to.
 */
#include "linux/printer/LinePrinter.h"

#include <algorithm>

#include "platform/Failures.h"

namespace varno {

namespace {

std::unique_ptr<ReportDestination> destinationFor(const PrinterSettings& settings,
                                                  PrinterInterrupts& interrupts,
                                                  const ProgramSignals& signals,
                                                  CupsSpooler*& spooler) {
    if (settings.printTo) {
        return reportFileFor(*settings.printTo);
    }
    auto made = std::make_unique<CupsSpooler>(
        interrupts, settings.spoolerModule, settings.spoolerWaits,
        [&signals](const char* line) { signals.setCrashNotice(line); });
    // Filled in only on this path, so with a file named the caller's pointer stays null and finish
    // has no spooler to tell; ownership goes out with the return value.
    spooler = made.get();
    return made;
}

}  // namespace

PrinterSettings systemPrinterSettings(std::optional<std::string> printTo) {
    PrinterSettings settings;
    settings.printTo = std::move(printTo);
    return settings;
}

LinePrinter::LinePrinter(PrinterSettings settings, EventLoop& loop, Clock& clock)
    : settings_(std::move(settings)),
      loop_(loop),
      interrupts_(loop),
      destination_(destinationFor(settings_, interrupts_, loop.signals(), spooler_)),
      whole_(*destination_, clock,
             [&signals = loop.signals()](const char* line) { signals.setCrashNotice(line); }) {}

PrinterOutcome LinePrinter::open(std::string_view jobName) {
    close();
    if (!settings_.printTo) {
        for (const std::string& path : settings_.devices) {
            auto device = std::make_unique<DevicePrinter>(path, loop_, settings_.writeWait);
            PrinterOutcome problem = device->open(jobName);
            // Only an unavailable device passes the search on. If /dev/lp0 gives this kind of
            // problem and /dev/usb/lp0 another, the second problem is returned and the spooler is
            // not tried.
            if (problem && problem->kind == PrinterFailureKind::DeviceUnavailable) {
                continue;
            }
            if (problem) {
                // The printer is there but not ready.
                return problem;
            }
            device_ = std::move(device);
            active_ = device_.get();
            return std::nullopt;
        }
    }
    if (PrinterOutcome problem = whole_.open(jobName)) {
        return problem;
    }
    active_ = &whole_;
    return std::nullopt;
}

PrinterOutcome LinePrinter::send(std::uint8_t byte) {
    if (active_ == nullptr) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no report under way"};
    }
    return active_->send(byte);
}

PrinterOutcome LinePrinter::endJob() {
    if (active_ == nullptr) {
        return std::nullopt;
    }
    // A device stays open: its characters went out as they were printed.
    return active_->endJob();
}

void LinePrinter::close() {
    if (active_ != nullptr) {
        // active_ may point at the object device_ owns, so it is closed and cleared before that
        // object is destroyed.
        active_->close();
        active_ = nullptr;
    }
    device_.reset();
}

std::vector<std::string> LinePrinter::finish(bool unfinished) {
    // The program is ending: only a signal that comes from now on cuts the
    // last hand-over short, and the spooler gets the quit wait.
    interrupts_.fromNow();
    if (spooler_ != nullptr) {
        spooler_->programEnds();
    }
    std::vector<std::string> notes;
    try {
        notes = whole_.finish(unfinished);
    } catch (const ProgramExit&) {
        // What became of the report is among the notes; the program ends anyway.
        notes = whole_.finish(true);
    }
    active_ = nullptr;
    device_.reset();
    std::vector<std::string> once;
    for (std::string& note : notes) {
        // Keeps the first of equal notes, in order: A, B, A comes out as A, B.
        if (std::find(once.begin(), once.end(), note) == once.end()) {
            once.push_back(std::move(note));
        }
    }
    return once;
}

}  // namespace varno
