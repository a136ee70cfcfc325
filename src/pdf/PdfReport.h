#pragma once
// A printed report as a PDF document: each page the printer would print one
// page of the document, each character in its cell of an 80-column grid.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/PageGrid.h"
#include "pdf/PaperSize.h"
#include "pdf/PdfError.h"
#include "pdf/PrintedPages.h"

namespace varno::pdf {

// What the document says about itself (pdfinfo's Title, Author, CreationDate).
struct PdfDocumentInfo {
    std::string title;   // UTF-8
    std::string author;  // UTF-8: the program
    std::chrono::sys_seconds created;
};

// Writes the report whose print job text is `jobText` (UTF-8, CR LF, form
// feeds; see printedPages) as a PDF document at `path`, creating or emptying
// the file: one document page per printed page (one blank page for a job
// without any), on `paper`, in reportFontFamily, every page at the one font
// size that fits 80 columns (or the longest line, if longer) and the longest
// page within the margins, up to largestFontSize.
//
// Returns what stood in for what was asked: a line when the font found is
// not of reportFontFamily. Throws PdfError, whose what() says why, when no
// monospaced font is found, the file cannot be created or written, or cairo
// fails. The file may then be left incomplete: the caller removes it.
std::vector<std::string> writePdfReport(const std::string& path, std::string_view jobText,
                                        PaperSize paper, const PdfDocumentInfo& info);

// The grid writePdfReport prints `pages` on. Throws PdfError when no
// monospaced font is found.
PageGrid reportPageGrid(const std::vector<PrintedPage>& pages, PaperSize paper);

}  // namespace varno::pdf
