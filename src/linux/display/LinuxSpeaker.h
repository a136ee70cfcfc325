#pragma once
// The bell and the speaker: the PC speaker of the Linux text console, the
// terminal's bell everywhere.
#include <string>

#include "linux/system/LinuxTextConsole.h"
#include "platform/Speaker.h"

namespace varno {

class LinuxSpeaker : public Speaker {
  public:
    // The bell is the terminal's own (bel), read from its description.
    explicit LinuxSpeaker(LinuxTextConsole& console);
    // A tone on the console's speaker; silent on a terminal that has none.
    void startTone(int frequencyHz, std::chrono::milliseconds length) override;
    // The terminal's bell.
    void bell() override;

  private:
    LinuxTextConsole& console_;
    std::string bell_;
};

}  // namespace varno
