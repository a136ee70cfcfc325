#include "linux/display/LinuxSpeaker.h"

#include <unistd.h>

namespace varno {

namespace {

// The terminal's bell, or the bell character where its description has none.
std::string terminalBell(const TerminalDescription& description) {
    std::string bell = description.sendable(TermString::Bell);
    return bell.empty() ? std::string(1, '\a') : bell;
}

}  // namespace

LinuxSpeaker::LinuxSpeaker(LinuxTextConsole& console, TerminalOutput& output,
                           const TerminalDescription& description)
    : console_(console), output_(output), bell_(terminalBell(description)) {}

void LinuxSpeaker::startTone(int frequencyHz, std::chrono::milliseconds length) {
    console_.tone(frequencyHz, length);
}

void LinuxSpeaker::bell() {
    output_.ringBell(bell_);
}

}  // namespace varno
