#include "terminal/KeyDecoder.h"

#include "platform/CodePage437.h"
#include "platform/KeyCodes.h"

namespace varno {

namespace {

constexpr Key chr(char c) {
    return Key::character(c);
}
constexpr Key ext(std::uint8_t scanCode) {
    return Key::extended(scanCode);
}

constexpr std::uint8_t escapeByte = 27;
constexpr std::uint8_t deleteByte = 127;
constexpr std::uint8_t firstHighByte = 0x80;
// An escape sequence longer than this is noise, not a key.
constexpr std::size_t longestSequence = 32;

// Every key that reaches the program as an escape sequence or another byte
// string: its terminfo capability, and the forms read whatever the terminal's
// description says.
const KeyBinding keyBindings[] = {
    // Cursor and editing keys.
    {ext(scan::Up), TermString::KeyUp, {"\x1b[A", "\x1bOA"}},
    {ext(scan::Down), TermString::KeyDown, {"\x1b[B", "\x1bOB"}},
    {ext(scan::Right), TermString::KeyRight, {"\x1b[C", "\x1bOC"}},
    {ext(scan::Left), TermString::KeyLeft, {"\x1b[D", "\x1bOD"}},
    {ext(scan::Home), TermString::KeyHome, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
    {ext(scan::Home), TermString::KeyFind, {}},
    {ext(scan::End), TermString::KeyEnd, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}},
    {ext(scan::End), TermString::KeySelect, {}},
    {ext(scan::Insert), TermString::KeyInsert, {"\x1b[2~"}},
    {ext(scan::Delete), TermString::KeyDelete, {"\x1b[3~"}},
    {ext(scan::PageUp), TermString::KeyPageUp, {"\x1b[5~"}},
    {ext(scan::PageDown), TermString::KeyPageDown, {"\x1b[6~"}},
    {ext(scan::ShiftTab), TermString::KeyBackTab, {"\x1b[Z"}},
    // The same with Ctrl held.
    {ext(scan::CtrlLeft), TermString::KeyCtrlLeft, {"\x1b[1;5D", "\x1b[5D", "\x1bOd"}},
    {ext(scan::CtrlRight), TermString::KeyCtrlRight, {"\x1b[1;5C", "\x1b[5C", "\x1bOc"}},
    {ext(scan::CtrlHome), TermString::KeyCtrlHome, {"\x1b[1;5H", "\x1b[7^"}},
    {ext(scan::CtrlEnd), TermString::KeyCtrlEnd, {"\x1b[1;5F", "\x1b[8^"}},
    {ext(scan::CtrlUp), TermString::KeyCtrlUp, {"\x1b[1;5A", "\x1bOa"}},
    {ext(scan::CtrlDown), TermString::KeyCtrlDown, {"\x1b[1;5B", "\x1bOb"}},
    {ext(scan::CtrlPageUp), TermString::KeyCtrlPageUp, {"\x1b[5;5~", "\x1b[5^"}},
    {ext(scan::CtrlPageDown), TermString::KeyCtrlPageDown, {"\x1b[6;5~", "\x1b[6^"}},
    {ext(scan::CtrlInsert), TermString::KeyCtrlInsert, {"\x1b[2;5~", "\x1b[2^"}},
    {ext(scan::CtrlDelete), TermString::KeyCtrlDelete, {"\x1b[3;5~", "\x1b[3^"}},
    // Function keys (xterm, the VT220 forms, the Linux console).
    {ext(scan::F1), TermString::KeyF1, {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
    {ext(scan::F2), TermString::KeyF2, {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
    {ext(scan::F3), TermString::KeyF3, {"\x1bOR", "\x1b[13~", "\x1b[[C"}},
    {ext(scan::F4), TermString::KeyF4, {"\x1bOS", "\x1b[14~", "\x1b[[D"}},
    {ext(scan::F5), TermString::KeyF5, {"\x1b[15~", "\x1b[[E"}},
    {ext(scan::F6), TermString::KeyF6, {"\x1b[17~"}},
    {ext(scan::F7), TermString::KeyF7, {"\x1b[18~"}},
    {ext(scan::F8), TermString::KeyF8, {"\x1b[19~"}},
    {ext(scan::F9), TermString::KeyF9, {"\x1b[20~"}},
    {ext(scan::F10), TermString::KeyF10, {"\x1b[21~"}},
    {ext(scan::F11), TermString::KeyF11, {"\x1b[23~"}},
    {ext(scan::F12), TermString::KeyF12, {"\x1b[24~"}},
    // Keys that give characters: Backspace in the terminal's own form (127
    // and 8 are Backspace anyway), and the numeric keypad, which gives its
    // characters in both keypad modes as a PC keyboard does with Num Lock on.
    {chr(ch::Backspace), TermString::KeyBackspace, {}},
    {chr(ch::Enter), TermString::KeyEnter, {"\x1bOM"}},
    {chr('7'), TermString::KeyPadUpperLeft, {"\x1bOw"}},
    {chr('9'), TermString::KeyPadUpperRight, {"\x1bOy"}},
    {chr('5'), TermString::KeyPadCentre, {"\x1bOu"}},
    {chr('1'), TermString::KeyPadLowerLeft, {"\x1bOq"}},
    {chr('3'), TermString::KeyPadLowerRight, {"\x1bOs"}},
    {chr('8'), TermString::KeyPadUp, {"\x1bOx"}},
    {chr('4'), TermString::KeyPadLeft, {"\x1bOt"}},
    {chr('6'), TermString::KeyPadRight, {"\x1bOv"}},
    {chr('2'), TermString::KeyPadDown, {"\x1bOr"}},
    {chr('0'), TermString::KeyPadZero, {"\x1bOp"}},
    {chr('5'), TermString::KeyPadFive, {"\x1bOE"}},
    {chr('.'), TermString::KeyPadPoint, {"\x1bOn"}},
    {chr(','), TermString::KeyPadComma, {"\x1bOl"}},
    {chr('+'), TermString::KeyPadPlus, {"\x1bOk"}},
    {chr('-'), TermString::KeyPadMinus, {"\x1bOm"}},
    {chr('*'), TermString::KeyPadTimes, {"\x1bOj"}},
    {chr('/'), TermString::KeyPadDivide, {"\x1bOo"}},
};

// Alt with a letter gives the scan code of the letter's key.
constexpr std::uint8_t altLetterScanCodes[26] = {
    scan::AltA, scan::AltB, scan::AltC, scan::AltD, scan::AltE, scan::AltF, scan::AltG,
    scan::AltH, scan::AltI, scan::AltJ, scan::AltK, scan::AltL, scan::AltM, scan::AltN,
    scan::AltO, scan::AltP, scan::AltQ, scan::AltR, scan::AltS, scan::AltT, scan::AltU,
    scan::AltV, scan::AltW, scan::AltX, scan::AltY, scan::AltZ};
constexpr std::uint8_t altDigitScanCodes[10] = {scan::Alt0, scan::Alt1, scan::Alt2, scan::Alt3,
                                                scan::Alt4, scan::Alt5, scan::Alt6, scan::Alt7,
                                                scan::Alt8, scan::Alt9};

// xterm's modifier forms of the cursor, editing and function keys:
// "ESC [ 1 ; m X" (X one of A B C D H F, or P Q R S for F1-F4) and
// "ESC [ n ; m ~", with m 1 + the sum of Shift 1, Alt 2, Ctrl 4 (and Meta 8,
// taken as Alt). Each gives the PC's key: Shift with a cursor or editing key
// is the key itself, Ctrl (with Shift or not) its Ctrl key, Alt its Alt key;
// a function key has its own Shift, Ctrl and Alt keys.
struct ModifiableKey {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// The PC's scan codes of Alt with the cursor and editing keys, and of the
// function keys with Shift, Ctrl and Alt.
constexpr ModifiableKey cursorKeys[] = {
    {scan::Up, scan::Up, scan::CtrlUp, 152},
    {scan::Down, scan::Down, scan::CtrlDown, 160},
    {scan::Right, scan::Right, scan::CtrlRight, 157},
    {scan::Left, scan::Left, scan::CtrlLeft, 155},
    {scan::Home, scan::Home, scan::CtrlHome, 151},
    {scan::End, scan::End, scan::CtrlEnd, 159},
    {scan::Insert, scan::Insert, scan::CtrlInsert, 162},
    {scan::Delete, scan::Delete, scan::CtrlDelete, 163},
    {scan::PageUp, scan::PageUp, scan::CtrlPageUp, 153},
    {scan::PageDown, scan::PageDown, scan::CtrlPageDown, 161},
};
enum CursorKey { Up, Down, Right, Left, Home, End, Insert, Delete, PageUp, PageDown };

constexpr ModifiableKey functionKey(int number) {
    // F1-F10 are 59-68, their Shift, Ctrl and Alt forms 84, 94 and 104 on;
    // F11 and F12 are 133 and 134, their forms 135, 137 and 139 on.
    if (number <= 10) {
        const auto k = static_cast<std::uint8_t>(number - 1);
        return {static_cast<std::uint8_t>(scan::F1 + k), static_cast<std::uint8_t>(84 + k),
                static_cast<std::uint8_t>(94 + k), static_cast<std::uint8_t>(104 + k)};
    }
    const auto k = static_cast<std::uint8_t>(number - 11);
    return {static_cast<std::uint8_t>(scan::F11 + k), static_cast<std::uint8_t>(135 + k),
            static_cast<std::uint8_t>(137 + k), static_cast<std::uint8_t>(139 + k)};
}

// The key of "ESC [ n ~" by its number n.
std::optional<ModifiableKey> tildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return cursorKeys[Home];
        case 2:
            return cursorKeys[Insert];
        case 3:
            return cursorKeys[Delete];
        case 4:
        case 8:
            return cursorKeys[End];
        case 5:
            return cursorKeys[PageUp];
        case 6:
            return cursorKeys[PageDown];
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return functionKey(number - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(number - 11);
        case 23:
        case 24:
            return functionKey(number - 12);
        default:
            return std::nullopt;
    }
}

// The key of "ESC [ 1 ; m X" by its final byte X.
std::optional<ModifiableKey> letterKey(char final) {
    switch (final) {
        case 'A':
            return cursorKeys[Up];
        case 'B':
            return cursorKeys[Down];
        case 'C':
            return cursorKeys[Right];
        case 'D':
            return cursorKeys[Left];
        case 'H':
            return cursorKeys[Home];
        case 'F':
            return cursorKeys[End];
        case 'P':
            return functionKey(1);
        case 'Q':
            return functionKey(2);
        case 'R':
            return functionKey(3);
        case 'S':
            return functionKey(4);
        default:
            return std::nullopt;
    }
}

// A number of a control sequence's parameters, from `at`; -1 if none is there.
int parameterAt(std::string_view sequence, std::size_t& at) {
    int value = -1;
    while (at < sequence.size() && sequence[at] >= '0' && sequence[at] <= '9' && value < 1000) {
        value = (value < 0 ? 0 : value * 10) + (sequence[at] - '0');
        ++at;
    }
    return value;
}

constexpr int shiftBit = 1, altBit = 2, ctrlBit = 4, metaBit = 8;
constexpr int largestModifiers = 16;

}  // namespace

std::optional<Key> modifiedKey(std::string_view sequence) {
    if (!sequence.starts_with("\x1b[") || sequence.size() < 6) {
        return std::nullopt;
    }
    std::size_t at = 2;
    const int number = parameterAt(sequence, at);
    if (at >= sequence.size() || sequence[at] != ';') {
        return std::nullopt;
    }
    ++at;
    const int modifiers = parameterAt(sequence, at) - 1;
    if (at + 1 != sequence.size() || modifiers < 0 || modifiers >= largestModifiers) {
        return std::nullopt;
    }
    const char final = sequence[at];
    std::optional<ModifiableKey> base;
    if (final == '~') {
        base = tildeKey(number);
    } else if (number == 1) {
        base = letterKey(final);
    }
    if (!base) {
        return std::nullopt;
    }
    std::uint8_t code = base->plain;
    if ((modifiers & (altBit | metaBit)) != 0) {
        code = base->alt;
    } else if ((modifiers & ctrlBit) != 0) {
        code = base->ctrl;
    } else if ((modifiers & shiftBit) != 0) {
        code = base->shift;
    }
    return Key::extended(code);
}

namespace {

bool isLetter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

DecodedKey key(Key result) {
    return DecodedKey{result, false};
}
DecodedKey refusedCharacter() {
    return DecodedKey{Key{}, true};
}

// A final byte ends a control sequence; parameters and intermediates continue it.
bool isFinalByte(std::uint8_t c) {
    return c >= 0x40 && c <= 0x7E;
}
bool continuesSequence(std::uint8_t c) {
    return c >= 0x20 && c < 0x7F;
}

std::uint8_t byteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

std::span<const KeyBinding> keyTable() {
    return keyBindings;
}

KeyDecoder::KeyDecoder(bool utf8) : utf8Input_(utf8) {
    for (const KeyBinding& binding : keyBindings) {
        for (std::string_view sequence : binding.sequences) {
            if (!sequence.empty()) {
                sequences_.emplace(std::string(sequence), binding.result);
            }
        }
    }
}

void KeyDecoder::addSequence(std::string_view bytes, Key key) {
    if (bytes.empty() || bytes == "\x1b") {
        return;
    }
    sequences_.emplace(std::string(bytes), key);
}

void KeyDecoder::addTerminalKeys(const TerminalDescription& description) {
    for (const KeyBinding& binding : keyBindings) {
        if (const char* bytes = description.string(binding.capability)) {
            addSequence(bytes, binding.result);
        }
    }
}

std::vector<DecodedKey> KeyDecoder::feed(std::string_view bytes, SteadyTime now) {
    std::vector<DecodedKey> out;
    if (bytes.empty()) {
        return out;
    }
    lastInputAt_ = now;
    for (char byte : bytes) {
        pending_.push_back(byte);
        resolve(false, out);
    }
    return out;
}

std::vector<DecodedKey> KeyDecoder::elapse(SteadyTime now) {
    std::vector<DecodedKey> out;
    if (!pending() || now - lastInputAt_ < escapeTimeout) {
        return out;
    }
    resolve(true, out);
    if (utf8Missing_ > 0) {
        out.push_back(refusedCharacter());
    }
    reset();
    return out;
}

std::optional<SteadyTime> KeyDecoder::deadline() const {
    if (!pending()) {
        return std::nullopt;
    }
    return lastInputAt_ + escapeTimeout;
}

bool KeyDecoder::pending() const {
    return !pending_.empty() || swallowing_ || utf8Missing_ > 0;
}

void KeyDecoder::reset() {
    pending_.clear();
    swallowing_ = false;
    utf8Missing_ = 0;
}

// Decides what the bytes read so far are, from the front: a key of the
// table, the rest of a UTF-8 character, the rest of an overlong sequence, a
// sequence the table does not know, Alt with a key, or a character. Stops
// where only more bytes can tell, unless the time for them ran out.
void KeyDecoder::resolve(bool timedOut, std::vector<DecodedKey>& out) {
    while (!pending_.empty()) {
        const std::uint8_t first = byteAt(pending_, 0);
        if (utf8Missing_ > 0) {
            if (continueUtf8(first, out)) {
                pending_.erase(0, 1);
            }
            continue;
        }
        if (swallowing_) {
            if (swallow(first)) {
                pending_.erase(0, 1);
            }
            continue;
        }
        const TableMatch match = lookUp(pending_);
        if (match.longer && !timedOut) {
            return;
        }
        if (match.exact != nullptr) {
            out.push_back(key(*match.exact));
            pending_.clear();
            return;
        }
        // A key of the table that a longer one began with, and the longer
        // one did not come: the key, then the rest afresh.
        if (const std::size_t length = longestKeyWithin(pending_)) {
            out.push_back(
                key(sequences_.find(std::string_view(pending_).substr(0, length))->second));
            pending_.erase(0, length);
            continue;
        }
        std::size_t used = 1;
        if (first == escapeByte) {
            used = escape(timedOut, out);
        } else {
            ground(first, out);
        }
        if (used == 0) {
            return;
        }
        pending_.erase(0, used);
    }
}

KeyDecoder::TableMatch KeyDecoder::lookUp(std::string_view bytes) const {
    TableMatch match;
    auto found = sequences_.lower_bound(bytes);
    if (found != sequences_.end() && found->first == bytes) {
        match.exact = &found->second;
        ++found;
    }
    match.longer = found != sequences_.end() && found->first.starts_with(bytes);
    return match;
}

// The length of the longest key of the table that the bytes begin with,
// shorter than the bytes themselves; 0 when there is none.
std::size_t KeyDecoder::longestKeyWithin(std::string_view bytes) const {
    for (std::size_t length = bytes.size() - 1; length > 0; --length) {
        if (sequences_.contains(bytes.substr(0, length))) {
            return length;
        }
    }
    return 0;
}

// Esc and what follows it, when the table has no key for them: a control
// sequence, Alt held with a letter or digit, or Esc on its own. Returns how
// many bytes were used, 0 while more are needed.
std::size_t KeyDecoder::escape(bool timedOut, std::vector<DecodedKey>& out) {
    if (pending_.size() == 1) {
        if (!timedOut) {
            return 0;
        }
        out.push_back(key(chr(ch::Escape)));
        return 1;
    }
    const std::uint8_t next = byteAt(pending_, 1);
    if (next == '[' || next == 'O') {
        return controlSequence(timedOut, out);
    }
    if (isLetter(next)) {
        out.push_back(key(ext(altLetterScanCodes[(next | 0x20) - 'a'])));
        return 2;
    }
    if (isDigit(next)) {
        out.push_back(key(ext(altDigitScanCodes[next - '0'])));
        return 2;
    }
    // Esc alone; what follows counts on its own (another Esc may begin a sequence).
    out.push_back(key(chr(ch::Escape)));
    return 1;
}

// "ESC [" or "ESC O" and what follows, up to the final byte: a sequence the
// table does not know gives nothing. Anything that cannot continue a sequence
// ends it and counts on its own. Returns how many bytes were used, 0 while
// more are needed.
std::size_t KeyDecoder::controlSequence(bool timedOut, std::vector<DecodedKey>& out) {
    // The Linux console's F1-F5: "ESC [ [" and one more character.
    const bool linuxFunctionKey = pending_.starts_with("\x1b[[");
    for (std::size_t i = 2; i < pending_.size(); ++i) {
        const std::uint8_t c = byteAt(pending_, i);
        if (!continuesSequence(c)) {
            return i;
        }
        const bool ends = linuxFunctionKey ? i == 3 : isFinalByte(c);
        if (ends) {
            if (const std::optional<Key> modified =
                    modifiedKey(std::string_view(pending_).substr(0, i + 1))) {
                out.push_back(key(*modified));
            }
            return i + 1;
        }
        if (i + 1 >= longestSequence) {
            // Noise, not a key: swallowed up to its final byte.
            swallowing_ = true;
            return i + 1;
        }
    }
    if (!timedOut) {
        return 0;
    }
    if (pending_ == "\x1b[") {
        // Esc and then "[" typed quickly; anything longer was a broken sequence.
        out.push_back(key(chr(ch::Escape)));
        character('[', out);
    } else if (pending_ == "\x1bO") {
        out.push_back(key(ext(scan::AltO)));
    }
    return pending_.size();
}

// One byte that begins nothing the table knows: a character, or the first
// byte of a UTF-8 character.
void KeyDecoder::ground(std::uint8_t byte, std::vector<DecodedKey>& out) {
    if (byte == 0) {
        out.push_back(key(ext(scan::CtrlAt)));
        return;
    }
    if (byte == deleteByte) {
        // The Backspace key of most terminals.
        out.push_back(key(chr(ch::Backspace)));
        return;
    }
    if (byte < firstHighByte) {
        character(byte, out);
        return;
    }
    if (!utf8Input_) {
        if (auto code = unicodeToCp437(static_cast<char32_t>(byte))) {
            character(*code, out);
        } else {
            out.push_back(refusedCharacter());
        }
        return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Missing_ = 1;
        utf8Value_ = static_cast<char32_t>(byte & 0x1F);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Missing_ = 2;
        utf8Value_ = static_cast<char32_t>(byte & 0x0F);
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Missing_ = 3;
        utf8Value_ = static_cast<char32_t>(byte & 0x07);
    } else {
        out.push_back(refusedCharacter());
    }
}

// A continuation byte of a UTF-8 character: once the character is whole it
// becomes its code page 437 code, or is refused when it has none. Any other
// byte refuses the cut character and is not used (false).
bool KeyDecoder::continueUtf8(std::uint8_t byte, std::vector<DecodedKey>& out) {
    if (byte < 0x80 || byte > 0xBF) {
        out.push_back(refusedCharacter());
        utf8Missing_ = 0;
        return false;
    }
    utf8Value_ = (utf8Value_ << 6) | static_cast<char32_t>(byte & 0x3F);
    if (--utf8Missing_ > 0) {
        return true;
    }
    const char32_t value = utf8Value_;
    const bool valid = value >= 0x80 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    auto code = valid ? unicodeToCp437(value) : std::nullopt;
    if (!code) {
        out.push_back(refusedCharacter());
        return true;
    }
    character(*code, out);
    return true;
}

// A byte of an overlong sequence: used up to and with the final byte; a byte
// that cannot continue a sequence ends it and is not used (false).
bool KeyDecoder::swallow(std::uint8_t byte) {
    if (!continuesSequence(byte)) {
        swallowing_ = false;
        return false;
    }
    if (isFinalByte(byte)) {
        swallowing_ = false;
    }
    return true;
}

// One typed character; with Caps Lock on, a letter changes case.
void KeyDecoder::character(std::uint8_t code, std::vector<DecodedKey>& out) {
    if (capsLock_ && isLetter(code)) {
        code ^= 0x20;
    }
    out.push_back(key(Key::character(code)));
}

}  // namespace varno
