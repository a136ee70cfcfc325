#pragma once
// Fuzz input read as keys: the byte 0 and the byte after it make one extended
// key (the character 0 and a scan code); every other byte is one character key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varno::fuzz {

inline std::vector<std::string> keyTexts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0 && k + 1 < size) {
            keys.push_back(std::string{'\0', static_cast<char>(data[k + 1])});
            ++k;
        } else {
            keys.push_back(std::string(1, static_cast<char>(data[k])));
        }
    }
    return keys;
}

}  // namespace varno::fuzz
