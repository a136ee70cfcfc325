#pragma once
// UTF-8, the text of a print job, and the characters a page's cells hold.
#include <string>
#include <string_view>

namespace varno::pdf {

// The characters of UTF-8 text; each byte that starts no valid character
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut off)
// becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// The UTF-8 text of the characters.
std::string encodeUtf8(std::u32string_view characters);

}  // namespace varno::pdf
