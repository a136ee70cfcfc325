/*
 * Turns each whole report into one PDF document in two steps: prepare loads the writer and readies
 * a FileStore with a trial document, and deliver writes the real text into that same store and
 * commits it. written_ counts only committed documents, so both steps derive the same name from
 * written_ + 1, and a failed report leaves its name to the next one. The first store is kept in
 * first_ until release; later ones are let go as soon as they are committed.
 */
#include "linux/printer/PdfFilePrinter.h"

#include <chrono>
#include <utility>

namespace varno {

namespace {

constexpr std::size_t extensionLength = 4;  // ".pdf"
constexpr const char* author = "VARNO " VARNO_VERSION;

}  // namespace

// For numbers above 1 the path must be at least as long as the extension, since the split goes by
// length alone. With number 2, out/Log.PDF splits after 7 characters into out/Log and .PDF and
// gives out/Log-2.PDF.
std::string pdfDocumentName(const std::string& path, int number) {
    if (number <= 1) {
        return path;
    }
    const std::size_t stem = path.size() - extensionLength;
    return path.substr(0, stem) + "-" + std::to_string(number) + path.substr(stem);
}

PdfFilePrinter::~PdfFilePrinter() {
    // The stores go first, then the caches, and those only when a write was tried, so that a
    // session without one does not load the module here just to clean up.
    release();
    if (fontsLoaded_) {
        std::string ignored;
        if (const PdfWriterEntries* writer = loadPdfWriter(writer_, ignored)) {
            writer->releaseFontCaches();
        }
    }
}

PrinterOutcome PdfFilePrinter::prepare(PrintingNotes&) {
    drop();
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    if (writer == nullptr) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + document + ": " + why};
    }
    auto store = std::make_unique<FileStore>(document);
    if (std::optional<std::string> failed = store->prepare()) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + document + ": " + *failed};
    }
    // An empty document written now into the file the report's goes to:
    // the font, fontconfig's files and the file itself are found at the
    // report's start, with the descriptors the end will have.
    std::vector<std::string> ignored;
    if (std::optional<std::string> failed = writeDocument(*writer, *store, "", "", ignored)) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + document + ": " + *failed};
    }
    document_ = std::move(store);
    return std::nullopt;
}

std::optional<std::string> PdfFilePrinter::writeDocument(const PdfWriterEntries& writer,
                                                         const FileStore& store,
                                                         std::string_view report,
                                                         const std::string& title,
                                                         std::vector<std::string>& said) {
    const auto created = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Set before the call, because a write that fails may have loaded fonts too.
    fontsLoaded_ = true;
    // The vector travels through the untyped context pointer, and each line is copied into a
    // string, so the writer's buffer need not outlive the call.
    const auto keep = [](void* context, const char* line) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
    };
    const std::string into = store.contentPath();
    if (writer.writeReport(into.c_str(), report.data(), report.size(), title.c_str(), author,
                           created.time_since_epoch().count(), keep, &said) == 0) {
        return std::nullopt;
    }
    // The last line said is taken as the reason. With P for the content path, "cannot write P:
    // disk full" becomes "disk full", and the caller puts the document's name in front.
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

PrinterOutcome PdfFilePrinter::deliver(const WholeReport& whole, PrintingNotes& notes) {
    if (!document_) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no report under way"};
    }
    const std::string document = pdfDocumentName(path_, written_ + 1);
    std::string why;
    const PdfWriterEntries* writer = loadPdfWriter(writer_, why);
    // The writer says why it failed, and, when it wrote the document, what
    // it took instead of what the system asked for (a paper, a font).
    std::vector<std::string> said;
    std::optional<std::string> failed =
        writer == nullptr
            ? std::optional(why)
            : writeDocument(*writer, *document_, whole.text, std::string(whole.title), said);
    if (!failed) {
        for (const std::string& line : said) {
            notes.push_back(document + ": " + line);
        }
        failed = document_->commit();
    }
    if (failed) {
        drop();
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write " + document + ": " + *failed};
    }
    // Moving the store out leaves document_ null, so the drop below has nothing to destroy; for
    // later documents it lets go of the store.
    if (written_ == 0) {
        first_ = std::move(document_);
    }
    drop();
    ++written_;
    return std::nullopt;
}

void PdfFilePrinter::drop() {
    document_.reset();
}

void PdfFilePrinter::release() {
    drop();
    first_.reset();
}

}  // namespace varno
