/*
 * Offers the PDF writer through C functions, so that plain pointers and numbers cross the boundary
 * and a failure arrives as a callback and a return value of 1.
 */
#include <chrono>
#include <exception>
#include <string_view>
#include <type_traits>

#include "pdf/FontCaches.h"
#include "pdf/PdfReport.h"
#include "printing/PdfWriterEntry.h"

extern "C" {

// The strings must end in a zero, except `jobText`, which has its size. The message given to
// `failed` lives only during that call.
int varno_write_pdf_report(const char* path, const char* jobText, std::size_t jobTextSize,
                           const char* title, const char* author, long long createdSeconds,
                           VarnoPdfFailure* failed, void* context) {
    using namespace varno::pdf;
    try {
        const PdfDocumentInfo info{title, author,
                                   std::chrono::sys_seconds(std::chrono::seconds(createdSeconds))};
        writePdfReport(path, std::string_view(jobText, jobTextSize), systemPaperSize(), info);
        return 0;
    } catch (const std::exception& error) {
        // Nothing may unwind into the program, which knows none of the module's types.
        failed(context, error.what());
        return 1;
    }
}

void varno_release_pdf_font_caches() {
    varno::pdf::releaseFontCaches();
}
}

// A signature that drifts from the shared declaration stops the build here.
static_assert(std::is_same_v<decltype(varno_write_pdf_report), VarnoWritePdfReport>);
static_assert(std::is_same_v<decltype(varno_release_pdf_font_caches), VarnoReleasePdfFontCaches>);
