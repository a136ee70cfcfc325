#include "linux/input/LinuxLocks.h"

namespace varno {

namespace {

// Bits of the keyboard flag byte.
constexpr std::uint8_t capsLockBit = 0x40;
constexpr std::uint8_t numLockBit = 0x20;
constexpr std::uint8_t scrollLockBit = 0x10;

}  // namespace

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
