#include "console/platform/linux/CursesSession.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/platform/linux/KeyDecoder.h"

namespace varno {

namespace {

// A capability's string, or nullptr when the terminal has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return nullptr;
    }
    return value;
}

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
    const bool placesCursor = capability("cup") != nullptr;
    del_curterm(cur_term);
    if (!placesCursor) {
        return "the terminal \"" + name + "\" cannot place the cursor";
    }
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        return "cannot drive the terminal \"" + name + "\"";
    }
    set_term(screen_);
    raw();
    nonl();
    noecho();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(static_cast<int>(escapeDelay.count()));
    // getch never waits: the keyboard waits with poll(2).
    wtimeout(stdscr, 0);
    if (has_colors()) {
        start_color();
    }
    curs_set(1);

    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        if (const char* value = capability(name)) {
            reset_ += withoutPadding(value);
        }
    }
    return std::nullopt;
}

void CursesSession::restore() {
    if (screen_ == nullptr) {
        return;
    }
    endwin();
    std::fflush(stdout);
    delscreen(screen_);
    screen_ = nullptr;
}

void CursesSession::bindTerminalKeys(KeyDecoder& decoder) {
    for (const KeyBinding& binding : keyTable()) {
        if (binding.capability == nullptr) {
            continue;
        }
        const char* sequence = capability(binding.capability);
        if (sequence == nullptr) {
            continue;
        }
        const int code = key_defined(sequence);
        if (code > 0) {
            decoder.bindCursesCode(code, binding.result);
        }
    }
}

}  // namespace varno
