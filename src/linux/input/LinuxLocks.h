#pragma once
// The lock keys: the real ones on the Linux text console, an emulation in the
// key decoder elsewhere.
#include "linux/system/LinuxTextConsole.h"
#include "platform/Keyboard.h"
#include "terminal/KeyDecoder.h"

namespace varno {

class LinuxLocks : public KeyboardLocks {
  public:
    LinuxLocks(LinuxTextConsole& console, KeyDecoder& decoder)
        : console_(console), decoder_(decoder) {}
    // On the text console the real lock states, which stay as set when the
    // program ends; elsewhere Caps Lock swaps the case of typed letters.
    void setFlags(std::uint8_t flags) override;

  private:
    LinuxTextConsole& console_;
    KeyDecoder& decoder_;
};

}  // namespace varno
