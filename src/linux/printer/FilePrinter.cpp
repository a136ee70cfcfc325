#include "linux/printer/FilePrinter.h"

#include <utility>

#include "linux/system/ProgramSignals.h"

namespace varno {

FilePrinter::FilePrinter(std::string path)
    : path_(std::move(path)),
      store_(path_),
      crashNotice_("varno: the unfinished report was not printed into " + path_ + "\n") {}

std::optional<PrinterFailureKind> FilePrinter::open(std::string_view) {
    close();
    if (std::optional<std::string> why = store_.prepare()) {
        problems_.push_back("cannot print to " + path_ + ": " + *why);
        return PrinterFailureKind::DeviceUnavailable;
    }
    jobOpen_ = true;
    ProgramSignals::setCrashNotice(crashNotice_.c_str());
    return std::nullopt;
}

std::optional<PrinterFailureKind> FilePrinter::send(std::uint8_t byte) {
    if (!jobOpen_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    text_.add(byte);
    return std::nullopt;
}

std::optional<PrinterFailureKind> FilePrinter::endJob() {
    if (!jobOpen_) {
        return std::nullopt;
    }
    const std::string report = text_.finish();
    const std::optional<std::string> why = store_.store(report, stored_);
    close();
    if (why) {
        problems_.push_back("cannot write to " + path_ + ": " + *why);
        return PrinterFailureKind::DeviceIoError;
    }
    stored_ = true;
    return std::nullopt;
}

void FilePrinter::close() {
    if (jobOpen_) {
        ProgramSignals::setCrashNotice(nullptr);
    }
    jobOpen_ = false;
    text_.discard();
    store_.drop();
}

std::vector<std::string> FilePrinter::finish(bool unfinished) {
    if (jobOpen_ && unfinished) {
        problems_.push_back("the unfinished report was not printed into " + path_);
        close();
    } else {
        endJob();
    }
    store_.release();
    return std::exchange(problems_, {});
}

}  // namespace varno
