#pragma once
// The terminal on standard input and output, set up for the program with
// ncurses and put back as it was at the end.
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>

struct screen;

namespace varno {

class KeyDecoder;

// How long a begun escape sequence may take to arrive before what came counts
// as typed: short, so that Esc alone acts at once.
constexpr std::chrono::milliseconds escapeDelay{25};

class CursesSession {
  public:
    CursesSession() = default;
    ~CursesSession() { restore(); }
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;

    // Raw keys (Ctrl+C is a key), CR kept apart from LF, no echo, the keypad
    // on, the short Esc delay, colours. Returns why the terminal cannot be
    // driven, or nothing when it is ready.
    std::optional<std::string> open();
    // Puts the terminal back (alternate screen off, cursor visible, the
    // settings of before); does nothing the second time.
    void restore();

    // Whether the locale is UTF-8, so that the screen can show every code
    // page 437 character and typed characters arrive in UTF-8.
    bool unicode() const { return unicode_; }
    // The terminal's own bytes that undo the program's modes, for a crash.
    const std::string& resetSequence() const { return reset_; }
    // The terminal settings from before the program.
    const termios& shellModes() const { return shellModes_; }

    // Ties the key codes that ncurses gives this terminal's extended keys
    // (kLFT5 and the like) to their keys in the decoder.
    static void bindTerminalKeys(KeyDecoder& decoder);

  private:
    ::screen* screen_ = nullptr;
    bool unicode_ = false;
    std::string reset_;
    termios shellModes_{};
};

}  // namespace varno
