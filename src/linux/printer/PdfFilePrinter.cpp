/*
 * Collects a report's bytes in memory between open and endJob, then has the PDF writer module turn
 * them into a document. open creates the hidden file first, so an unwritable folder is noticed
 * before anything is collected; endJob fills that file and renames it. A non-empty temporary_ is
 * what marks a job as open, and send and endJob test it. Failures are returned as a kind and also
 * kept as text in problems_ until finish hands them over.
 */
#include "linux/printer/PdfFilePrinter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "printing/JobTitle.h"

namespace varno {

namespace {

constexpr std::size_t extensionLength = 4;  // ".pdf"
constexpr const char* author = "VARNO " VARNO_VERSION;
// Read and write for all, less the user's umask, as the shell's > makes it.
constexpr mode_t newFileMode = 0666;

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// The path must have at least four characters, or the subtraction wraps round; reportFileFor
// passes on names ending in ".pdf" only. "out/Report.PDF" with number 2 gives "out/Report-2.PDF".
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

std::optional<PrinterFailureKind> PdfFilePrinter::open(std::string_view jobName) {
    close();
    // The hidden file goes into the document's own folder because rename cannot cross file
    // systems: "out/r.pdf" gives "out/.r.pdf.XXXXXX". Without a slash both lie in the current
    // folder.
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        problems_.push_back("cannot print to " + path_ + ": " + std::strerror(errno));
        return PrinterFailureKind::DeviceUnavailable;
    }
    // The document gets the mode a new file gets, not the hidden file's 0600.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old one is put back at once.
    umask(mask);
    if (fchmod(fd, newFileMode & ~mask) != 0) {
        problems_.push_back("cannot print to " + path_ + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return PrinterFailureKind::DeviceUnavailable;
    }
    ::close(fd);
    temporary_ = std::move(temporary);
    title_ = printJobTitle(jobName, localTimeNow());
    return std::nullopt;
}

std::optional<PrinterFailureKind> PdfFilePrinter::send(std::uint8_t byte) {
    if (temporary_.empty()) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    text_.add(byte);
    return std::nullopt;
}

std::optional<PrinterFailureKind> PdfFilePrinter::endJob() {
    if (temporary_.empty()) {
        return std::nullopt;
    }
    const std::string report = text_.finish();
    // written_ grows only after a successful rename, so a report that fails leaves its number to
    // the next one.
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    if (writer == nullptr) {
        problems_.push_back("cannot write " + document + ": " + why);
        close();
        return PrinterFailureKind::DeviceIoError;
    }
    const auto created = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Set before the call, so that the destructor releases the caches even when writing fails
    // partway.
    fontsLoaded_ = true;
    const auto keepReason = [](void* context, const char* reason) {
        *static_cast<std::string*>(context) = reason;
    };
    if (writer->writeReport(temporary_.c_str(), report.data(), report.size(), title_.c_str(),
                            author, created.time_since_epoch().count(), keepReason, &why) != 0) {
        problems_.push_back("cannot write " + document + ": " + why);
        close();
        return PrinterFailureKind::DeviceIoError;
    }
    if (::rename(temporary_.c_str(), document.c_str()) != 0) {
        problems_.push_back("cannot write " + document + ": " + std::strerror(errno));
        close();
        return PrinterFailureKind::DeviceIoError;
    }
    // The hidden name no longer exists after the rename; with it forgotten, close() has only the
    // text to discard.
    temporary_.clear();
    close();
    ++written_;
    return std::nullopt;
}

void PdfFilePrinter::close() {
    dropTemporary();
    text_.discard();
}

void PdfFilePrinter::dropTemporary() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

std::vector<std::string> PdfFilePrinter::finish(bool unfinished) {
    if (!temporary_.empty() && unfinished) {
        problems_.push_back("the unfinished report was not printed: no " +
                            pdfDocumentName(path_, written_ + 1) + " was written");
        close();
    } else {
        // The returned kind can be ignored: the reason is already in problems_, and with no job
        // open the call does nothing.
        endJob();
    }
    return std::exchange(problems_, {});
}

}  // namespace varno
