#pragma once
// The terminal on standard input and output: its description read once
// through terminfo into one value, its line settings made raw for the program, its modes
// (alternate screen, keypad, cursor) set, and all of it put back at the end.
// Its bytes go out through the program's loop, which never blocks on them.
#include <termios.h>

#include <optional>
#include <string>

#include "linux/system/EventLoop.h"
#include "terminal/TerminalDescription.h"

namespace varno {

class TerminalSession {
  public:
    explicit TerminalSession(EventLoop& loop) : loop_(loop) {}
    ~TerminalSession() { restore(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Raw keys (Ctrl+C and Ctrl+Z are keys), CR kept apart from LF, no
    // echo, eight-bit input; the alternate screen, the keypad's application
    // mode and the visible cursor, the PC's where the terminal can show it,
    // and a terminal smaller than 80 x 25 asked to grow, those sent with the
    // first frame. Returns why the terminal cannot be driven, or nothing
    // when it is ready.
    std::optional<std::string> open();
    // Puts the terminal back (its own cursor, visible, the screen cleared in
    // its own colours, modes off, its own size, the settings of before), in
    // one write with what is still unsent;
    // does nothing the second time. What waits for the terminal is given a
    // moment to go out first, unless the terminal has stopped reading or a
    // signal ends the program: then what it does not take at once is lost.
    void restore();

    // Writes a frame, after the modes open() set when it is the first: the
    // terminal is set up and drawn on in one write.
    void send(std::string& frame);
    // The terminal's size as it reports it; where it reports none, the size
    // its description gives.
    void terminalSize(int& rowCount, int& columnCount) const;
    // The terminal now has this many rows: the bytes that leave the screen
    // put the cursor on the new bottom row.
    void rowsChanged(int rows);
    EventLoop& loop() { return loop_; }
    // The terminal's description, read by open().
    const TerminalDescription& description() const { return description_; }
    // Keeps the bytes of the program's last frame, sent with restore().
    void sendAtEnd(const std::string& frame) { unsent_ += frame; }

    // Whether the locale is UTF-8, so that the screen can show every code
    // page 437 character and typed characters arrive in UTF-8.
    bool unicode() const { return unicode_; }
    // The terminal's bytes that undo the program's modes, for a crash or a stop.
    const std::string& resetSequence() const { return reset_; }
    // The bytes that set the program's modes again, after the program was stopped.
    const std::string& resumeSequence() const { return resume_; }
    // The terminal settings from before the program, and the program's own.
    const termios& shellModes() const { return shellModes_; }
    const termios& programModes() const { return programModes_; }

  private:
    EventLoop& loop_;
    TerminalDescription description_;
    bool open_ = false;
    bool unicode_ = false;
    // The bytes that leave the program's screen on a terminal of `rows`
    // rows: attributes, colours and cursor the terminal's own, the screen
    // cleared, the modes off, the window's own size again where it was
    // asked to change.
    std::string leaving(int rows) const;

    std::string reset_;
    std::string resume_;
    std::string cursorReset_;
    std::string sizeReset_;
    // The modes until the first frame, or the last frame until the end.
    std::string unsent_;
    termios shellModes_{};
    termios programModes_{};
};

}  // namespace varno
