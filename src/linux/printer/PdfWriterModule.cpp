/*
 * Keeps one pair of writer entry points per module path, so a later request for the same path
 * skips the checks and the loading. A failed load is not recorded, and the next call tries again.
 */
#include "linux/printer/PdfWriterModule.h"

#include <map>
#include <optional>

#include "linux/printer/ProgramModule.h"

namespace varno {

namespace {

// Never unloaded: cairo and fontconfig may keep handlers of theirs until exit.
std::map<std::string, PdfWriterEntries> loaded;

}  // namespace

std::string pdfWriterBesideProgram() {
    return moduleBesideProgram(VARNO_PDF_MODULE_FROM_PROGRAM, VARNO_PDF_MODULE_INSTALLED);
}

const PdfWriterEntries* loadPdfWriter(const std::string& path, std::string& why) {
    if (const auto known = loaded.find(path); known != loaded.end()) {
        return &known->second;
    }
    const std::vector<void*> entries = programModuleEntries(
        path, "the PDF writer", {writePdfReportEntry, releasePdfFontCachesEntry}, why);
    if (entries.empty()) {
        return nullptr;
    }
    auto* writeReport = reinterpret_cast<VarnoWritePdfReport*>(entries[0]);
    auto* releaseFontCaches = reinterpret_cast<VarnoReleasePdfFontCaches*>(entries[1]);
    // A map's elements stay where they are when others are added, so the returned pointer stays
    // valid.
    return &loaded.emplace(path, PdfWriterEntries{writeReport, releaseFontCaches}).first->second;
}

}  // namespace varno
