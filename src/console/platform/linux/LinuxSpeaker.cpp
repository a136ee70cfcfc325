#include "console/platform/linux/LinuxSpeaker.h"

#include <curses.h>

namespace varno {

namespace {

// Bits of the keyboard flag byte.
constexpr std::uint8_t capsLockBit = 0x40;
constexpr std::uint8_t numLockBit = 0x20;
constexpr std::uint8_t scrollLockBit = 0x10;

}  // namespace

void LinuxSpeaker::startTone(int frequencyHz, std::chrono::milliseconds length) {
    console_.tone(frequencyHz, length);
}

void LinuxSpeaker::bell() {
    ::beep();
}

void LinuxLocks::setFlags(std::uint8_t flags) {
    const bool capsLock = (flags & capsLockBit) != 0;
    if (console_.setLocks(capsLock, (flags & numLockBit) != 0, (flags & scrollLockBit) != 0)) {
        // The console itself now gives capitals.
        decoder_.setCapsLock(false);
        return;
    }
    decoder_.setCapsLock(capsLock);
}

}  // namespace varno
