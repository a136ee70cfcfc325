#pragma once
// The entry points of the PDF writer, a module of its own that the program
// loads when it writes its first PDF document, so that cairo, fontconfig and
// what they link are not loaded at every start. C functions found by name:
// no C++ exception or library type crosses between the two.
#include <cstddef>

extern "C" {

// Called with why a document could not be written (UTF-8, NUL-terminated).
using VarnoPdfFailure = void(void* context, const char* why);

// Writes the report whose print job text is jobText (jobTextSize bytes) as a
// PDF document at path, on the system's paper, with its title, author and
// creation time (seconds since the epoch). 0 when written; otherwise it has
// called failed(context, why) once and the file may be left incomplete.
using VarnoWritePdfReport = int(const char* path, const char* jobText, std::size_t jobTextSize,
                                const char* title, const char* author, long long createdSeconds,
                                VarnoPdfFailure* failed, void* context);

// Frees what cairo and fontconfig keep between documents.
using VarnoReleasePdfFontCaches = void();
}

namespace varno {

inline constexpr const char* writePdfReportEntry = "varno_write_pdf_report";
inline constexpr const char* releasePdfFontCachesEntry = "varno_release_pdf_font_caches";

}  // namespace varno
