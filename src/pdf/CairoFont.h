#pragma once
// The report's font as cairo draws it: the font file itself, so that no
// other font stands in for it, and its measures.
#include <cairo.h>

#include <memory>
#include <string_view>

#include "pdf/MonospacedFont.h"
#include "pdf/PageGrid.h"

namespace varno::pdf {

struct CairoFontFaceDeleter {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using CairoFontFace = std::unique_ptr<cairo_font_face_t, CairoFontFaceDeleter>;

// Throws PdfError when cairo cannot load the font's file.
CairoFontFace cairoFontFace(const MonospacedFont& font);

// The face's measures, unhinted as on a PDF page.
FontMeasures fontMeasures(cairo_font_face_t* face);

// Throws PdfError saying that `what` could not be done, when `status` is an error.
void checkCairo(cairo_status_t status, std::string_view what);

}  // namespace varno::pdf
