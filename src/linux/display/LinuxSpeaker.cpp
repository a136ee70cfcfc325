#include "linux/display/LinuxSpeaker.h"

#include <unistd.h>

#include "linux/display/Terminfo.h"

namespace varno {

namespace {

// The terminal's bell, or the bell character where its description has none.
std::string terminalBell() {
    std::string bell = capability("bel");
    return bell.empty() ? std::string(1, '\a') : bell;
}

}  // namespace

LinuxSpeaker::LinuxSpeaker(LinuxTextConsole& console, TerminalOutput& output)
    : console_(console), output_(output), bell_(terminalBell()) {}

void LinuxSpeaker::startTone(int frequencyHz, std::chrono::milliseconds length) {
    console_.tone(frequencyHz, length);
}

void LinuxSpeaker::bell() {
    output_.ringBell(bell_);
}

}  // namespace varno
