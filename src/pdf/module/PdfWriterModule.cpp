#include <chrono>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pdf/FontCaches.h"
#include "pdf/PdfReport.h"
#include "printing/PdfWriterEntry.h"

extern "C" {

int varno_write_pdf_report(const char* path, const char* jobText, std::size_t jobTextSize,
                           const char* title, const char* author, long long createdSeconds,
                           VarnoPdfFailure* failed, void* context) {
    using namespace varno::pdf;
    try {
        const PdfDocumentInfo info{title, author,
                                   std::chrono::sys_seconds(std::chrono::seconds(createdSeconds))};
        // What stood in for what the system asked for is said through the
        // same callback, with 0: the document was written.
        std::string paperIgnored;
        const PaperSize paper = systemPaperSize(paperIgnored);
        std::vector<std::string> said =
            writePdfReport(path, std::string_view(jobText, jobTextSize), paper, info);
        if (!paperIgnored.empty()) {
            said.insert(said.begin(), paperIgnored);
        }
        for (const std::string& line : said) {
            failed(context, line.c_str());
        }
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
