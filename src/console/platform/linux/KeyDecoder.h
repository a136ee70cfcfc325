#pragma once
// Turns what the terminal sends (bytes, and the key codes ncurses has already
// decoded) into the program's key texts: one code page 437 character, or the
// character 0 followed by a PC scan code.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varno {

// The key text a key of the table gives.
struct KeyResult {
    bool extended = false;  // true: the character 0 and the scan code
    std::uint8_t code = 0;  // the character, or the scan code

    std::string text() const;
};

// One key of the table, with every way a terminal reports it.
struct KeyBinding {
    KeyResult result;
    // The fixed ncurses key code (KEY_LEFT ...), or 0.
    int cursesCode = 0;
    // A terminfo capability whose ncurses key code is known only once the
    // terminal is set up (kLFT5 ...), or nullptr.
    const char* capability = nullptr;
    // Escape sequences read byte by byte when ncurses passes them through
    // (the common xterm forms, the keypad in application mode).
    std::array<std::string_view, 4> sequences{};
};

// The one table of keys that arrive as ncurses key codes or escape sequences.
std::span<const KeyBinding> keyTable();

// One thing the decoder made of the input: a key text, or a character that
// has no code page 437 code (refused with the bell).
struct DecodedKey {
    std::string text;
    bool refused = false;

    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
  public:
    // With utf8 false the bytes 128-255 are Latin-1 characters.
    explicit KeyDecoder(bool utf8 = true);

    // Takes one input: a byte 0-255 or an ncurses key code (KEY_MIN or more).
    std::vector<DecodedKey> feed(int input);
    // True while an escape sequence or a UTF-8 character has begun.
    bool pending() const { return state_ != State::Ground; }
    // The rest of a begun sequence did not come in time: what was read
    // counts as typed (a lone Esc is the Esc key).
    std::vector<DecodedKey> expire();
    // Ties a key code that ncurses assigned at run time to a key.
    void bindCursesCode(int code, KeyResult result);
    // While the program has Caps Lock on, typed letters change case, so that
    // letters come as capitals unless Shift is held.
    void setCapsLock(bool on) { capsLock_ = on; }
    bool capsLock() const { return capsLock_; }
    // Drops a begun sequence.
    void reset();

  private:
    enum class State { Ground, Escape, ControlSequence, SingleShift, Utf8 };

    void ground(int input, std::vector<DecodedKey>& out);
    void escape(int input, std::vector<DecodedKey>& out);
    void sequence(int input, std::vector<DecodedKey>& out);
    void utf8(int input, std::vector<DecodedKey>& out);
    void character(std::uint8_t code, std::vector<DecodedKey>& out);
    void finishSequence(std::vector<DecodedKey>& out);

    bool utf8Input_;
    bool capsLock_ = false;
    State state_ = State::Ground;
    std::string sequence_;
    char32_t utf8Value_ = 0;
    int utf8Missing_ = 0;
    std::map<int, KeyResult> byCode_;
    std::map<std::string, KeyResult, std::less<>> bySequence_;
};

}  // namespace varno
