/*
 * Turns the job's text into pages of cells, fits one grid to the largest of them, and draws each
 * page through cairo into an OutputFile. The font is found and measured first, since the grid
 * depends on its measures. During drawing, failures are looked for after every page and again
 * after the surface is finished, because cairo's calls keep an error as a status instead of
 * throwing.
 */
#include "pdf/PdfReport.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pdf/CairoFont.h"
#include "pdf/MonospacedFont.h"
#include "pdf/OutputFile.h"
#include "pdf/Utf8.h"

namespace varno::pdf {

namespace {

constexpr char32_t blank = U' ';

// One deleter serves both kinds of object: the overload is chosen by the pointer's type.
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
template <typename T>
using Owned = std::unique_ptr<T, CairoDeleter>;

// The grid for the widest line and the longest page of the report.
PageGrid gridFor(const std::vector<PrintedPage>& pages, PaperSize paper, const FontMeasures& font) {
    // These are the least values, so a job without pages still gets a grid of 80 columns and one
    // line.
    std::size_t columns = printerColumns;
    std::size_t lines = 1;
    for (const PrintedPage& page : pages) {
        lines = std::max(lines, page.size());
        for (const PrintedLine& line : page) {
            columns = std::max(columns, line.size());
        }
    }
    return pageGrid(paperDimensions(paper), font, columns, lines);
}

// A time as cairo's PDF metadata takes it: ISO 8601, in UTC.
std::string isoDate(std::chrono::sys_seconds time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The pattern takes 21 bytes with its closing null, and 8 more leave room for a year of more
    // than four digits. Were it still too short, strftime would return 0 and the date would be
    // empty.
    char text[sizeof "yyyy-mm-ddThh:mm:ssZ" + 8];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

// The font's glyph for each character, looked up once a document.
class GlyphIndices {
  public:
    // The font is borrowed and must outlive this object.
    explicit GlyphIndices(cairo_scaled_font_t* font) : font_(font) {}

    unsigned long of(char32_t character) {
        if (const auto known = known_.find(character); known != known_.end()) {
            return known->second;
        }
        // Given a null array, cairo allocates one itself, which is handed back with
        // cairo_glyph_free below.
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        const std::string text = encodeUtf8(std::u32string_view(&character, 1));
        unsigned long index = 0;  // the font's own mark for a missing glyph
        if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, text.data(),
                                             static_cast<int>(text.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0) {
            index = glyphs[0].index;
        }
        cairo_glyph_free(glyphs);
        // A character that got index 0 is remembered as well, so it is not looked up again.
        known_.emplace(character, index);
        return index;
    }

  private:
    cairo_scaled_font_t* font_;
    std::unordered_map<char32_t, unsigned long> known_;
};

// A line is drawn in one call, each glyph placed in its own cell, so that
// the columns stay exact whatever the font's own advances come to.
void drawPage(cairo_t* cr, const PrintedPage& page, const PageGrid& grid, GlyphIndices& indices) {
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t row = 0; row < page.size(); ++row) {
        const double baseline = grid.firstBaseline + static_cast<double>(row) * grid.lineHeight;
        const PrintedLine& line = page[row];
        glyphs.clear();
        for (std::size_t column = 0; column < line.size(); ++column) {
            // A blank has nothing to draw, but its column still counts: with left 36 and cells 7.2
            // wide, "a b" puts its glyphs at 36 and 50.4.
            if (line[column] == blank) {
                continue;
            }
            glyphs.push_back(cairo_glyph_t{indices.of(line[column]),
                                           grid.left + static_cast<double>(column) * grid.cellWidth,
                                           baseline});
        }
        if (!glyphs.empty()) {
            cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        }
    }
}

bool sameFamily(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

void setMetadata(cairo_surface_t* surface, const PdfDocumentInfo& info) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, info.author.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                   isoDate(info.created).c_str());
}

}  // namespace

// Takes the same steps as writePdfReport, so both come to the same grid for the same pages and
// paper.
PageGrid reportPageGrid(const std::vector<PrintedPage>& pages, PaperSize paper) {
    const CairoFontFace face = cairoFontFace(MonospacedFont::find(reportFontFamily));
    return gridFor(pages, paper, fontMeasures(face.get()));
}

std::vector<std::string> writePdfReport(const std::string& path, std::string_view jobText,
                                        PaperSize paper, const PdfDocumentInfo& info) {
    const std::vector<PrintedPage> pages = printedPages(jobText);
    const MonospacedFont font = MonospacedFont::find(reportFontFamily);
    std::vector<std::string> stoodIn;
    if (!sameFamily(font.family(), reportFontFamily)) {
        stoodIn.push_back("the font \"" + std::string(reportFontFamily) +
                          "\" was not found, and the report is in \"" + font.family() +
                          "\" instead; install the Debian package fonts-dejavu-core");
    }
    const CairoFontFace face = cairoFontFace(font);
    const PageGrid grid = gridFor(pages, paper, fontMeasures(face.get()));
    const PaperDimensions size = paperDimensions(paper);

    // Opened only now, so that a missing font throws before a file already at `path` is emptied.
    // It stands outside the block below because the surface writes through its address and must be
    // gone before it.
    OutputFile file(path);
    {
        const Owned<cairo_surface_t> surface(cairo_pdf_surface_create_for_stream(
            &OutputFile::write, &file, size.width, size.height));
        // cairo returns an object even when it fails, never null, so the failure shows only in its
        // status.
        checkCairo(cairo_surface_status(surface.get()), "start the PDF document");
        setMetadata(surface.get(), info);
        const Owned<cairo_t> cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_set_font_face(cr.get(), face.get());
        cairo_set_font_size(cr.get(), grid.fontSize);
        // The scaled font depends on the face and size set above, so it is fetched after them. It
        // belongs to `cr`, and `indices` must not be used beyond it.
        GlyphIndices indices(cairo_get_scaled_font(cr.get()));
        for (const PrintedPage& page : pages) {
            drawPage(cr.get(), page, grid, indices);
            cairo_show_page(cr.get());
            // The file is asked before cairo: its error carries the system's reason, such as a
            // full disk, where cairo would only speak of a write error.
            file.checkWritten();
            checkCairo(cairo_status(cr.get()), "draw the PDF page");
        }
        // Without a page drawn, cairo still gives the document its one blank page.
        cairo_surface_finish(surface.get());
        // Finishing sends the rest of the document through the callback, so a write can still fail
        // here after every page has passed.
        file.checkWritten();
        checkCairo(cairo_surface_status(surface.get()), "finish the PDF document");
    }
    // Must be called on success: the destructor closes the descriptor without writing what is
    // still gathered.
    file.close();
    return stoodIn;
}

}  // namespace varno::pdf
