#pragma once
// The Linux text console, when the program runs on one: its speaker and its
// real lock keys. Elsewhere (a terminal emulator, ssh) it is absent.
#include <chrono>

namespace varno {

class LinuxTextConsole {
  public:
    // Looks at the terminal on this file descriptor.
    explicit LinuxTextConsole(int fd);

    bool present() const { return present_; }
    // Sets the console's Caps Lock, Num Lock and Scroll Lock states (and
    // their lights); false when they cannot be set.
    bool setLocks(bool capsLock, bool numLock, bool scrollLock);
    // Starts a tone on the PC speaker; it stops by itself.
    void tone(int frequencyHz, std::chrono::milliseconds length);

  private:
    int fd_;
    bool present_;
};

}  // namespace varno
