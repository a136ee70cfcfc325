#include "linux/LinuxPlatform.h"

#include <unistd.h>

#include "linux/display/Terminfo.h"

namespace varno {

LinuxPlatform::LinuxPlatform(TerminalSession& session, const ProgramSignals& signals,
                             PrinterSettings printer)
    : console_(STDIN_FILENO),
      decoder_(session.unicode()),
      terminal_(session.unicode(), signals, session),
      speaker_(console_),
      locks_(console_, decoder_),
      keyboard_(decoder_, terminal_, speaker_, clock_, signals),
      printer_(std::move(printer), signals, clock_),
      platform_{terminal_, keyboard_, clock_, speaker_, printer_, locks_} {
    // The strings of this terminal's keys (kcub1, kLFT5 ...) join the fixed forms.
    decoder_.addTerminalKeys(terminfoString);
    // A printer or a spooler that keeps the program waiting gives way to a Ctrl+C.
    printer_.watchBreak([this] { return keyboard_.breakTyped(); });
}

}  // namespace varno
