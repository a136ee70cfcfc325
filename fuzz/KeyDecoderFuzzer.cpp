// The key decoder fed any bytes, cut into reads anywhere, with the Esc
// timeout running out between some of them. The keys do not depend on where
// the reads end: the same bytes fed whole give the same keys, and a timeout
// parts the bytes as if each part were fed to a decoder of its own. No key is
// made of nothing, and once the time has run out nothing is left begun: a
// known sequence then decodes to its key, wherever it is cut. Bytes that are
// no sequence come out as characters, one each, in order.
//
// The input: an options byte (bit 0 Latin-1 instead of UTF-8, bit 1 Caps
// Lock, bit 2 the strings of a terminal description), a byte choosing a known
// sequence and one choosing where to cut it, the number of cut bytes and the
// cut bytes (each: a read's length in the low six bits, and in the top two
// what follows it), then the bytes the terminal sends.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "KeyScript.h"
#include "platform/CodePage437.h"
#include "platform/KeyCodes.h"
#include "terminal/KeyDecoder.h"
#include "terminal/TerminalDescription.h"

namespace {

using namespace std::chrono_literals;
using varno::DecodedKey;
using varno::Key;
using varno::KeyDecoder;
using varno::SteadyTime;
using varno::fuzz::quoted;
using varno::fuzz::shownKey;
using Keys = std::vector<DecodedKey>;

constexpr std::uint8_t latin1Option = 0x01;
constexpr std::uint8_t capsLockOption = 0x02;
constexpr std::uint8_t describedOption = 0x04;
constexpr std::size_t headerSize = 4;
constexpr std::uint8_t readLengthBits = 0x3F;
constexpr std::uint8_t escapeByte = 0x1B;

// What follows a read.
enum class After {
    Soon,            // the next read, a little later
    NearlyTimedOut,  // time passes up to just before the deadline
    TimedOut,        // the Esc timeout runs out
    AtOnce,          // the next read, at the same moment
};

struct Read {
    std::string_view bytes;
    After after;
};

// A terminal description whose strings fall in every way among the fixed
// forms: new ones, one like a fixed form, ones beginning a fixed form, one
// a fixed form begins with (which the fixed form keeps), single bytes, an
// 8-bit control sequence.
const std::map<std::string, std::string> description = {
    {"kb2", "\x1b[G"},
    {"kcbt", "\x1b\t"},
    {"kcuu1", "\033A"},
    {"kc1", "\x1b?p"},
    {"kdch1", "\x7f"},
    {"kcub1", "\b"},
    {"kf6", "\x1b[2"},
    {"kent", "\x1b[1;5"},
    {"ka1", "\x1bOq"},
    {"khome", "\x1b[1~"},
    {"kf8",
     "\x9b"
     "19~"},
    {"kf9", "\x1bO"},
};

const char* describedString(varno::TermString capability) {
    auto found = description.find(varno::terminfoName(capability));
    return found != description.end() ? found->second.c_str() : nullptr;
}

// The terminal description holding those strings.
varno::TerminalDescription describedTerminal() {
    varno::TerminalDescription terminal;
    for (std::size_t i = 0; i < static_cast<std::size_t>(varno::TermString::Count); ++i) {
        const auto capability = static_cast<varno::TermString>(i);
        if (const char* bytes = describedString(capability)) {
            terminal.set(capability, bytes);
        }
    }
    return terminal;
}

struct Options {
    bool utf8 = true;
    bool capsLock = false;
    bool described = false;
};

KeyDecoder makeDecoder(const Options& options) {
    KeyDecoder decoder(options.utf8);
    decoder.setCapsLock(options.capsLock);
    if (options.described) {
        decoder.addTerminalKeys(describedTerminal());
    }
    return decoder;
}

std::string shown(const Keys& keys) {
    std::string text;
    for (const DecodedKey& key : keys) {
        text += key.refused ? "(refused) " : shownKey(key.key) + " ";
    }
    return text;
}

void append(Keys& keys, const Keys& more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

// The sequences the decoder knows and their keys: the fixed forms first, then
// the description's strings where the bytes are new.
std::map<std::string, Key> sequencesKnown(bool described) {
    std::map<std::string, Key> known;
    for (const varno::KeyBinding& binding : varno::keyTable()) {
        for (std::string_view sequence : binding.sequences) {
            if (!sequence.empty()) {
                known.emplace(std::string(sequence), binding.result);
            }
        }
    }
    if (described) {
        for (const varno::KeyBinding& binding : varno::keyTable()) {
            if (const char* bytes = describedString(binding.capability)) {
                known.emplace(bytes, binding.result);
            }
        }
    }
    return known;
}

const std::map<std::string, Key>& knownSequences(const Options& options) {
    static const std::map<std::string, Key> plain = sequencesKnown(false);
    static const std::map<std::string, Key> described = sequencesKnown(true);
    return options.described ? described : plain;
}

// The bytes of a part fed whole to a decoder of its own (a copy of a new
// one), then the timeout.
Keys decodedWhole(const KeyDecoder& newDecoder, std::string_view bytes) {
    KeyDecoder decoder = newDecoder;
    const SteadyTime start{0};
    Keys keys = decoder.feed(bytes, start);
    append(keys, decoder.elapse(start + KeyDecoder::escapeTimeout));
    FUZZ_CHECK(!decoder.pending(), "left begun after " + quoted(bytes));
    return keys;
}

// A moment a little after `now` but before the decoder's deadline.
SteadyTime soonAfter(const KeyDecoder& decoder, SteadyTime now) {
    const SteadyTime later = now + 1ms;
    const std::optional<SteadyTime> deadline = decoder.deadline();
    return deadline && later >= *deadline ? now : later;
}

// The known sequence cut in two, on a decoder with nothing begun: its key,
// at once unless the sequence begins a longer one, and nothing else.
void checkKnownSequence(KeyDecoder& decoder, SteadyTime now,
                        const std::map<std::string, Key>& known, std::uint8_t choice,
                        std::uint8_t cut) {
    auto chosen = known.begin();
    std::advance(chosen, choice % known.size());
    const std::string& sequence = chosen->first;
    const std::size_t split = cut % (sequence.size() + 1);
    auto next = std::next(chosen);
    const bool beginsALongerOne = next != known.end() && next->first.starts_with(sequence);

    Keys keys = decoder.feed(std::string_view(sequence).substr(0, split), now);
    now = soonAfter(decoder, now);
    append(keys, decoder.elapse(now));
    append(keys, decoder.feed(std::string_view(sequence).substr(split), now));
    const Keys expected{DecodedKey{chosen->second, false}};
    const auto seen = [&] {
        return quoted(sequence) + " cut at " + std::to_string(split) + " gives " + shown(keys);
    };
    if (!beginsALongerOne) {
        FUZZ_CHECK(keys == expected, seen());
        FUZZ_CHECK(!decoder.pending(), seen());
    }
    append(keys, decoder.elapse(now + KeyDecoder::escapeTimeout));
    FUZZ_CHECK(keys == expected, seen());
}

// The key a byte that begins no sequence gives on its own.
DecodedKey characterKey(const Options& options, std::uint8_t byte) {
    if (byte == 0) {
        return DecodedKey{Key::extended(varno::scan::CtrlAt), false};
    }
    if (byte == 0x7F) {
        return DecodedKey{Key::character(varno::ch::Backspace), false};
    }
    std::uint8_t code = byte;
    if (byte >= 0x80) {
        const std::optional<std::uint8_t> cp437 = varno::unicodeToCp437(byte);
        if (!cp437) {
            return DecodedKey{Key{}, true};
        }
        code = *cp437;
    }
    const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (options.capsLock && letter) {
        code ^= 0x20;
    }
    return DecodedKey{Key::character(code), false};
}

// The stream without Esc (and, in UTF-8, without the bytes of characters
// beyond ASCII): every byte is a key of its own, at once.
void checkCharacters(const Options& options, const KeyDecoder& newDecoder,
                     std::string_view stream) {
    KeyDecoder decoder = newDecoder;
    SteadyTime now{0};
    for (char c : stream) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == escapeByte || (options.utf8 && byte >= 0x80)) {
            continue;
        }
        const Keys keys = decoder.feed(std::string_view(&c, 1), now);
        const Keys expected{characterKey(options, byte)};
        FUZZ_CHECK(keys == expected, "byte " + quoted(std::string_view(&c, 1)) + " gives " +
                                         shown(keys) + " instead of " + shown(expected));
        FUZZ_CHECK(!decoder.pending(), "begun after " + quoted(std::string_view(&c, 1)));
        now += 1ms;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < headerSize) {
        return 0;
    }
    Options options;
    options.utf8 = (data[0] & latin1Option) == 0;
    options.capsLock = (data[0] & capsLockOption) != 0;
    options.described = (data[0] & describedOption) != 0;
    const std::uint8_t knownChoice = data[1];
    const std::uint8_t knownCut = data[2];
    const std::size_t cutCount = std::min<std::size_t>(data[3], size - headerSize);
    const std::uint8_t* cuts = data + headerSize;
    const std::string_view stream(reinterpret_cast<const char*>(cuts + cutCount),
                                  size - headerSize - cutCount);

