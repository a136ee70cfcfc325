#include "linux/display/CursesSession.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "linux/display/Terminfo.h"
#include "linux/system/BoundedWrite.h"
#include "terminal/ColourStyle.h"

namespace varno {

namespace {

// A capability without its padding ("$<5>"), for writing without ncurses.
std::string withoutPadding(const char* value) {
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// Writes a mode capability of the terminal (smkx, rmkx), if it has it, at
// once and past ncurses' output: such a mode does not depend on where it
// falls among the drawing.
void sendCapability(const char* name) {
    if (const char* value = terminfoString(name)) {
        writeAll(STDOUT_FILENO, withoutPadding(value));
    }
}

}  // namespace

std::optional<std::string> CursesSession::open() {
    const char* codeset = nl_langinfo(CODESET);
    unicode_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    tcgetattr(STDIN_FILENO, &shellModes_);

    use_extended_names(TRUE);
    // The terminal's description is read once on its own first: a terminal
    // that cannot be driven is refused before anything is drawn, and without
    // what a failed newterm leaves allocated.
    const char* type = std::getenv("TERM");
    const std::string name = type != nullptr ? type : "";
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        return "cannot drive the terminal \"" + name + "\"";
    }
    const bool placesCursor = terminfoString("cup") != nullptr;
    del_curterm(cur_term);
    if (!placesCursor) {
        return "the terminal \"" + name + "\" cannot place the cursor";
    }
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        return "cannot drive the terminal \"" + name + "\"";
    }
    set_term(screen_);
    // Until it has once been through endwin and back, ncurses takes itself
    // for a low-level terminfo user and writes its buffer out at every cursor
    // move: dozens of write() calls a screen. Leaving here, before the modes
    // change and anything is drawn, makes the first refresh come back, and
    // from then on each refresh reaches the terminal as one write. What the
    // terminal sees of it, before that first refresh, is the alternate
    // screen entered and left again.
    endwin();
    raw();
    nonl();
    noecho();
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    // The cursor keys and the keypad in application mode, as the key
    // decoder expects; ncurses' own key translation (keypad) stays off.
    sendCapability("smkx");
    if (has_colors()) {
        start_color();
        // The plain colours are the screens' own (see ColourStyle.h).
        assume_default_colors(foregroundColour(plainForeground, COLORS).colour,
                              backgroundColour(plainBackground));
    }
    curs_set(1);

    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        if (const char* value = terminfoString(name)) {
            reset_ += withoutPadding(value);
        }
    }
    return std::nullopt;
}

void CursesSession::restore() {
    if (screen_ == nullptr) {
        return;
    }
    sendCapability("rmkx");
    endwin();
    std::fflush(stdout);
    delscreen(screen_);
    screen_ = nullptr;
}

}  // namespace varno
