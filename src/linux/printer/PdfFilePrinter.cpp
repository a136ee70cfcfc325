#include "linux/printer/PdfFilePrinter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace varno {

namespace {

constexpr std::size_t extensionLength = 4;  // ".pdf"
constexpr const char* author = "VARNO " VARNO_VERSION;
// Read and write for all, less the user's umask, as the shell's > makes it.
constexpr mode_t newFileMode = 0666;

}  // namespace

std::string pdfDocumentName(const std::string& path, int number) {
    if (number <= 1) {
        return path;
    }
    const std::size_t stem = path.size() - extensionLength;
    return path.substr(0, stem) + "-" + std::to_string(number) + path.substr(stem);
}

PdfFilePrinter::~PdfFilePrinter() {
    dropTemporary();
    if (fontsLoaded_) {
        std::string ignored;
        if (const PdfWriterEntries* writer = loadPdfWriter(writer_, ignored)) {
            writer->releaseFontCaches();
        }
    }
}

PrinterOutcome PdfFilePrinter::prepare(PrintingNotes&) {
    drop();
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + path_ + ": " + std::strerror(errno)};
    }
    // The document gets the mode a new file gets, not the hidden file's 0600.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, newFileMode & ~mask) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + path_ + ": " + std::strerror(error)};
    }
    ::close(fd);
    temporary_ = std::move(temporary);
    return std::nullopt;
}

PrinterOutcome PdfFilePrinter::deliver(const WholeReport& whole, PrintingNotes&) {
    if (temporary_.empty()) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no report under way"};
    }
    const std::string_view report = whole.text;
    const std::string title(whole.title);
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    if (writer == nullptr) {
        drop();
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write " + document + ": " + why};
    }
    const auto created = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    fontsLoaded_ = true;
    const auto keepReason = [](void* context, const char* reason) {
        *static_cast<std::string*>(context) = reason;
    };
    if (writer->writeReport(temporary_.c_str(), report.data(), report.size(), title.c_str(), author,
                            created.time_since_epoch().count(), keepReason, &why) != 0) {
        drop();
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write " + document + ": " + why};
    }
    if (::rename(temporary_.c_str(), document.c_str()) != 0) {
        const int error = errno;
        drop();
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write " + document + ": " + std::strerror(error)};
    }
    temporary_.clear();
    ++written_;
    return std::nullopt;
}

void PdfFilePrinter::drop() {
    dropTemporary();
}

void PdfFilePrinter::dropTemporary() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace varno
