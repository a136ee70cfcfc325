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

CursesTerminal::CursesTerminal(bool unicode) : unicode_(unicode), colours_(has_colors()) {
    // Cells use pair 0 only if it really has the plain colours: a terminal
    // that cannot reset its colours keeps ncurses' own white on black there.
    short foreground = 0;
    short background = 0;
    plainPairZero_ = colours_ && pair_content(0, &foreground, &background) == OK &&
                     foreground == foregroundColour(plainForeground, COLORS).colour &&
                     background == backgroundColour(plainBackground);
    redraw();
}

void CursesTerminal::present(const ScreenImage& image) {
    image_ = image;
    if (!fits_) {
        return;
    }
    drawImage(!drawn_);
    wrefresh(stdscr);
}

void CursesTerminal::resized() {
    // ncurses' own size handling is not in the way (the program has its own
    // SIGWINCH handler): the new size is asked here and given to ncurses.
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    redraw();
}

void CursesTerminal::redraw() {
    fits_ = LINES >= screenRows && COLS >= screenColumns;
    werase(stdscr);
    // The terminal may have moved or cut what it showed: paint it all again.
    clearok(curscr, TRUE);
    if (fits_) {
        drawImage(true);
    } else {
        drawNotice();
    }
    wrefresh(stdscr);
}

void CursesTerminal::drawImage(bool everything) {
    const auto changed = [&](int row, int column) {
        return everything || !(image_.at(row, column) == shown_.at(row, column));
    };
    const int terminalColours = colours_ ? COLORS : 0;
    cchar_t run[screenColumns];
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (!changed(row, column)) {
                continue;
            }
            // Each run of changed cells goes to ncurses in one call, which
            // also writes the bottom right cell without moving the cursor on.
            const int first = column;
            int length = 0;
            for (; column <= screenColumns && changed(row, column); ++column) {
                const Cell& cell = image_.at(row, column);
                const short pair = colours_ ? pairFor(cell.foreground, cell.background) : 0;
                run[length++] = cursesCharacter(cell, unicode_, terminalColours, pair);
            }
            mvwadd_wchnstr(stdscr, row - 1, first - 1, run, length);
        }
    }
    shown_ = image_;
    drawn_ = true;
    wmove(stdscr, image_.cursorRow - 1, image_.cursorColumn - 1);
}

void CursesTerminal::drawNotice() {
    drawn_ = false;
    // The notice and the blanks around it are not in the screens' colours,
    // which are the plain ones.
    const short pair = colours_ ? pairFor(noticeForeground, noticeBackground) : 0;
    wbkgdset(stdscr, ' ' | COLOR_PAIR(pair));
    werase(stdscr);
    wattr_set(stdscr, A_NORMAL, pair, nullptr);
    mvwaddstr(stdscr, 0, 0, tooSmallNotice);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    wbkgdset(stdscr, ' ');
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
