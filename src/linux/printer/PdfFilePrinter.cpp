#include "linux/printer/PdfFilePrinter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "linux/system/ProgramSignals.h"
#include "printing/JobTitle.h"

namespace varno {

namespace {

constexpr std::size_t extensionLength = 4;  // ".pdf"
constexpr const char* author = "VARNO " VARNO_VERSION;

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string pdfDocumentName(const std::string& path, int number) {
    if (number <= 1) {
        return path;
    }
    const std::size_t stem = path.size() - extensionLength;
    return path.substr(0, stem) + "-" + std::to_string(number) + path.substr(stem);
}

PdfFilePrinter::~PdfFilePrinter() {
    dropDocument();
    if (fontsLoaded_) {
        std::string ignored;
        if (const PdfWriterEntries* writer = loadPdfWriter(writer_, ignored)) {
            writer->releaseFontCaches();
        }
    }
}

std::optional<PrinterFailureKind> PdfFilePrinter::open(std::string_view jobName) {
    close();
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    if (writer == nullptr) {
        problems_.push_back("cannot print to " + document + ": " + why);
        return PrinterFailureKind::DeviceUnavailable;
    }
    auto store = std::make_unique<FileStore>(document);
    if (std::optional<std::string> failed = store->prepare()) {
        problems_.push_back("cannot print to " + document + ": " + *failed);
        return PrinterFailureKind::DeviceUnavailable;
    }
    // An empty document written now into the file the report's goes to:
    // the font, fontconfig's files and the file itself are found at the
    // report's start, with the descriptors the end will have.
    std::vector<std::string> ignored;
    if (std::optional<std::string> failed = writeDocument(*writer, *store, "", ignored)) {
        problems_.push_back("cannot print to " + document + ": " + *failed);
        return PrinterFailureKind::DeviceUnavailable;
    }
    document_ = std::move(store);
    title_ = printJobTitle(jobName, localTimeNow());
    crashNotice_ =
        "varno: the unfinished report was not printed: no " + document + " was written\n";
    ProgramSignals::setCrashNotice(crashNotice_.c_str());
    return std::nullopt;
}

std::optional<std::string> PdfFilePrinter::writeDocument(const PdfWriterEntries& writer,
                                                         const FileStore& store,
                                                         const std::string& report,
                                                         std::vector<std::string>& said) {
    const auto created = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    fontsLoaded_ = true;
    const auto keep = [](void* context, const char* line) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
    };
    const std::string into = store.contentPath();
    if (writer.writeReport(into.c_str(), report.data(), report.size(), title_.c_str(), author,
                           created.time_since_epoch().count(), keep, &said) == 0) {
        return std::nullopt;
    }
    std::string why = said.empty() ? std::string("the PDF writer failed") : said.back();
    // The writer names the file it wrote into, which only this program knows.
    for (const char* verb : {"cannot write ", "cannot create "}) {
        const std::string prefix = verb + into + ": ";
        if (why.starts_with(prefix)) {
            why.erase(0, prefix.size());
        }
    }
    return why;
}

std::optional<PrinterFailureKind> PdfFilePrinter::send(std::uint8_t byte) {
    if (!document_) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    text_.add(byte);
    return std::nullopt;
}

std::optional<PrinterFailureKind> PdfFilePrinter::endJob() {
    if (!document_) {
        return std::nullopt;
    }
    const std::string report = text_.finish();
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    // The writer says why it failed, and, when it wrote the document, what
    // it took instead of what the system asked for (a paper, a font).
    std::vector<std::string> said;
    std::optional<std::string> failed =
        writer == nullptr ? std::optional(why) : writeDocument(*writer, *document_, report, said);
    if (!failed) {
        for (const std::string& line : said) {
            problems_.push_back(document + ": " + line);
        }
        failed = document_->commit();
    }
    if (failed) {
        problems_.push_back("cannot write " + document + ": " + *failed);
        close();
        return PrinterFailureKind::DeviceIoError;
    }
    ProgramSignals::setCrashNotice(nullptr);
    if (written_ == 0) {
        first_ = std::move(document_);
    }
    close();
    ++written_;
    return std::nullopt;
}

void PdfFilePrinter::close() {
    dropDocument();
    text_.discard();
}

void PdfFilePrinter::dropDocument() {
    if (document_) {
        ProgramSignals::setCrashNotice(nullptr);
        document_.reset();
    }
}

std::vector<std::string> PdfFilePrinter::finish(bool unfinished) {
    if (document_ && unfinished) {
        problems_.push_back("the unfinished report was not printed: no " +
                            pdfDocumentName(path_, written_ + 1) + " was written");
        close();
    } else {
        endJob();
    }
    first_.reset();
    return std::exchange(problems_, {});
}

}  // namespace varno
