#pragma once
// What the fuzz targets share: a property check that stops the run with a
// message, and a printable form of odd texts for that message.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace varno::fuzz {

// A text with every byte outside printable ASCII shown as \xNN, in quotes.
inline std::string quoted(std::string_view text) {
    std::string shown = "\"";
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        }
    }
    return shown + "\"";
}

// A double with all its digits and its bit pattern.
inline std::string shownDouble(double value) {
    unsigned long long bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[80];
    std::snprintf(text, sizeof text, "%.17g (bits 0x%016llX)", value, bits);
    return text;
}

// A property that does not hold: say which and abort, so that libFuzzer keeps
// the input as a crash.
[[noreturn]] inline void propertyFailed(const char* property, const std::string& detail) {
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n  %s\n", property, detail.c_str());
    std::abort();
}

}  // namespace varno::fuzz

// Checks one property of the input; `detail` is built only when it fails.
#define FUZZ_CHECK(condition, detail)                            \
    do {                                                         \
        if (!(condition)) {                                      \
            ::varno::fuzz::propertyFailed(#condition, (detail)); \
        }                                                        \
    } while (false)
