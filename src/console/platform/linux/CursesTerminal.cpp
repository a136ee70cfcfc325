#include "console/platform/linux/CursesTerminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/CodePage437.h"
#include "console/platform/linux/ColourStyle.h"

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
            // Neighbouring changed cells of a row go to ncurses as one run.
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
    const int key = (foreground & 15) * 16 + (background & 15);
    auto found = pairs_.find(key);
    if (found != pairs_.end()) {
        return found->second;
    }
    const auto next = static_cast<short>(pairs_.size() + 1);
    if (next >= COLOR_PAIRS) {
        return 0;
    }
    init_pair(next, foregroundColour(foreground, COLORS).colour, backgroundColour(background));
    pairs_.emplace(key, next);
    return next;
}

}  // namespace varno
