#pragma once
// Fuzz input read as keys: the byte 0 and the byte after it make one extended
// key (a scan code); every other byte is one character key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Key.h"

namespace varno::fuzz {

inline std::vector<Key> keysOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0 && k + 1 < size) {
            keys.push_back(Key::extended(data[k + 1]));
            ++k;
        } else {
            keys.push_back(Key::character(data[k]));
        }
    }
    return keys;
}

// A key for a failure message: its character quoted, or its scan code.
inline std::string shownKey(Key key) {
    if (key.isExtended()) {
        return "(scan code " + std::to_string(key.code) + ")";
    }
    return quoted(std::string(1, static_cast<char>(key.code)));
}

}  // namespace varno::fuzz
