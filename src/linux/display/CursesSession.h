#pragma once
// The terminal on standard input and output, set up for the program with
// ncurses and put back as it was at the end.
#include <termios.h>

#include <optional>
#include <string>

struct screen;

namespace varno {

class CursesSession {
  public:
    CursesSession() = default;
    ~CursesSession() { restore(); }
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

    // Raw keys (Ctrl+C is a key), CR kept apart from LF, no echo, the
    // keypad's application mode on, colours. ncurses translates no keys: the
    // keyboard reads the bytes itself. Returns why the terminal cannot be
    // driven, or nothing when it is ready.
    std::optional<std::string> open();
    // Puts the terminal back (keypad and alternate screen off, cursor
    // visible, the settings of before); does nothing the second time.
    void restore();

    // Whether the locale is UTF-8, so that the screen can show every code
    // page 437 character and typed characters arrive in UTF-8.
    bool unicode() const { return unicode_; }
    // The terminal's own bytes that undo the program's modes, for a crash.
    const std::string& resetSequence() const { return reset_; }
    // The terminal settings from before the program.
    const termios& shellModes() const { return shellModes_; }

  private:
    ::screen* screen_ = nullptr;
    bool unicode_ = false;
    std::string reset_;
    termios shellModes_{};
};

}  // namespace varno
