/*
 * Converts printed codes to UTF-8 and releases the text at line feeds. After a form feed, line
 * ends gather in heldLineEnds_ instead of pending_, and the next other character puts them back in
 * order before itself. Finishing empties both, so the object can take another job.
 */
#include "printing/JobText.h"

#include <utility>

#include "platform/CodePage437.h"
#include "platform/Utf8.h"

namespace varno {

namespace {

constexpr std::uint8_t firstHighCode = 0x80;
constexpr std::uint8_t carriageReturn = '\r';
constexpr std::uint8_t lineFeed = '\n';
constexpr std::uint8_t formFeed = '\f';

}  // namespace

std::string spoolerBytes(std::uint8_t code) {
    if (code < firstHighCode) {
        return std::string(1, static_cast<char>(code));
    }
    std::string out;
    appendUtf8(out, cp437ToUnicode(code));
    return out;
}

std::optional<std::string> JobText::add(std::uint8_t code) {
    const bool lineEnd = code == carriageReturn || code == lineFeed;
    if (afterFormFeed_ && lineEnd) {
        heldLineEnds_.push_back(static_cast<char>(code));
    } else {
        if (afterFormFeed_) {
            // Something follows the form feed: its line ends are printed after all.
            pending_ += heldLineEnds_;
            heldLineEnds_.clear();
            afterFormFeed_ = false;
        }
        pending_ += spoolerBytes(code);
        afterFormFeed_ = code == formFeed;
    }
    // A held line feed also releases what precedes it: for "A", form feed, CR, LF this returns "A"
    // and the form feed, while CR and LF stay held.
    if (code != lineFeed || pending_.empty()) {
        return std::nullopt;
    }
    return std::exchange(pending_, {});
}

std::string JobText::finish() {
    heldLineEnds_.clear();
    afterFormFeed_ = false;
    return std::exchange(pending_, {});
}

}  // namespace varno
