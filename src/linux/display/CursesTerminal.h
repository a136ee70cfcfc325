#pragma once
// The display: shows the program's 80 x 25 screen image when the program is
// about to wait, or a notice while the terminal is too small.
#include <array>
#include <optional>
#include <string>

#include "linux/system/ProgramSignals.h"
#include "linux/system/ResizableDisplay.h"
#include "platform/Terminal.h"
#include "terminal/ChangedCellWriter.h"
#include "terminal/PaintPlanner.h"

namespace varno {

constexpr const char* tooSmallNotice = "VARNO needs a terminal of at least 80 columns and 25 rows";

class CursesTerminal : public Terminal, public ResizableDisplay, private CellAppearance {
  public:
    // Draws on the ncurses screen already set up. With unicode false (a
    // locale that is not UTF-8) only the ASCII characters are shown as they
    // are. The size changes of the terminal come through `signals`.
    CursesTerminal(bool unicode, const ProgramSignals& signals);

    // Follows a size change first; then sends the cells that changed since
    // the last image and places the cursor, or after a size change clears
    // the terminal and draws everything through ncurses, or the notice while
    // the terminal is smaller than 80 x 25. The image is kept.
    void present(const ScreenImage& image) override;
    // Asks the terminal for its new size after a size change and shows the
    // kept image afresh, or the notice.
    void followSize() override;
    bool showsScreen() const override { return planner_.showsScreen(); }

  private:
    // Whether the terminal changed its size; if so ncurses and the planner
    // learn the new size.
    bool takeSizeChange();
    void draw(const Paint& paint);
    void clearTerminal();
    // Hands ncurses one row's cells from `first`, `length` of them, in one call.
    void drawRun(const ScreenImage& image, int row, int first, int length);
    short pairFor(int foreground, int background);
    CellLook look(const Cell& cell) override;
    void appendGlyph(const Cell& cell, std::string& out) const override;
    // The bytes of a code page 437 character on this terminal (UTF-8 takes
    // at most three for these).
    struct Glyph {
        char bytes[4] = {};
        std::size_t length = 0;
    };
    Glyph glyphOf(std::uint8_t code) const;

    bool unicode_;
    bool colours_;
    // Whether ncurses' pair 0 has the plain colours (see ColourStyle.h).
    bool plainPairZero_ = false;
    const ProgramSignals& signals_;
    PaintPlanner planner_;
    // The colour pair of each text-mode foreground and background, 0 where
    // not made yet.
    std::array<short, 256> pairs_{};
    short pairsMade_ = 0;
    // The look of ncurses' pair 0: the one between frames.
    CellLook resting_;
    // The look of each pair of text-mode colours, once worked out, and the
    // bytes of each character.
    std::array<std::optional<CellLook>, 256> looks_{};
    std::array<Glyph, 256> glyphs_{};
    // Writes the changed cells itself where the terminal allows; ncurses
    // clears and draws whole screens.
    std::optional<ChangedCellWriter> writer_;
    std::string frame_;
};

}  // namespace varno
