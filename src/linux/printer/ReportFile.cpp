/*
 * Chooses the kind of report file from the end of its name.
 */
#include "linux/printer/ReportFile.h"

#include <algorithm>
#include <cctype>

#include "linux/printer/FilePrinter.h"
#include "linux/printer/PdfFilePrinter.h"

namespace varno {

namespace {

bool namesPdf(const std::string& path) {
    const std::string extension = ".pdf";
    if (path.size() < extension.size()) {
        return false;
    }
    // Only the path's characters are lowered, so "A.PDF" matches; the cast keeps tolower defined
    // for bytes above 127.
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char wanted, char c) { return wanted == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

std::unique_ptr<ReportFile> reportFileFor(const std::string& path) {
    if (namesPdf(path)) {
        return std::make_unique<PdfFilePrinter>(path);
    }
    return std::make_unique<FilePrinter>(path);
}

}  // namespace varno
