#pragma once
// Where a report goes whole: the print spooler, a text file, a PDF file.
// Each is asked at the report's start whether it can take a report, gets the
// whole report at its end, and is told when the report will not come.
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrinterPort.h"

namespace varno {

// A complete report: the title it is known by and its text (UTF-8, as a
// spooler gets it).
struct WholeReport {
    std::string_view title;
    std::string_view text;
};

// What is said on standard error at the end of the program, one line each.
using PrintingNotes = std::vector<std::string>;

class ReportDestination {
  public:
    virtual ~ReportDestination() = default;
    // At the report's start: the destination is there and takes reports.
    virtual PrinterOutcome prepare(PrintingNotes& notes) = 0;
    // At the report's end: the whole report. What the destination could not
    // do is its problem; what the user should know besides goes to the notes.
    virtual PrinterOutcome deliver(const WholeReport& report, PrintingNotes& notes) = 0;
    // The report will not come: what the start took is let go.
    virtual void drop() = 0;
    // The program ends: what the destination kept from one report to the
    // next (a file held and locked) is let go.
    virtual void release() {}
};

}  // namespace varno
