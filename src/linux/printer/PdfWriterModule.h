#pragma once
// The PDF writer module (printing/PdfWriterEntry.h), loaded when the first
// PDF document is written and kept until the process ends.
#include <string>

#include "printing/PdfWriterEntry.h"

namespace varno {

struct PdfWriterEntries {
    VarnoWritePdfReport* writeReport;
    VarnoReleasePdfFontCaches* releaseFontCaches;
};

// Where the program's PDF writer is: beside the running program (as
// /proc/self/exe names it), at the same place relative to it in the build
// tree and once installed; without /proc, in the install prefix the program
// was built for.
std::string pdfWriterBesideProgram();

// The entry points of the module at `path`, loading it the first time; null,
// with `why` set, when the path is not absolute, the file is not a whole
// shared object (a segment beyond its end), it cannot be loaded or lacks one.
const PdfWriterEntries* loadPdfWriter(const std::string& path, std::string& why);

}  // namespace varno
