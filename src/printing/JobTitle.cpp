#include "printing/JobTitle.h"

#include <cstdint>

#include "platform/CodePage437.h"
#include "platform/Utf8.h"

namespace varno {

namespace {

constexpr const char* titleStart = "VARNO report ";
constexpr const char* timeFormat = "%Y-%m-%d %H:%M:%S";
// "yyyy-mm-dd hh:mm:ss".
constexpr std::size_t timeLength = 19;

constexpr std::uint8_t firstPrintable = 0x20;
constexpr std::uint8_t deleteCode = 0x7f;
constexpr std::uint8_t nonBreakingSpace = 0xff;

// The name's printable characters in UTF-8: the control codes go, and the
// non-breaking space becomes a blank.
std::string printableName(std::string_view name) {
    std::string out;
    for (char c : name) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < firstPrintable || code == deleteCode) {
            continue;
        }
        if (code == nonBreakingSpace) {
            out.push_back(' ');
        } else if (code < deleteCode) {
            out.push_back(c);
        } else {
            appendUtf8(out, cp437ToUnicode(code));
        }
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

// The text cut to at most `length` bytes without splitting a UTF-8 character.
std::string shortened(std::string text, std::size_t length) {
    if (text.size() <= length) {
        return text;
    }
    std::size_t cut = length;
    // Continuation bytes are 10xxxxxx: step back to the start of a character.
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::string printJobTitle(std::string_view name, const std::tm& started) {
    char time[timeLength + 1];
    std::strftime(time, sizeof time, timeFormat, &started);
    const std::string start = titleStart + std::string(time);
    const std::string reduced = printableName(name);
    if (reduced.empty()) {
        return start;
    }
    return start + " " + shortened(reduced, longestJobTitle - start.size() - 1);
}

}  // namespace varno
