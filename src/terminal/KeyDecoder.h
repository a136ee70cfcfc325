#pragma once
// Turns the bytes a terminal sends into the program's keys: a code page 437
// character, or a PC scan code. The decoder
// owns every escape sequence: one table holds the fixed forms that common
// terminals send and the strings the terminal's own description gives its
// keys, and one Esc timeout decides when a begun sequence counts as typed.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Key.h"
#include "terminal/TerminalDescription.h"

namespace varno {

// One key of the table, with every way a terminal reports it.
struct KeyBinding {
    Key result;
    // The capability of the description whose string the terminal in use
    // sends for the key (kcub1, kLFT5, khome, kf1 ...).
    TermString capability;
    // Fixed forms read whatever the terminal's description says: the common
    // xterm forms, the VT220 and Linux console forms, the keypad in
    // application mode.
    std::array<std::string_view, 4> sequences{};
};

// The one table of keys that arrive as escape sequences or other byte strings.
std::span<const KeyBinding> keyTable();

// The PC key of one of xterm's modifier forms of a cursor, editing or
// function key ("ESC [ 1 ; 2 D", "ESC [ 3 ; 5 ~" ...): the whole sequence,
// or nothing when it is no such form.
std::optional<Key> modifiedKey(std::string_view sequence);

// One thing the decoder made of the input: a key, or a character that has no
// code page 437 code (refused with the bell).
struct DecodedKey {
    Key key;
    bool refused = false;

    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
  public:
    // How long the rest of a begun escape sequence (or UTF-8 character) may
    // take to arrive before what came counts as typed: short, so that Esc
    // alone acts at once.
    static constexpr std::chrono::milliseconds escapeTimeout{25};

    // Knows the fixed forms of the table. With utf8 false the bytes 128-255
    // are Latin-1 characters.
    explicit KeyDecoder(bool utf8 = true);

    // Adds a string the terminal sends for a key, unless the table already
    // gives those bytes a meaning: the fixed forms come first (the program
    // itself puts the keypad in application mode, so ESC O p is the keypad's
    // 0 whatever a description calls it), then the strings in the order they
    // were added. An empty string and a lone Esc are ignored (Esc stays the
    // Esc key).
    void addSequence(std::string_view bytes, Key key);
    // Adds the terminal's own string of every key of the table, in the
    // table's order, as its description gives it.
    void addTerminalKeys(const TerminalDescription& description);

    // Takes bytes read from the terminal at `now`, in pieces of any size;
    // each piece gives a begun sequence escapeTimeout more.
    std::vector<DecodedKey> feed(std::string_view bytes, SteadyTime now);
    // Time has passed: once escapeTimeout has gone by since the last bytes,
    // what was begun counts as typed (a lone Esc is the Esc key).
    std::vector<DecodedKey> elapse(SteadyTime now);
    // When what was begun will count as typed; nothing while nothing is begun.
    std::optional<SteadyTime> deadline() const;
    // True while an escape sequence or a UTF-8 character has begun.
    bool pending() const;

    // While the program has Caps Lock on, typed letters change case, so that
    // letters come as capitals unless Shift is held.
    void setCapsLock(bool on) { capsLock_ = on; }
    bool capsLock() const { return capsLock_; }
    // Drops whatever was begun.
    void reset();

  private:
    struct TableMatch {
        const Key* exact = nullptr;  // the bytes are a key of the table
        bool longer = false;         // and they begin a longer one
    };

    void resolve(bool timedOut, std::vector<DecodedKey>& out);
    TableMatch lookUp(std::string_view bytes) const;
    std::size_t longestKeyWithin(std::string_view bytes) const;
    std::size_t escape(bool timedOut, std::vector<DecodedKey>& out);
    std::size_t controlSequence(bool timedOut, std::vector<DecodedKey>& out);
    void ground(std::uint8_t byte, std::vector<DecodedKey>& out);
    bool continueUtf8(std::uint8_t byte, std::vector<DecodedKey>& out);
    bool swallow(std::uint8_t byte);
    void character(std::uint8_t code, std::vector<DecodedKey>& out);

    bool utf8Input_;
    bool capsLock_ = false;
    std::map<std::string, Key, std::less<>> sequences_;
    // The bytes of a begun sequence, not yet decided.
    std::string pending_;
    // Inside a control sequence too long to be a key, up to its final byte.
    bool swallowing_ = false;
    char32_t utf8Value_ = 0;
    int utf8Missing_ = 0;
    SteadyTime lastInputAt_{0};
};

}  // namespace varno
