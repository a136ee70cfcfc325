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

}  // namespace

CursesTerminal::CursesTerminal(bool unicode, const ProgramSignals& signals)
    : unicode_(unicode), colours_(has_colors()), signals_(signals), planner_(LINES, COLS) {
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
        case PaintKind::Notice:
            clearTerminal();
            mvwaddstr(stdscr, 0, 0, tooSmallNotice);
            break;
        case PaintKind::WholeScreen:
            clearTerminal();
            for (int row = 1; row <= screenRows; ++row) {
                for (int column = 1; column <= screenColumns; ++column) {
                    drawCell(row, column, image.at(row, column));
                }
            }
            wmove(stdscr, image.cursorRow - 1, image.cursorColumn - 1);
            break;
        case PaintKind::ChangedCells:
            for (const CellPlace& place : paint.cells) {
                drawCell(place.row, place.column, image.at(place.row, place.column));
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

void CursesTerminal::drawCell(int row, int column, const Cell& cell) {
    wchar_t glyph[2] = {L' ', L'\0'};
    if (unicode_) {
        glyph[0] = static_cast<wchar_t>(cp437ToUnicode(cell.code));
    } else if (cell.code >= firstPrintable && cell.code <= lastAscii) {
        glyph[0] = static_cast<wchar_t>(cell.code);
    } else if (cell.code != 0) {
        glyph[0] = L'?';
    }
    const int terminalColours = colours_ ? COLORS : 0;
    const TerminalColour foreground = foregroundColour(cell.foreground, terminalColours);
    const attr_t attributes = foreground.bold ? A_BOLD : A_NORMAL;
    const short pair = colours_ ? pairFor(cell.foreground, cell.background) : 0;
    cchar_t character;
    setcchar(&character, glyph, attributes, pair, nullptr);
    // The bottom right cell cannot move the cursor on; the cell is still written.
    mvwadd_wch(stdscr, row - 1, column - 1, &character);
}

// The colour pair of a foreground and background, made the first time it is used.
short CursesTerminal::pairFor(int foreground, int background) {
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
