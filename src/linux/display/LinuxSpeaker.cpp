#include "linux/display/LinuxSpeaker.h"

#include <unistd.h>

#include "linux/display/Terminfo.h"
#include "linux/system/BoundedWrite.h"

namespace varno {

namespace {

// The terminal's bell, or the bell character where its description has none.
std::string terminalBell() {
    std::string bell = capability("bel");
    return bell.empty() ? std::string(1, '\a') : bell;
}

}  // namespace

LinuxSpeaker::LinuxSpeaker(LinuxTextConsole& console) : console_(console), bell_(terminalBell()) {}

void LinuxSpeaker::startTone(int frequencyHz, std::chrono::milliseconds length) {
    console_.tone(frequencyHz, length);
}

void LinuxSpeaker::bell() {
    writeAll(STDOUT_FILENO, bell_);
}

}  // namespace varno
