#pragma once
// Code page 437, the program's character set, and Unicode, the terminal's.
#include <cstdint>
#include <optional>

namespace varno {

// The Unicode character a code page 437 code stands for on the screen; the
// codes 1-31 and 127 are their glyphs (☺ ☻ ♥ ... ⌂), code 0 a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a Unicode character, if the code page has one.
// Characters below 128 are their own codes.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace varno
