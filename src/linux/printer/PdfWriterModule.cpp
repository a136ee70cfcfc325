#include "linux/printer/PdfWriterModule.h"

#include <dlfcn.h>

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
    if (std::optional<std::string> fault = moduleFault(path, "the PDF writer")) {
        why = *fault;
        return nullptr;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        why = error != nullptr ? error : "cannot load the PDF writer " + path;
        return nullptr;
    }
    auto* writeReport =
        reinterpret_cast<VarnoWritePdfReport*>(::dlsym(module, writePdfReportEntry));
    auto* releaseFontCaches =
        reinterpret_cast<VarnoReleasePdfFontCaches*>(::dlsym(module, releasePdfFontCachesEntry));
    if (writeReport == nullptr || releaseFontCaches == nullptr) {
        why = "the PDF writer " + path + " is not this program's";
        ::dlclose(module);
        return nullptr;
    }
    return &loaded.emplace(path, PdfWriterEntries{writeReport, releaseFontCaches}).first->second;
}

}  // namespace varno
