#include "console/platform/linux/KeyDecoder.h"

#include <curses.h>

#include "console/KeyCodes.h"
#include "console/platform/linux/CodePage437.h"

namespace varno {

namespace {

constexpr KeyResult chr(char c) {
    return KeyResult{false, static_cast<std::uint8_t>(c)};
}
constexpr KeyResult ext(std::uint8_t scanCode) {
    return KeyResult{true, scanCode};
}

constexpr int escapeByte = 27;
constexpr int deleteByte = 127;
constexpr int firstHighByte = 0x80;
constexpr int byteCount = 256;
// An escape sequence longer than this is noise, not a key.
constexpr std::size_t longestSequence = 32;

// Every key that reaches the program as an ncurses key code or as an escape
// sequence. ncurses decodes what the terminal's description lists; the
// sequences are the forms the decoder reads itself when a description lacks them.
const KeyBinding keyBindings[] = {
    // Cursor and editing keys.
    {ext(scan::Up), KEY_UP, nullptr, {"\x1b[A", "\x1bOA"}},
    {ext(scan::Down), KEY_DOWN, nullptr, {"\x1b[B", "\x1bOB"}},
    {ext(scan::Right), KEY_RIGHT, nullptr, {"\x1b[C", "\x1bOC"}},
    {ext(scan::Left), KEY_LEFT, nullptr, {"\x1b[D", "\x1bOD"}},
    {ext(scan::Home), KEY_HOME, nullptr, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
    {ext(scan::Home), KEY_FIND, nullptr, {}},
    {ext(scan::End), KEY_END, nullptr, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}},
    {ext(scan::End), KEY_SELECT, nullptr, {}},
    {ext(scan::Insert), KEY_IC, nullptr, {"\x1b[2~"}},
    {ext(scan::Delete), KEY_DC, nullptr, {"\x1b[3~"}},
    {ext(scan::PageUp), KEY_PPAGE, nullptr, {"\x1b[5~"}},
    {ext(scan::PageDown), KEY_NPAGE, nullptr, {"\x1b[6~"}},
    {ext(scan::ShiftTab), KEY_BTAB, nullptr, {"\x1b[Z"}},
    // The same with Ctrl held.
    {ext(scan::CtrlLeft), 0, "kLFT5", {"\x1b[1;5D", "\x1b[5D", "\x1bOd"}},
    {ext(scan::CtrlRight), 0, "kRIT5", {"\x1b[1;5C", "\x1b[5C", "\x1bOc"}},
    {ext(scan::CtrlHome), 0, "kHOM5", {"\x1b[1;5H", "\x1b[7^"}},
    {ext(scan::CtrlEnd), 0, "kEND5", {"\x1b[1;5F", "\x1b[8^"}},
    {ext(scan::CtrlUp), 0, "kUP5", {"\x1b[1;5A", "\x1bOa"}},
    {ext(scan::CtrlDown), 0, "kDN5", {"\x1b[1;5B", "\x1bOb"}},
    {ext(scan::CtrlPageUp), 0, "kPRV5", {"\x1b[5;5~", "\x1b[5^"}},
    {ext(scan::CtrlPageDown), 0, "kNXT5", {"\x1b[6;5~", "\x1b[6^"}},
    {ext(scan::CtrlInsert), 0, "kIC5", {"\x1b[2;5~", "\x1b[2^"}},
    {ext(scan::CtrlDelete), 0, "kDC5", {"\x1b[3;5~", "\x1b[3^"}},
    // Function keys (xterm, the VT220 forms, the Linux console).
    {ext(scan::F1), KEY_F(1), nullptr, {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
    {ext(scan::F2), KEY_F(2), nullptr, {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
    {ext(scan::F3), KEY_F(3), nullptr, {"\x1bOR", "\x1b[13~", "\x1b[[C"}},
    {ext(scan::F4), KEY_F(4), nullptr, {"\x1bOS", "\x1b[14~", "\x1b[[D"}},
    {ext(scan::F5), KEY_F(5), nullptr, {"\x1b[15~", "\x1b[[E"}},
    {ext(scan::F6), KEY_F(6), nullptr, {"\x1b[17~"}},
    {ext(scan::F7), KEY_F(7), nullptr, {"\x1b[18~"}},
    {ext(scan::F8), KEY_F(8), nullptr, {"\x1b[19~"}},
    {ext(scan::F9), KEY_F(9), nullptr, {"\x1b[20~"}},
    {ext(scan::F10), KEY_F(10), nullptr, {"\x1b[21~"}},
    {ext(scan::F11), KEY_F(11), nullptr, {"\x1b[23~"}},
    {ext(scan::F12), KEY_F(12), nullptr, {"\x1b[24~"}},
    // Keys that give characters: Backspace in the terminal's own form, and
    // the numeric keypad, which gives its characters in both keypad modes as
    // a PC keyboard does with Num Lock on.
    {chr(ch::Backspace), KEY_BACKSPACE, nullptr, {}},
    {chr(ch::Enter), KEY_ENTER, nullptr, {"\x1bOM"}},
    {chr('7'), KEY_A1, nullptr, {"\x1bOw"}},
    {chr('9'), KEY_A3, nullptr, {"\x1bOy"}},
    {chr('5'), KEY_B2, nullptr, {"\x1bOu"}},
    {chr('1'), KEY_C1, nullptr, {"\x1bOq"}},
    {chr('3'), KEY_C3, nullptr, {"\x1bOs"}},
    {chr('8'), 0, "ka2", {"\x1bOx"}},
    {chr('4'), 0, "kb1", {"\x1bOt"}},
    {chr('6'), 0, "kb3", {"\x1bOv"}},
    {chr('2'), 0, "kc2", {"\x1bOr"}},
    {chr('0'), 0, "kpZRO", {"\x1bOp"}},
    {chr('5'), 0, "kp5", {"\x1bOE"}},
    {chr('.'), 0, "kpDOT", {"\x1bOn"}},
    {chr(','), 0, "kpCMA", {"\x1bOl"}},
    {chr('+'), 0, "kpADD", {"\x1bOk"}},
    {chr('-'), 0, "kpSUB", {"\x1bOm"}},
    {chr('*'), 0, "kpMUL", {"\x1bOj"}},
    {chr('/'), 0, "kpDIV", {"\x1bOo"}},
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

bool isLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

DecodedKey key(KeyResult result) {
    return DecodedKey{result.text(), false};
}
DecodedKey refusedCharacter() {
    return DecodedKey{"", true};
}

// A final byte ends a control sequence; parameters and intermediates continue it.
bool isFinalByte(int c) {
    return c >= 0x40 && c <= 0x7E;
}
bool continuesSequence(int c) {
    return c >= 0x20 && c < 0x7F;
}

}  // namespace

std::string KeyResult::text() const {
    if (extended) {
        return std::string{'\0', static_cast<char>(code)};
    }
    return std::string(1, static_cast<char>(code));
}

std::span<const KeyBinding> keyTable() {
    return keyBindings;
}

KeyDecoder::KeyDecoder(bool utf8) : utf8Input_(utf8) {
    for (const KeyBinding& binding : keyBindings) {
        if (binding.cursesCode != 0) {
            byCode_[binding.cursesCode] = binding.result;
        }
        for (std::string_view sequence : binding.sequences) {
            if (!sequence.empty()) {
                bySequence_.emplace(std::string(sequence), binding.result);
            }
        }
    }
}

void KeyDecoder::bindCursesCode(int code, KeyResult result) {
    byCode_[code] = result;
}

void KeyDecoder::reset() {
    state_ = State::Ground;
    sequence_.clear();
    utf8Missing_ = 0;
}

std::vector<DecodedKey> KeyDecoder::feed(int input) {
    std::vector<DecodedKey> out;
    if (input < 0) {
        return out;
    }
    switch (state_) {
        case State::Ground:
            ground(input, out);
            break;
        case State::Escape:
            escape(input, out);
            break;
        case State::ControlSequence:
        case State::SingleShift:
            sequence(input, out);
            break;
        case State::Utf8:
            utf8(input, out);
            break;
    }
    return out;
}

std::vector<DecodedKey> KeyDecoder::expire() {
    std::vector<DecodedKey> out;
    switch (state_) {
        case State::Ground:
            break;
        case State::Escape:
            out.push_back(key(chr(ch::Escape)));
            break;
        case State::ControlSequence:
            // Esc and then "[" typed quickly; anything longer was a broken sequence.
            if (sequence_ == "\x1b[") {
                out.push_back(key(chr(ch::Escape)));
                character('[', out);
            }
            break;
        case State::SingleShift:
            if (sequence_ == "\x1bO") {
                out.push_back(key(ext(scan::AltO)));
            }
            break;
        case State::Utf8:
            out.push_back(refusedCharacter());
            break;
    }
    reset();
    return out;
}

// Nothing begun: a key code, a character, or the start of a sequence.
void KeyDecoder::ground(int input, std::vector<DecodedKey>& out) {
    if (input >= byteCount) {
        auto found = byCode_.find(input);
        if (found != byCode_.end()) {
            out.push_back(key(found->second));
        }
        return;
    }
    if (input == escapeByte) {
        state_ = State::Escape;
        return;
    }
    if (input == 0) {
        out.push_back(key(ext(scan::CtrlAt)));
        return;
    }
    if (input == deleteByte) {
        // The Backspace key of most terminals.
        out.push_back(key(chr(ch::Backspace)));
        return;
    }
    if (input < firstHighByte) {
        character(static_cast<std::uint8_t>(input), out);
        return;
    }
    if (!utf8Input_) {
        if (auto code = unicodeToCp437(static_cast<char32_t>(input))) {
            character(*code, out);
        } else {
            out.push_back(refusedCharacter());
        }
        return;
    }
    if (input >= 0xC2 && input <= 0xDF) {
        utf8Missing_ = 1;
        utf8Value_ = static_cast<char32_t>(input & 0x1F);
    } else if (input >= 0xE0 && input <= 0xEF) {
        utf8Missing_ = 2;
        utf8Value_ = static_cast<char32_t>(input & 0x0F);
    } else if (input >= 0xF0 && input <= 0xF4) {
        utf8Missing_ = 3;
        utf8Value_ = static_cast<char32_t>(input & 0x07);
    } else {
        out.push_back(refusedCharacter());
        return;
    }
    state_ = State::Utf8;
}

// After Esc: a sequence begins, or Alt was held with the key, or Esc stands alone.
void KeyDecoder::escape(int input, std::vector<DecodedKey>& out) {
    if (input == '[') {
        state_ = State::ControlSequence;
        sequence_ = "\x1b[";
        return;
    }
    if (input == 'O') {
        state_ = State::SingleShift;
        sequence_ = "\x1bO";
        return;
    }
    if (input == escapeByte) {
        out.push_back(key(chr(ch::Escape)));
        return;
    }
    state_ = State::Ground;
    if (isLetter(input)) {
        out.push_back(key(ext(altLetterScanCodes[(input | 0x20) - 'a'])));
        return;
    }
    if (isDigit(input)) {
        out.push_back(key(ext(altDigitScanCodes[input - '0'])));
        return;
    }
    out.push_back(key(chr(ch::Escape)));
    ground(input, out);
}

// Inside "ESC [" or "ESC O": collect up to the final byte, then look it up.
// Anything that cannot continue a sequence ends it and counts on its own.
void KeyDecoder::sequence(int input, std::vector<DecodedKey>& out) {
    if (input >= byteCount || !continuesSequence(input)) {
        reset();
        ground(input, out);
        return;
    }
    if (sequence_.size() >= longestSequence) {
        // Noise, not a key: swallowed up to its final byte.
        if (isFinalByte(input)) {
            reset();
        }
        return;
    }
    sequence_.push_back(static_cast<char>(input));
    if (state_ == State::ControlSequence && sequence_ == "\x1b[[") {
        // The Linux console's F1-F5: one more character follows.
        return;
    }
    const bool linuxFunctionKey = sequence_.size() == 4 && sequence_.starts_with("\x1b[[");
    const bool singleShiftFinal = state_ == State::SingleShift && isFinalByte(input);
    const bool controlFinal = state_ == State::ControlSequence && isFinalByte(input);
    if (linuxFunctionKey || singleShiftFinal || controlFinal) {
        finishSequence(out);
    }
}

// A whole sequence: its key, or nothing for a sequence the table does not know.
void KeyDecoder::finishSequence(std::vector<DecodedKey>& out) {
    auto found = bySequence_.find(sequence_);
    if (found != bySequence_.end()) {
        out.push_back(key(found->second));
    }
    reset();
}

// The continuation bytes of a UTF-8 character; the character becomes its
// code page 437 code, or is refused when it has none.
void KeyDecoder::utf8(int input, std::vector<DecodedKey>& out) {
    if (input < 0x80 || input > 0xBF) {
        out.push_back(refusedCharacter());
        reset();
        ground(input, out);
        return;
    }
    utf8Value_ = (utf8Value_ << 6) | static_cast<char32_t>(input & 0x3F);
    if (--utf8Missing_ > 0) {
        return;
    }
    reset();
    const char32_t value = utf8Value_;
    const bool valid = value >= 0x80 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    auto code = valid ? unicodeToCp437(value) : std::nullopt;
    if (!code) {
        out.push_back(refusedCharacter());
        return;
    }
    character(*code, out);
}

// One typed character; with Caps Lock on, a letter changes case.
void KeyDecoder::character(std::uint8_t code, std::vector<DecodedKey>& out) {
    if (capsLock_ && isLetter(code)) {
        code ^= 0x20;
    }
    out.push_back(key(chr(static_cast<char>(code))));
}

}  // namespace varno
