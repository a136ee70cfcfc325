/*
 * Finds the PDF writer's shared library, loads it and looks up its two entry points, keeping them
 * by path so that later calls skip the loading.
 */
#include "linux/printer/PdfWriterModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <map>

namespace varno {

namespace {

// Never unloaded: cairo and fontconfig may keep handlers of theirs until exit.
std::map<std::string, PdfWriterEntries> loaded;

}  // namespace

std::string pdfWriterBesideProgram() {
    char program[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        return VARNO_PDF_MODULE_FROM_PROGRAM;
    }
    const std::string path(program, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + VARNO_PDF_MODULE_FROM_PROGRAM;
}

const PdfWriterEntries* loadPdfWriter(const std::string& path, std::string& why) {
    // Only successful loads are kept, so a module that failed is tried again at the next call.
    if (const auto known = loaded.find(path); known != loaded.end()) {
        return &known->second;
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
    // Map elements stay where they are when others are added, so the returned pointer remains
    // valid for later callers.
    return &loaded.emplace(path, PdfWriterEntries{writeReport, releaseFontCaches}).first->second;
}

}  // namespace varno