    // The stream cut into reads; the rest after the last cut is one read.
    std::vector<Read> reads;
    std::size_t at = 0;
    for (std::size_t k = 0; k < cutCount && at < stream.size(); ++k) {
        const std::size_t length =
            std::min<std::size_t>(cuts[k] & readLengthBits, stream.size() - at);
        reads.push_back(Read{stream.substr(at, length), static_cast<After>(cuts[k] >> 6)});
        at += length;
    }
    reads.push_back(Read{stream.substr(at), After::TimedOut});

    // The reads fed to one decoder as the keyboard feeds them; the parts
    // between timeouts fed whole to decoders of their own.
    const KeyDecoder newDecoder = makeDecoder(options);
    KeyDecoder decoder = newDecoder;
    SteadyTime now{1000};
    Keys keys;
    Keys expected;
    std::string part;
    for (const Read& read : reads) {
        append(keys, decoder.feed(read.bytes, now));
        part += read.bytes;
        FUZZ_CHECK(decoder.pending() == decoder.deadline().has_value(),
                   "pending and deadline disagree after " + quoted(part));
        switch (read.after) {
            case After::Soon:
                now = soonAfter(decoder, now);
                append(keys, decoder.elapse(now));
                break;
            case After::NearlyTimedOut:
                if (const std::optional<SteadyTime> deadline = decoder.deadline()) {
                    now = std::max(now, *deadline - 1ms);
                    const Keys early = decoder.elapse(now);
                    FUZZ_CHECK(early.empty(), "keys before the deadline after " + quoted(part));
                }
                break;
            case After::TimedOut:
                now += KeyDecoder::escapeTimeout;
                append(keys, decoder.elapse(now));
                FUZZ_CHECK(!decoder.pending(), "left begun after the timeout: " + quoted(part));
                append(expected, decodedWhole(newDecoder, part));
                part.clear();
                now += 1ms;
                break;
            case After::AtOnce:
                break;
        }
    }
    FUZZ_CHECK(keys == expected, "reads of " + quoted(stream) + " give " + shown(keys) +
                                     "; fed whole: " + shown(expected));
    FUZZ_CHECK(keys.size() <= stream.size(),
               quoted(stream) + " gives more keys than bytes: " + shown(keys));

    checkKnownSequence(decoder, now, knownSequences(options), knownChoice, knownCut);
    if (!options.described) {
        checkCharacters(options, newDecoder, stream);
    }
    return 0;
}
