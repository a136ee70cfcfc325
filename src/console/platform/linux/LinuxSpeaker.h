#pragma once
// The bell and the speaker, and the lock keys: the real ones on a Linux
// virtual console, an emulation in the key decoder elsewhere.
#include "console/platform/Keyboard.h"
#include "console/platform/Speaker.h"
#include "console/platform/linux/KeyDecoder.h"
#include "console/platform/linux/VirtualConsole.h"

namespace varno {

class LinuxSpeaker : public Speaker {
  public:
    explicit LinuxSpeaker(VirtualConsole& console) : console_(console) {}
    // A tone on the console's speaker; silent on a terminal that has none.
    void startTone(int frequencyHz, std::chrono::milliseconds length) override;
    // The terminal's bell.
    void bell() override;

  private:
    VirtualConsole& console_;
};

class LinuxLocks : public KeyboardLocks {
  public:
    LinuxLocks(VirtualConsole& console, KeyDecoder& decoder)
        : console_(console), decoder_(decoder) {}
    // On a virtual console the real lock states, which stay as set when the
    // program ends; elsewhere Caps Lock swaps the case of typed letters.
    void setFlags(std::uint8_t flags) override;

  private:
    VirtualConsole& console_;
    KeyDecoder& decoder_;
};

}  // namespace varno
