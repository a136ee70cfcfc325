#pragma once
// Printed reports into a file the user named (--print-to FILE) instead of a
// printer: the text a spooler job would get (UTF-8, a line at a time, no line
// ends after a report's last form feed), every report of the session after
// the one before. So that `lp FILE` later prints the same pages, each report
// ending in its form feed begins the next one on a new page.
//
// A report is kept whole or not at all: it is collected while it is printed
// and stored when it ends. The session's first report replaces the file (a
// new file beside it, renamed into its place); later ones are appended, and
// the file is cut back to its old length when that fails. A report cut off
// never reaches the file. One program at a time prints into a file: it holds
// an advisory lock (flock) on it from its first report to its end.
#include <sys/types.h>

#include <string>
#include <vector>

#include "linux/printer/ReportFile.h"

namespace varno {

class FilePrinter : public ReportFile {
  public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override { release(); }
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    // Opens and locks the file, created when missing: DeviceUnavailable when
    // it cannot be opened for writing, is not a regular file or another
    // program holds it.
    PrinterOutcome prepare(PrintingNotes& notes) override;
    // Stores the report whole: DeviceIoError, the file as it was before the
    // report, when it cannot be written or its name no longer leads to it.
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) override;
    // Nothing of a report reaches the file before its end.
    void drop() override {}
    // Lets go of the file; a file this session created and never wrote a
    // report into is removed.
    void release() override;

  private:
    // Keeps the file open and locked, or says why it cannot.
    PrinterOutcome hold();
    // The held file is still the one the name leads to.
    bool nameLeadsToHeldFile() const;
    // The session's first report: a new file with the report alone, renamed
    // into the place of the held one. Returns why it failed, or nothing.
    std::optional<std::string> replaceWith(std::string_view report);
    // A later report after the ones before.
    std::optional<std::string> append(std::string_view report);
    std::string path_;
    int fd_ = -1;
    // The held file was created by this session and holds no report yet.
    bool createdEmpty_ = false;
    // A report has been stored: later ones are appended.
    bool stored_ = false;
};

}  // namespace varno
