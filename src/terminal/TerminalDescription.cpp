/*
 * Maps the capability enums to their terminfo names and turns a capability's stored string into
 * bytes ready to send. The name tables are indexed by enum value, so tables and enums must change
 * together. padding() gathers the line speed and the description's padding capabilities into a
 * Padding, whose apply() strips each "$<...>" delay from a string and puts pad characters in its
 * place where the line needs them.
 */
#include "terminal/TerminalDescription.h"

namespace varno {

namespace {

// Entries must stand in the order of TermString. The assertion below checks only the count, so two
// swapped names would still compile.
constexpr const char* stringNames[] = {
    "cup",
    "hpa",
    "vpa",
    "cr",
    "cud1",
    "ind",
    "cub1",
    "cuf1",
    "cuf",
    "el",
    "clear",
    "ed",
    "bold",
    "sgr0",
    "setaf",
    "setab",
    "op",
    "bel",
    "pad",
    "RGB",
    "smcup",
    "rmcup",
    "smkx",
    "rmkx",
    "smm",
    "cnorm",
    "Ss",
    "Cs",
    "Cr",
    // Keys.
    "kcuu1",
    "kcud1",
    "kcuf1",
    "kcub1",
    "khome",
    "kfnd",
    "kend",
    "kslt",
    "kich1",
    "kdch1",
    "kpp",
    "knp",
    "kcbt",
    "kLFT5",
    "kRIT5",
    "kHOM5",
    "kEND5",
    "kUP5",
    "kDN5",
    "kPRV5",
    "kNXT5",
    "kIC5",
    "kDC5",
    "kf1",
    "kf2",
    "kf3",
    "kf4",
    "kf5",
    "kf6",
    "kf7",
    "kf8",
    "kf9",
    "kf10",
    "kf11",
    "kf12",
    "kbs",
    "kent",
    "ka1",
    "ka3",
    "kb2",
    "kc1",
    "kc3",
    "ka2",
    "kb1",
    "kb3",
    "kc2",
    "kpZRO",
    "kp5",
    "kpDOT",
    "kpCMA",
    "kpADD",
    "kpSUB",
    "kpMUL",
    "kpDIV",
};
static_assert(std::size(stringNames) == static_cast<std::size_t>(TermString::Count));

// "RGB" is in all three tables because a description may give it as a flag, a number or a string.
constexpr const char* flagNames[] = {"am", "xenl", "bce", "msgr", "xon", "npc", "RGB"};
static_assert(std::size(flagNames) == static_cast<std::size_t>(TermFlag::Count));

constexpr const char* numberNames[] = {"colors", "ncv", "lines", "cols", "pb", "RGB"};
static_assert(std::size(numberNames) == static_cast<std::size_t>(TermNumber::Count));

// The bits a character takes on the line, as the padding is counted.
constexpr long bitsPerCharacter = 9;
constexpr long millisecondsPerSecond = 1000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

const char* terminfoName(TermString capability) {
    return stringNames[static_cast<std::size_t>(capability)];
}
const char* terminfoName(TermFlag capability) {
    return flagNames[static_cast<std::size_t>(capability)];
}
const char* terminfoName(TermNumber capability) {
    return numberNames[static_cast<std::size_t>(capability)];
}

// Null means the capability is absent, which differs from an empty string. The pointer is into
// this description's own storage, so it must not outlive it.
const char* TerminalDescription::string(TermString capability) const {
    const std::optional<std::string>& value = strings_[index(capability)];
    return value ? value->c_str() : nullptr;
}

std::string TerminalDescription::sendable(TermString capability) const {
    const char* value = string(capability);
    return value != nullptr ? sendable(value) : std::string();
}

Padding TerminalDescription::padding() const {
    Padding padding;
    padding.flowControl = flag(TermFlag::FlowControl);
    padding.paddingSpeed = number(TermNumber::PaddingSpeed);
    padding.baudRate = baudRate_;
    padding.noPadCharacter = flag(TermFlag::NoPadCharacter);
    // Only the first byte counts; an absent or empty string leaves Padding's default character.
    if (const char* pad = string(TermString::PadCharacter); pad != nullptr && *pad != '\0') {
        padding.padCharacter = *pad;
    }
    return padding;
}

std::string Padding::apply(std::string_view value) const {
    // Governs delays without "/": flow control or a padding speed of 0 turns them off, as does a
    // line slower than that speed.
    const bool padsNormally = !flowControl && baudRate >= paddingSpeed && paddingSpeed != 0;
    std::string bytes;
    bytes.reserve(value.size());
    std::size_t at = 0;
    while (at < value.size()) {
        const char c = value[at];
        if (c != '$' || at + 1 >= value.size() || value[at + 1] != '<') {
            bytes.push_back(c);
            ++at;
            continue;
        }
        const std::size_t close = value.find('>', at + 2);
        std::size_t p = at + 2;
        // The npos test comes first: once a '>' is known to follow, value[p] exists, and the scans
        // below stop there at the latest.
        if (close == std::string_view::npos || (!isDigit(value[p]) && value[p] != '.')) {
            // Not a delay: the characters as they are.
            bytes += "$<";
            at += 2;
            continue;
        }
        // Tenths of a millisecond.
        long tenths = 0;
        while (isDigit(value[p])) {
            tenths = tenths * 10 + (value[p] - '0');
            ++p;
        }
        tenths *= 10;
        if (value[p] == '.') {
            ++p;
            // Only the first decimal counts: "2.57" gives 25 tenths.
            if (isDigit(value[p])) {
                tenths += value[p] - '0';
                ++p;
            }
            while (isDigit(value[p])) {
                ++p;
            }
        }
        bool mandatory = false;
        while (value[p] == '*' || value[p] == '/') {
            // "*": per line affected, and one line is.
            mandatory = mandatory || value[p] == '/';
            ++p;
        }
        // Skips to after the '>', so a delay never reaches the output, even when no padding
        // replaces it.
        at = close + 1;
        if (tenths <= 0 || !(mandatory || padsNormally) || noPadCharacter) {
            continue;
        }
        // Fractions are cut twice: at 9600 baud "$<5.5>" becomes 5 ms, then 48000 / 9000 gives 5
        // characters.
        const long milliseconds = tenths / 10;
        const long count = milliseconds * baudRate / (bitsPerCharacter * millisecondsPerSecond);
        bytes.append(static_cast<std::size_t>(count), padCharacter);
    }
    return bytes;
}

}  // namespace varno
