/*
 * Decodes UTF-8 strictly into one char32_t a character, and encodes such characters again through
 * the platform's appendUtf8. Decoding never fails: a byte that cannot be used becomes a
 * replacement character and reading goes on at the next one.
 */
#include "pdf/Utf8.h"

#include <cstdint>

#include "platform/Utf8.h"

namespace varno::pdf {

namespace {

constexpr char32_t replacementCharacter = U'\uFFFD';
constexpr char32_t largestCharacter = 0x10FFFF;
constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The number of bytes a character starting with `lead` has, 0 for a byte
// that starts none.
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms of characters below 0x80; above 0xF4, every
    // form would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The smallest character each length may stand for; below it the form is overlong.
constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so this is always room enough.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = sequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++at;
            continue;
        }
        // The length is checked against the text's end first, which keeps the loop below inside
        // the text.
        bool valid = length != 0 && at + length <= text.size();
        // The mask keeps the lead's own bits: for E2 82 AC it is 0x0F, leaving 2, and the two
        // continuations make it 0x82, then 0x20AC.
        char32_t character = length == 0 ? 0 : lead & (0x7F >> length);
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto byte = static_cast<std::uint8_t>(text[at + i]);
            valid = isContinuation(byte);
            character = (character << 6) | (byte & 0x3F);
        }
        valid = valid && character >= smallestOfLength[length] && character <= largestCharacter &&
                (character < firstSurrogate || character > lastSurrogate);
        if (valid) {
            out.push_back(character);
            at += length;
        } else {
            out.push_back(replacementCharacter);
            // Only one byte is skipped, so a valid character right after a broken one is kept: E2
            // 82 41 gives two U+FFFD and "A".
            ++at;
        }
    }
    return out;
}

std::string encodeUtf8(std::u32string_view characters) {
    std::string out;
    for (const char32_t character : characters) {
        appendUtf8(out, character);
    }
    return out;
}

}  // namespace varno::pdf
