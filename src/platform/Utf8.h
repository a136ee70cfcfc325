#pragma once
// UTF-8, the character encoding of the terminal, the printed text and the
// PDF writer's text alike.
#include <string>

namespace varno {

// Appends the UTF-8 form of a Unicode character (one to four bytes).
void appendUtf8(std::string& out, char32_t character);

}  // namespace varno
