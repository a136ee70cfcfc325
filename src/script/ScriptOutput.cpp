/*
 * Renders numbers and texts in the forms the script commands write as CSV and JSON.
 */
#include "script/ScriptOutput.h"

#include <charconv>
#include <cmath>

#include "numbers/NumberRendering.h"

namespace varno {

std::string moneyText(double amount) {
    return centsRendering(amount);
}

std::string countText(double value) {
    // Below 1e15 a whole double is exact and fits a long long. Without this case 100000 would come
    // out as "1e+05", its shortest form. NaN fails the test and falls through.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        return std::to_string(static_cast<long long>(value));
    }
    return shortestText(value);
}

std::string shortestText(double value) {
    // The shortest form of a double takes at most 24 characters, so it fits.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 on are copied and not taken for control codes.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (code < 0x20) {
            constexpr const char* hex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += hex[code >> 4];
            quoted += hex[code & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace varno
