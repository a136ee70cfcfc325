#pragma once
#include <cstdint>
#include <string>

#include "platform/KeyCodes.h"

namespace varno {

// One key as the keyboard hands it on: a code page 437 character, or a key
// that produces none (a cursor, function or Alt key) by its PC scan code.
struct Key {
    enum class Kind : std::uint8_t { Character, Extended };

    Kind kind = Kind::Character;
    std::uint8_t code = 0;  // the character, or the scan code

    static constexpr Key character(char c) {
        return Key{Kind::Character, static_cast<std::uint8_t>(c)};
    }
    static constexpr Key character(std::uint8_t c) { return Key{Kind::Character, c}; }
    static constexpr Key extended(std::uint8_t scanCode) { return Key{Kind::Extended, scanCode}; }

    constexpr bool isExtended() const { return kind == Kind::Extended; }
    constexpr bool is(char c) const {
        return kind == Kind::Character && code == static_cast<std::uint8_t>(c);
    }
    // Ctrl+C, the break.
    constexpr bool isBreak() const { return is(ch::CtrlC); }

    // The key text the screens compare: the character, or the character 0
    // and the scan code.
    std::string text() const {
        if (isExtended()) {
            return std::string{'\0', static_cast<char>(code)};
        }
        return std::string(1, static_cast<char>(code));
    }

    friend constexpr bool operator==(Key, Key) = default;
};

}  // namespace varno
