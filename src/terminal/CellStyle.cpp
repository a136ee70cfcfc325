/*
 * Fills lookup tables once per terminal, so that drawing a cell only indexes them by colour number
 * or character code.
 */
#include "terminal/CellStyle.h"

#include "platform/CodePage437.h"
#include "platform/Utf8.h"

namespace varno {

namespace {

constexpr int firstPrintable = 0x20;
constexpr int lastAscii = 0x7E;

}  // namespace

CellStyle::CellStyle(ColourModel model, bool unicode) : model_(model) {
    for (int colour = 0; colour < 16; ++colour) {
        const bool bold = foregroundColour(colour, model).bold;
        boldForegrounds_[static_cast<std::size_t>(colour)] = bold;
        // Bold stands in for brightness: colour 12 becomes 4 in bold under the eight-colour model,
        // but stays 12 under the sixteen-colour one.
        foregrounds_[static_cast<std::size_t>(colour)] =
            static_cast<short>(bold ? colour & 7 : colour);
    }
    for (int code = 0; code < 256; ++code) {
        glyphs_[static_cast<std::size_t>(code)] = glyphOf(static_cast<std::uint8_t>(code), unicode);
    }
}

CellStyle::Glyph CellStyle::glyphOf(std::uint8_t code, bool unicode) {
    std::string bytes;
    if (unicode) {
        appendUtf8(bytes, cp437ToUnicode(code));
    } else if (code >= firstPrintable && code <= lastAscii) {
        bytes.push_back(static_cast<char>(code));
    } else {
        // Code 0 becomes a blank; either way one character keeps the columns aligned.
        bytes.push_back(code != 0 ? '?' : ' ');
    }
    Glyph glyph;
    // No terminator is written; `length` marks the end.
    glyph.length = bytes.copy(glyph.bytes, sizeof glyph.bytes);
    return glyph;
}

}  // namespace varno
