#pragma once
// The real Linux platform behind the seam: the terminal display, the keyboard
// read from the terminal, the system clock, the speaker and lock keys, and
// the line printer.
#include <string>
#include <vector>

#include "linux/display/LinuxSpeaker.h"
#include "linux/display/TerminalDisplay.h"
#include "linux/input/LinuxLocks.h"
#include "linux/input/TerminalKeyboard.h"
#include "linux/printer/LinePrinter.h"
#include "linux/system/EventLoop.h"
#include "linux/system/LinuxTextConsole.h"
#include "linux/system/SystemClock.h"
#include "platform/Platform.h"
#include "terminal/KeyDecoder.h"

namespace varno {

class LinuxPlatform {
  public:
    // Built once the terminal is set up (TerminalSession::open): the decoder
    // learns the strings of the terminal's keys from its description. Every
    // wait is the session's loop: the keyboard reads the input it finds, the
    // display follows the size changes the screen's waits find.
    LinuxPlatform(TerminalSession& session, PrinterSettings printer);
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    Platform& platform() { return platform_; }
    // At the end of the program, after the terminal is restored: ends the
    // print job under way (cancelled when `unfinished`) and waits a few
    // seconds at most for the spooler. What went wrong with printing.
    std::vector<std::string> finishPrinting(bool unfinished) { return printer_.finish(unfinished); }

  private:
    EventLoop& loop_;
    SystemClock clock_;
    LinuxTextConsole console_;
    KeyDecoder decoder_;
    TerminalDisplay terminal_;
    LinuxSpeaker speaker_;
    LinuxLocks locks_;
    TerminalKeyboard keyboard_;
    LinePrinter printer_;
    Platform platform_;
};

}  // namespace varno
