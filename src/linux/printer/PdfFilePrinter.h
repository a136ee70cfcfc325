#pragma once
// Printed reports as PDF documents (--print-to FILE.pdf): each report of the
// session a document of its own, FILE.pdf first, then FILE-2.pdf, FILE-3.pdf
// and so on, on the system's default paper. A report is collected while it
// is printed and written when it ends, into a hidden file beside its
// document that is then renamed into place: a report cut off leaves no
// document, and the one before at that name untouched.
#include <string>
#include <vector>

#include "linux/printer/PdfWriterModule.h"
#include "linux/printer/ReportFile.h"

namespace varno {

// The name of the session's n-th document (from 1): FILE.pdf, FILE-2.pdf ...
// keeping the case of the ".pdf".
std::string pdfDocumentName(const std::string& path, int number);

class PdfFilePrinter : public ReportFile {
  public:
    // `writer` is the PDF writer module, loaded when the first document is
    // written.
    explicit PdfFilePrinter(std::string path, std::string writer = pdfWriterBesideProgram())
        : path_(std::move(path)), writer_(std::move(writer)) {}
    ~PdfFilePrinter() override;
    PdfFilePrinter(const PdfFilePrinter&) = delete;
    PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

    // Creates the hidden file the document is written into:
    // DeviceUnavailable when it cannot be created.
    PrinterOutcome prepare(PrintingNotes& notes) override;
    // Writes the document, titled as the report, and gives it its name:
    // DeviceIoError when that fails, with nothing left behind.
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) override;
    // Drops the report, with its hidden file.
    void drop() override;

  private:
    void dropTemporary();

    std::string path_;
    std::string writer_;
    // The documents written in this session.
    int written_ = 0;
    // A document was written, or tried: cairo and fontconfig have loaded
    // what they keep, in the PDF writer module.
    bool fontsLoaded_ = false;
    // The hidden file of the job under way, empty with none.
    std::string temporary_;
};

}  // namespace varno
