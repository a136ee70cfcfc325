/*
 * Drives the console of one descriptor through ioctl calls. The constructor asks for the keyboard
 * type once, and where that fails the other calls do nothing.
 */
#include "linux/system/LinuxTextConsole.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>

namespace varno {

namespace {

// The PC timer's input clock, which a tone's period is counted in.
constexpr long timerHz = 1193180;
constexpr long largestCount = 0xFFFF;
constexpr long longestToneMs = 0xFFFF;

}  // namespace

LinuxTextConsole::LinuxTextConsole(int fd) : fd_(fd) {
    char type = 0;
    present_ = ioctl(fd_, KDGKBTYPE, &type) == 0;
}

bool LinuxTextConsole::setLocks(bool capsLock, bool numLock, bool scrollLock) {
    if (!present_) {
        return false;
    }
    const unsigned long flags =
        (capsLock ? LED_CAP : 0) | (numLock ? LED_NUM : 0) | (scrollLock ? LED_SCR : 0);
    return ioctl(fd_, KDSKBLED, flags) == 0;
}

void LinuxTextConsole::tone(int frequencyHz, std::chrono::milliseconds length) {
    if (!present_ || frequencyHz <= 0) {
        return;
    }
    const long count = timerHz / frequencyHz;
    const long ms = length.count();
    // The count must fit 16 bits: 18 Hz gives 66287 and is dropped, 19 Hz gives 62798 and sounds;
    // above timerHz it is 0.
    if (count <= 0 || count > largestCount || ms <= 0) {
        return;
    }
    // Milliseconds go in the high 16 bits, the count in the low: 1000 Hz for 200 ms is 200 << 16 |
    // 1193.
    const unsigned long argument = (static_cast<unsigned long>(std::min(ms, longestToneMs)) << 16) |
                                   static_cast<unsigned long>(count);
    ioctl(fd_, KDMKTONE, argument);
}

}  // namespace varno
