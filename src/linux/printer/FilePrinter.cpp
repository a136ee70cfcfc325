/*
 * Passes each report to a FileStore and words its failures as printer problems that name the path.
 * Every deliver() needs a prepare() of its own before it.
 */
#include "linux/printer/FilePrinter.h"

#include <utility>

namespace varno {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)), store_(path_) {}

PrinterOutcome FilePrinter::prepare(PrintingNotes&) {
    if (std::optional<std::string> why = store_.prepare()) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + path_ + ": " + *why};
    }
    return std::nullopt;
}

PrinterOutcome FilePrinter::deliver(const WholeReport& whole, PrintingNotes&) {
    if (!store_.prepared()) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no report under way"};
    }
    const std::optional<std::string> why = store_.store(whole.text, stored_);
    store_.drop();
    if (why) {
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write to " + path_ + ": " + *why};
    }
    // Set only after a success, so when the session's first report fails, the next one still
    // replaces the file instead of being appended.
    stored_ = true;
    return std::nullopt;
}

}  // namespace varno
