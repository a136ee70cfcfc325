#pragma once
// Printed reports into a file the user named (--print-to FILE) instead of a
// printer: the text a spooler job would get (UTF-8, a line at a time, no line
// ends after a report's last form feed), every report of the session after
// the one before. So that `lp FILE` later prints the same pages, each report
// ending in its form feed begins the next one on a new page.
//
// A report is kept whole or not at all: it is collected while it is printed
// and stored when it ends (FileStore: the file as it was, or with the report
// whole). The session's first report replaces the file; later ones are
// appended. A report cut off never reaches the file. One program at a time
// prints into a file: it holds an advisory lock (flock) on it from its first
// report to its end.
#include <sys/types.h>

#include <string>
#include <vector>

#include "linux/printer/FileStore.h"
#include "linux/printer/ReportFile.h"

namespace varno {

class FilePrinter : public ReportFile {
  public:
    explicit FilePrinter(std::string path);
    ~FilePrinter() override { release(); }
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;

    // Opens and locks the file, and makes what storing the report needs:
    // DeviceUnavailable when it cannot be opened for writing, is not a
    // regular file, another program holds it, or its folder takes no file.
    PrinterOutcome prepare(PrintingNotes& notes) override;
    // Stores the report whole: DeviceIoError, the file as it was before the
    // report, when it cannot be written or its name no longer leads to it.
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) override;
    // Nothing of a report reaches the file before its end: what its start
    // made goes, unnamed.
    void drop() override { store_.drop(); }
    // Lets go of the file and its lock.
    void release() override { store_.release(); }

  private:
    std::string path_;
    FileStore store_;
    // A report has been stored: later ones are appended.
    bool stored_ = false;
};

}  // namespace varno
