/*
 * Answers whether text is UTF-8 from the codeset part of a locale name found in the environment.
 * The C library's locale is loaded only when that name leaves the question open.
 */
#include "linux/system/LocaleCharacterSet.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace varno {

NamedCharacterSet characterSetNamed(std::string_view localeName) {
    if (localeName.empty() || localeName == "C" || localeName == "POSIX") {
        return NamedCharacterSet::Other;
    }
    // language[_territory][.codeset][@modifier]
    const std::size_t dot = localeName.find('.');
    if (dot == std::string_view::npos) {
        return NamedCharacterSet::Unknown;
    }
    // In "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so 5 characters are taken and "UTF-8"
    // becomes "utf8" below. Without an @ the length is huge and substr stops at the end of the
    // name.
    const std::string_view codeset =
        localeName.substr(dot + 1, localeName.find('@', dot) - dot - 1);
    // As the C library normalises it: letters in lower case and digits only.
    std::string normal;
    for (const char c : codeset) {
        if (c >= 'A' && c <= 'Z') {
            normal.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            normal.push_back(c);
        }
    }
    // A name such as "en_US." has a dot but no codeset, so it is left open like one without a dot.
    if (normal.empty()) {
        return NamedCharacterSet::Unknown;
    }
    return normal == "utf8" ? NamedCharacterSet::Utf8 : NamedCharacterSet::Other;
}

std::string_view localeNameOfCharacters() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

bool charactersAreUtf8() {
    switch (characterSetNamed(localeNameOfCharacters())) {
        case NamedCharacterSet::Utf8:
            return true;
        case NamedCharacterSet::Other:
            return false;
        case NamedCharacterSet::Unknown:
            break;
    }
    // Must come before nl_langinfo, which reports on the locale now in force. It changes LC_CTYPE
    // for the whole process; if it fails, the earlier locale stays and is the one asked.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace varno
