#pragma once
// The real Linux platform behind the seam: the ncurses display and keyboard,
// the system clock, the speaker and lock keys, and the line printer.
#include <string>
#include <vector>

#include "console/platform/Platform.h"
#include "console/platform/linux/CursesKeyboard.h"
#include "console/platform/linux/CursesTerminal.h"
#include "console/platform/linux/KeyDecoder.h"
#include "console/platform/linux/LinePrinter.h"
#include "console/platform/linux/LinuxSpeaker.h"
#include "console/platform/linux/ProgramSignals.h"
#include "console/platform/linux/SystemClock.h"
#include "console/platform/linux/VirtualConsole.h"

namespace varno {

class LinuxPlatform {
  public:
    // Built once the terminal is set up (CursesSession::open).
    LinuxPlatform(bool unicode, const ProgramSignals& signals, PrinterSettings printer);

    Platform& platform() { return platform_; }
    // At the end of the program, after the terminal is restored: closes the
    // print job and waits for the spooler. Why each job was not accepted.
    std::vector<std::string> finishPrinting() { return printer_.finish(); }

  private:
    SystemClock clock_;
    VirtualConsole console_;
    KeyDecoder decoder_;
    CursesTerminal terminal_;
    LinuxSpeaker speaker_;
    LinuxLocks locks_;
    CursesKeyboard keyboard_;
    LinePrinter printer_;
    Platform platform_;
};

}  // namespace varno
