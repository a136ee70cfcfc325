#pragma once
// Whether the terminal's characters are UTF-8, as the locale's name in the
// environment says. Only the character set is the locale's: numbers, dates
// and messages are the program's own, so the locale itself is loaded only
// where its name does not say.
#include <string_view>

namespace varno {

// What a locale's name ("de_DE.UTF-8", "C", "en_US") tells of its
// character set.
enum class NamedCharacterSet {
    Utf8,
    // Another one: C and POSIX (ASCII), or a named codeset that is not UTF-8.
    Other,
    // Not said: only the locale's own data tells.
    Unknown,
};

NamedCharacterSet characterSetNamed(std::string_view localeName);

// The name the character set is taken from: the first of LC_ALL, LC_CTYPE
// and LANG that is set and not empty, or "" (C).
std::string_view localeNameOfCharacters();

// Whether the characters are UTF-8: from the name, else from the locale
// loaded for LC_CTYPE.
bool charactersAreUtf8();

}  // namespace varno
