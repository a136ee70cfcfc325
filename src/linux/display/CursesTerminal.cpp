#include "linux/display/CursesTerminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "linux/display/TerminfoControls.h"
#include "linux/system/BoundedWrite.h"
#include "platform/CodePage437.h"
#include "terminal/ColourStyle.h"

namespace varno {

namespace {

constexpr int firstPrintable = 0x20;
constexpr int lastAscii = 0x7E;

// The ncurses character of a cell: its glyph (without a UTF-8 locale only the
// ASCII characters as they are), bold where the terminal shows a bright
// colour so, and the colour pair.
cchar_t cursesCharacter(const Cell& cell, bool unicode, int terminalColours, short pair) {
    wchar_t glyph[2] = {L' ', L'\0'};
    if (unicode) {
        glyph[0] = static_cast<wchar_t>(cp437ToUnicode(cell.code));
    } else if (cell.code >= firstPrintable && cell.code <= lastAscii) {
        glyph[0] = static_cast<wchar_t>(cell.code);
    } else if (cell.code != 0) {
        glyph[0] = L'?';
    }
    const bool bold = foregroundColour(cell.foreground, terminalColours).bold;
    cchar_t character;
    setcchar(&character, glyph, bold ? A_BOLD : A_NORMAL, pair, nullptr);
    return character;
}

}  // namespace

CursesTerminal::CursesTerminal(bool unicode, const ProgramSignals& signals)
    : unicode_(unicode), colours_(has_colors()), signals_(signals), planner_(LINES, COLS) {
    // Cells use pair 0 only if it really has the plain colours: a terminal
    // that cannot reset its colours keeps ncurses' own white on black there.
    short foreground = 0;
    short background = 0;
    plainPairZero_ = colours_ && pair_content(0, &foreground, &background) == OK &&
                     foreground == foregroundColour(plainForeground, COLORS).colour &&
                     background == backgroundColour(plainBackground);
    if (plainPairZero_) {
        resting_ = {foregroundColour(plainForeground, COLORS).colour,
                    backgroundColour(plainBackground), false};
    }
    for (int code = 0; code < 256; ++code) {
        glyphs_[static_cast<std::size_t>(code)] = glyphOf(static_cast<std::uint8_t>(code));
    }
    if (std::optional<TerminalControls> controls = terminfoControls(colours_ ? COLORS : 0)) {
        writer_.emplace(std::move(*controls), static_cast<CellAppearance&>(*this), resting_);
    }
    draw(planner_.paint(ScreenImage{}));
}

void CursesTerminal::present(const ScreenImage& image) {
    takeSizeChange();
    draw(planner_.paint(image));
}

void CursesTerminal::followSize() {
    if (takeSizeChange()) {
        draw(planner_.paint(planner_.image()));
    }
}

bool CursesTerminal::takeSizeChange() {
    if (!signals_.takeResize()) {
        return false;
    }
    // ncurses' own size handling is not in the way (the program has its own
    // SIGWINCH handler): the new size is asked here and given to ncurses.
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    planner_.resized(LINES, COLS);
    return true;
}

void CursesTerminal::draw(const Paint& paint) {
    const ScreenImage& image = planner_.image();
    if (paint.kind == PaintKind::ChangedCells && writer_) {
        frame_.clear();
        writer_->write(image, paint.cells, frame_);
        // A terminal that takes no more loses the frame, as with ncurses.
        writeAll(STDOUT_FILENO, frame_);
        return;
    }
    if (paint.kind != PaintKind::Nothing && writer_) {
        // After ncurses has drawn, the writer takes neither the cursor nor
        // the attributes on the terminal as known.
        writer_->forget();
    }
    switch (paint.kind) {
        case PaintKind::Nothing:
            return;
        case PaintKind::Notice: {
            // The notice and the blanks around it are not in the screens'
            // colours, which are the plain ones.
            const short pair = colours_ ? pairFor(noticeForeground, noticeBackground) : 0;
            wbkgdset(stdscr, ' ' | COLOR_PAIR(pair));
            clearTerminal();
            wattr_set(stdscr, A_NORMAL, pair, nullptr);
            mvwaddstr(stdscr, 0, 0, tooSmallNotice);
            wattr_set(stdscr, A_NORMAL, 0, nullptr);
            wbkgdset(stdscr, ' ');
            break;
        }
        case PaintKind::WholeScreen:
            clearTerminal();
            for (int row = 1; row <= screenRows; ++row) {
                drawRun(image, row, 1, screenColumns);
            }
            wmove(stdscr, image.cursorRow - 1, image.cursorColumn - 1);
            break;
        case PaintKind::ChangedCells:
            // Neighbouring changed cells of a row go to ncurses as one run
            // (on a terminal the writer cannot drive).
            for (std::size_t i = 0; i < paint.cells.size();) {
                const CellPlace& first = paint.cells[i];
                int length = 1;
                while (i + length < paint.cells.size() &&
                       paint.cells[i + length].row == first.row &&
                       paint.cells[i + length].column == first.column + length) {
                    ++length;
                }
                drawRun(image, first.row, first.column, length);
                i += static_cast<std::size_t>(length);
            }
            wmove(stdscr, image.cursorRow - 1, image.cursorColumn - 1);
            break;
    }
    wrefresh(stdscr);
}

// ncurses' idea of what the terminal shows is not trusted after a size
// change: the next refresh clears the terminal and sends every cell.
void CursesTerminal::clearTerminal() {
    werase(stdscr);
    clearok(curscr, TRUE);
}

void CursesTerminal::drawRun(const ScreenImage& image, int row, int first, int length) {
    const int terminalColours = colours_ ? COLORS : 0;
    cchar_t run[screenColumns];
    for (int i = 0; i < length; ++i) {
        const Cell& cell = image.at(row, first + i);
        const short pair = colours_ ? pairFor(cell.foreground, cell.background) : 0;
        run[i] = cursesCharacter(cell, unicode_, terminalColours, pair);
    }
    // One call for the run, which also writes the bottom right cell without
    // moving the cursor on.
    mvwadd_wchnstr(stdscr, row - 1, first - 1, run, length);
}

// The colour pair of a foreground and background, made the first time it is
// used; the plain colours are pair 0.
short CursesTerminal::pairFor(int foreground, int background) {
    if (plainPairZero_ && showsInPlainColours(foreground, background, COLORS)) {
        return 0;
    }
    short& pair = pairs_[static_cast<std::size_t>((foreground & 15) * 16 + (background & 15))];
    if (pair != 0) {
        return pair;
    }
    const auto next = static_cast<short>(pairsMade_ + 1);
    if (next >= COLOR_PAIRS) {
        return 0;
    }
    init_pair(next, foregroundColour(foreground, COLORS).colour, backgroundColour(background));
    pairsMade_ = next;
    pair = next;
    return pair;
}

// How ncurses would show the cell: its pair's colours (pair 0 those between
// frames) and bold where a bright colour needs it; worked out once for each
// pair of text-mode colours.
CellLook CursesTerminal::look(const Cell& cell) {
    const auto key = static_cast<std::size_t>((cell.foreground & 15) * 16 + (cell.background & 15));
    std::optional<CellLook>& kept = looks_[key];
    if (!kept) {
        CellLook look = resting_;
        look.bold = foregroundColour(cell.foreground, colours_ ? COLORS : 0).bold;
        if (colours_ && pairFor(cell.foreground, cell.background) != 0) {
            look.foreground = foregroundColour(cell.foreground, COLORS).colour;
            look.background = backgroundColour(cell.background);
        }
        kept = look;
    }
    return *kept;
}

// The bytes ncurses sends for the character drawRun gives it.
void CursesTerminal::appendGlyph(const Cell& cell, std::string& out) const {
    const Glyph& glyph = glyphs_[cell.code];
    out.append(glyph.bytes, glyph.length);
}

CursesTerminal::Glyph CursesTerminal::glyphOf(std::uint8_t code) const {
    std::string bytes;
    if (unicode_) {
        appendUtf8(bytes, cp437ToUnicode(code));
    } else if (code >= firstPrintable && code <= lastAscii) {
        bytes.push_back(static_cast<char>(code));
    } else {
        bytes.push_back(code != 0 ? '?' : ' ');
    }
    Glyph glyph;
    glyph.length = bytes.copy(glyph.bytes, sizeof glyph.bytes);
    return glyph;
}

}  // namespace varno
