#pragma once
// The lock keys: the real ones on the Linux text console, an emulation in the
// key decoder elsewhere.
#include "console/KeyDecoder.h"
#include "console/platform/Keyboard.h"
#include "console/platform/linux/LinuxTextConsole.h"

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
