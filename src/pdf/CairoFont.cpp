/*
 * Loads the exact file and face that MonospacedFont found into a cairo font face, then measures
 * that face at a size of one. Cairo reports a failed creation through the object's status, so both
 * functions pass that status to checkCairo before the object is used or returned.
 */
#include "pdf/CairoFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "pdf/PdfError.h"

namespace varno::pdf {

namespace {

struct FontDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
template <typename T>
using Owned = std::unique_ptr<T, FontDeleter>;

}  // namespace

void checkCairo(cairo_status_t status, std::string_view what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw PdfError("cannot " + std::string(what) + ": " + cairo_status_to_string(status));
    }
}

CairoFontFace cairoFontFace(const MonospacedFont& font) {
    // A pattern with the file in it is loaded as it is, without a new match.
    const Owned<FcPattern> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FILE,
                       reinterpret_cast<const FcChar8*>(font.file().c_str()));
    // Picks the face within a collection file; the file name alone would not tell its faces apart.
    FcPatternAddInteger(pattern.get(), FC_INDEX, font.faceIndex());
    CairoFontFace face(cairo_ft_font_face_create_for_pattern(pattern.get()));
    checkCairo(cairo_font_face_status(face.get()), "load the font " + font.file());
    return face;
}

FontMeasures fontMeasures(cairo_font_face_t* face) {
    cairo_matrix_t onePoint;
    // The identity serves as both font matrix and page matrix, so the measures are fractions of
    // the font size: an advance of 0.6 means 6 points at size 10.
    cairo_matrix_init_identity(&onePoint);
    const Owned<cairo_font_options_t> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    // Hinted metrics are rounded to whole device units, which at this size would turn an advance
    // of 0.6 into 1.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    const Owned<cairo_scaled_font_t> font(
        cairo_scaled_font_create(face, &onePoint, &onePoint, options.get()));
    checkCairo(cairo_scaled_font_status(font.get()), "measure the font");
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font.get(), &extents);
    // Every character of a monospaced font is as wide as a digit.
    cairo_text_extents_t digit;
    cairo_scaled_font_text_extents(font.get(), "0", &digit);
    return FontMeasures{digit.x_advance, extents.ascent, extents.height};
}

}  // namespace varno::pdf
