#pragma once
// The bell and the speaker: the PC speaker of the Linux text console, the
// terminal's bell everywhere.
#include <string>

#include "linux/system/LinuxTextConsole.h"
#include "linux/system/TerminalOutput.h"
#include "platform/Speaker.h"
#include "terminal/TerminalDescription.h"

namespace varno {

class LinuxSpeaker : public Speaker {
  public:
    // The bell is the terminal's own (bel), read from its description, and
    // goes out with the terminal's other bytes.
    LinuxSpeaker(LinuxTextConsole& console, TerminalOutput& output,
                 const TerminalDescription& description);
    // A tone on the console's speaker; silent on a terminal that has none.
    void startTone(int frequencyHz, std::chrono::milliseconds length) override;
    // The terminal's bell: once for all those rung before the terminal takes it.
    void bell() override;

  private:
    LinuxTextConsole& console_;
    TerminalOutput& output_;
    std::string bell_;
};

}  // namespace varno
