/*
 * Builds the Linux devices around the session's one event loop and bundles them into the Platform
 * that callers use.
 */
#include "linux/LinuxPlatform.h"

#include <unistd.h>

namespace varno {

// Members initialise in the header's order, so clock_ exists before keyboard_ and printer_ take
// it.
LinuxPlatform::LinuxPlatform(TerminalSession& session, PrinterSettings printer)
    : loop_(session.loop()),
      console_(STDIN_FILENO),
      decoder_(session.unicode()),
      terminal_(session.unicode(), session.description(), loop_.signals(), session),
      speaker_(console_, loop_.output(), session.description()),
      locks_(console_, decoder_),
      keyboard_(decoder_, speaker_, clock_, loop_),
      printer_(std::move(printer), loop_, clock_),
      platform_{terminal_, keyboard_, clock_, speaker_, printer_, locks_} {
    // The strings of this terminal's keys (kcub1, kLFT5 ...) join the fixed forms.
    decoder_.addTerminalKeys(session.description());
    loop_.setSizeFollower([this] { terminal_.followSize(); });
}

LinuxPlatform::~LinuxPlatform() {
    // The loop belongs to the session, and its follower captures this object, so it is cleared
    // before terminal_ goes.
    loop_.setSizeFollower({});
}

}  // namespace varno
