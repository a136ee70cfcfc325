#pragma once
// Printed reports as PDF documents (--print-to FILE.pdf): each report of the
// session a document of its own, FILE.pdf first, then FILE-2.pdf, FILE-3.pdf
// and so on, on the system's default paper. A report is written when it
// ends, into an unnamed file beside its document (FileStore) that then takes
// the document's name: a report cut off leaves no document, and the one
// before at that name untouched.
#include <memory>
#include <string>
#include <vector>

#include "linux/printer/FileStore.h"
#include "linux/printer/PdfWriterModule.h"
#include "linux/printer/ReportFile.h"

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
    PrinterOutcome prepare(PrintingNotes& notes) override;
    // Writes the document, titled as the report, and gives it its name:
    // DeviceIoError when that fails, with nothing left behind.
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) override;
    // Drops the report, with the file its start made.
    void drop() override;
    // Lets go of FILE.pdf, held locked since it was written.
    void release() override;

  private:
    // Writes the report as a document into the store's new content; why it
    // failed, or nothing, and what the writer said of what stood in.
    std::optional<std::string> writeDocument(const PdfWriterEntries& writer, const FileStore& store,
                                             std::string_view report, const std::string& title,
                                             std::vector<std::string>& said);

    std::string path_;
    std::string writer_;
    // The documents written in this session.
    int written_ = 0;
    // A document was written, or tried: cairo and fontconfig have loaded
    // what they keep, in the PDF writer module.
    bool fontsLoaded_ = false;
    // The document of the report under way, null with none.
    std::unique_ptr<FileStore> document_;
    // FILE.pdf once written, held locked to the end.
    std::unique_ptr<FileStore> first_;
};

}  // namespace varno
