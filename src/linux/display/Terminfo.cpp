#include "linux/display/Terminfo.h"

#include <term.h>

namespace varno {

namespace {

// Where tputs puts the bytes of the string it is expanding; one thread.
std::string* expansion = nullptr;

int appendByte(int byte) {
    expansion->push_back(static_cast<char>(byte));
    return byte;
}

}  // namespace

const char* terminfoString(const char* name) {
    const char* value = tigetstr(name);
    // (char*) -1 marks a name that is not a string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return nullptr;
    }
    return value;
}

bool terminfoFlag(const char* name) {
    return tigetflag(name) == 1;
}

int terminfoNumber(const char* name) {
    const int value = tigetnum(name);
    return value >= 0 ? value : -1;
}

std::string sendable(const char* value) {
    std::string bytes;
    if (value == nullptr) {
        return bytes;
    }
    expansion = &bytes;
    tputs(value, 1, appendByte);
    expansion = nullptr;
    return bytes;
}

std::string capability(const char* name) {
    return sendable(terminfoString(name));
}

}  // namespace varno
