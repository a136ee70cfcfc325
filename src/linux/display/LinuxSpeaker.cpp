#include "linux/display/LinuxSpeaker.h"

#include <curses.h>

namespace varno {

void LinuxSpeaker::startTone(int frequencyHz, std::chrono::milliseconds length) {
    console_.tone(frequencyHz, length);
}

void LinuxSpeaker::bell() {
    ::beep();
}

}  // namespace varno
