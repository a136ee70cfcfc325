#pragma once
// Keys in test failure messages: the character (control characters as \xNN)
// or the scan code, instead of the bytes of the struct.
#include <ostream>

#include "platform/Key.h"

namespace varno {

inline void PrintTo(const Key& key, std::ostream* out) {
    const unsigned code = key.code;
    if (key.isExtended()) {
        *out << "(scan code " << code << ")";
    } else if (code < 0x20 || code >= 0x7f) {
        *out << "'\\x" << std::hex << code << std::dec << "'";
    } else {
        *out << "'" << static_cast<char>(code) << "'";
    }
}

}  // namespace varno
