#pragma once
// How the cells of a screen image appear on one terminal: the look of each
// cell (its colours in the terminal's colour model, bold) and the bytes its
// character is sent as.
#include <array>
#include <string>

#include "platform/ScreenImage.h"
#include "terminal/ColourStyle.h"

namespace varno {

// How a cell looks on the terminal: its text-mode colours, the numbers the
// terminal's colour strings are kept under (-1: the terminal's own), and
// whether it is bold.
struct CellLook {
    short foreground = -1;
    short background = -1;
    bool bold = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

class CellStyle {
  public:
    // With unicode false (a locale that is not UTF-8) only the ASCII
    // characters are sent as they are, the others as '?'.
    CellStyle(ColourModel model, bool unicode);

    // The cell's text-mode colours (backgrounds never bright), the bright
    // ones as their dark colour in bold where the model shows them so;
    // without colours the terminal's own, with bold for the bright ones.
    CellLook look(const Cell& cell) const {
        CellLook look;
        look.bold = boldForegrounds_[cell.foreground & 15];
        if (model_ != ColourModel::None) {
            look.foreground = foregrounds_[cell.foreground & 15];
            look.background = static_cast<short>(cell.background & 7);
        }
        return look;
    }
    // Appends the bytes the cell's character is sent as: the same for every
    // cell of that character.
    void appendGlyph(const Cell& cell, std::string& out) const {
        const Glyph& glyph = glyphs_[cell.code];
        out.append(glyph.bytes, glyph.length);
    }
    ColourModel model() const { return model_; }

  private:
    // The bytes of a code page 437 character (UTF-8 takes at most three).
    struct Glyph {
        char bytes[4] = {};
        std::size_t length = 0;
    };
    static Glyph glyphOf(std::uint8_t code, bool unicode);

    ColourModel model_;
    std::array<Glyph, 256> glyphs_{};
    // Whether a foreground colour shows in bold, and the colour whose string
    // it is sent with, by its number.
    std::array<bool, 16> boldForegrounds_{};
    std::array<short, 16> foregrounds_{};
};

}  // namespace varno
