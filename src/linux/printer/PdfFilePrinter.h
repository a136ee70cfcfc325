#pragma once
// Printed reports as PDF documents (--print-to FILE.pdf): each report of the
// session a document of its own, FILE.pdf first, then FILE-2.pdf, FILE-3.pdf
// and so on, on the system's default paper. A report is collected while it
// is printed and written when it ends, into a hidden file beside its
// document that is then renamed into place: a report cut off leaves no
// document, and the one before at that name untouched.
#include <memory>
#include <string>
#include <vector>

#include "linux/printer/FileStore.h"
#include "linux/printer/PdfWriterModule.h"
#include "linux/printer/ReportFile.h"
#include "printing/JobCollector.h"

namespace varno {

// The name of the session's n-th document (from 1): FILE.pdf, FILE-2.pdf ...
// keeping the case of the ".pdf".
std::string pdfDocumentName(const std::string& path, int number);

class PdfFilePrinter : public ReportFile {
  public:
    // `writer` is the PDF writer module, loaded when the first report begins.
    explicit PdfFilePrinter(std::string path, std::string writer = pdfWriterBesideProgram())
        : path_(std::move(path)), writer_(std::move(writer)) {}
    ~PdfFilePrinter() override;
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

    // Loads the PDF writer and makes the file the document is written into,
    // the document's name locked: DeviceUnavailable when either cannot be.
    std::optional<PrinterFailureKind> open(std::string_view jobName) override;
    // Collects the character; DeviceUnavailable with no job open.
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    // Writes the document and gives it its name: DeviceIoError when that
    // fails, with nothing left behind.
    std::optional<PrinterFailureKind> endJob() override;
    // Drops the job after a failure, with its hidden file.
    void close() override;

    std::vector<std::string> finish(bool unfinished) override;

  private:
    void dropDocument();
    // Writes the report as a document into the store's new content; why it
    // failed, or nothing, and what the writer said of what stood in.
    std::optional<std::string> writeDocument(const PdfWriterEntries& writer, const FileStore& store,
                                             const std::string& report,
                                             std::vector<std::string>& said);

    std::string path_;
    std::string writer_;
    // The documents written in this session.
    int written_ = 0;
    // A document was written, or tried: cairo and fontconfig have loaded
    // what they keep, in the PDF writer module.
    bool fontsLoaded_ = false;
    // The document of the job under way, null with none.
    std::unique_ptr<FileStore> document_;
    // FILE.pdf once written, held locked to the end.
    std::unique_ptr<FileStore> first_;
    // Said on standard error by a crash while a report is under way.
    std::string crashNotice_;
    std::string title_;
    JobCollector text_;
    std::vector<std::string> problems_;
};

}  // namespace varno
