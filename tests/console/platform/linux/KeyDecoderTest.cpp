// The key decoder fed byte by byte, as the terminal sends, with no terminal.
#include "console/platform/linux/KeyDecoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/KeyCodes.h"

namespace varno {

// Key texts in failure messages, with their control characters visible.
void PrintTo(const DecodedKey& key, std::ostream* out) {
    // The flag decides before the text is looked at, so a refused key cannot be mistaken for a key
    // with some text.
    if (key.refused) {
        *out << "(refused)";
        return;
    }
    *out << '"';
    // Read as unsigned char, since bytes from 0x80 up would be negative in a signed char and fall
    // below 0x20 for the wrong reason, then print as long negative numbers in hex.
    for (unsigned char c : key.text) {
        // Code 0x82 prints as \x82 and code 1 as \x1. The stream is set back to decimal each time,
        // because hex would otherwise stick to numbers printed later in the same message.
        if (c < 0x20 || c >= 0x7f) {
            *out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        } else {
            *out << c;
        }
    }
    *out << '"';
}

namespace {

// A key that was understood: its text, with the refused flag off.
DecodedKey keyText(std::string text) {
    return DecodedKey{std::move(text), false};
}
// Extended keys are compared as text too, in the form extendedKey gives to a scan code.
DecodedKey extended(std::uint8_t scanCode) {
    return DecodedKey{extendedKey(scanCode), false};
}
// Expected where the input is a character that cannot be delivered. This differs from an empty
// list of keys, which means that the input was dropped without a word.
const DecodedKey refused{"", true};

// Every byte of the text, one input each.
std::vector<int> bytes(std::string_view text) {
    // Inputs are ints because curses reports its special keys as codes above the byte range, and
    // the two kinds can be mixed in one list.
    std::vector<int> inputs;
    for (char c : text) {
        // Without the cast a byte such as 0xc3 could become a negative number instead of 195.
        inputs.push_back(static_cast<unsigned char>(c));
    }
    return inputs;
}

// Feeds every input, then lets the time for the rest of a sequence run out.
std::vector<DecodedKey> decode(KeyDecoder& decoder, const std::vector<int>& inputs) {
    // The decoder belongs to the caller, so settings such as Caps Lock last from one call to the
    // next, while the expire at the end leaves no begun sequence behind.
    std::vector<DecodedKey> keys;
    for (int input : inputs) {
        // One input may yield no key, as an Esc does while its sequence could still go on, so the
        // keys are collected across all the inputs.
        for (DecodedKey& key : decoder.feed(input)) {
            keys.push_back(std::move(key));
        }
    }
    // Settles what more input could have changed: a lone 27 becomes Esc only here, and a UTF-8
    // character cut short becomes a refusal.
    for (DecodedKey& key : decoder.expire()) {
        keys.push_back(std::move(key));
    }
    return keys;
}

struct DecodeCase {
    const char* name;
    // A list in braces is used where a value is no byte, or where the byte is 0, which would end a
    // string literal passed to bytes.
    std::vector<int> inputs;
    // Left empty when the inputs must produce nothing at all.
    std::vector<DecodedKey> expected;
};

// GoogleTest looks for PrintTo in the namespace of the type, so this stands beside DecodeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

// Has no members; each test makes its own decoder, with UTF-8 input as the default.
class KeyDecoderCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderCases, DecodesToTheKeyTexts) {
    KeyDecoder decoder;
    const DecodeCase& c = GetParam();
    const std::vector<DecodedKey> keys = decode(decoder, c.inputs);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(keys.size(), c.expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].refused, c.expected[i].refused) << "key " << i;
        EXPECT_EQ(keys[i].text, c.expected[i].text) << "key " << i;
    }
    // After the expire inside decode nothing may be held back, or it would spill into the next
    // key.
    EXPECT_FALSE(decoder.pending());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, KeyDecoderCases, ::testing::Values(
    DecodeCase{"Letter", bytes("a"), {keyText("a")}},
    DecodeCase{"Text", bytes("8.5"), {keyText("8"), keyText("."), keyText("5")}},
    DecodeCase{"EnterIs13", {13}, {keyText("\r")}},
    DecodeCase{"LineFeedIs10", {10}, {keyText("\n")}},
    DecodeCase{"Tab", {9}, {keyText("\t")}},
    DecodeCase{"CtrlC", {3}, {keyText("\x03")}},
    DecodeCase{"CtrlA", {1}, {keyText("\x01")}},
    DecodeCase{"BackspaceAsDelete", {127}, {keyText("\b")}},
    DecodeCase{"BackspaceAsCtrlH", {8}, {keyText("\b")}},
    DecodeCase{"BackspaceAsCursesKey", {KEY_BACKSPACE}, {keyText("\b")}},
    DecodeCase{"CtrlAtIsTheNulKey", {0}, {extended(scan::CtrlAt)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Several codes may lead to one key: KEY_HOME and KEY_FIND both give Home. The corner and centre
// keys of the keypad come out as digits, KEY_A1 as 7. Codes without a meaning here, a resize among
// them, give an empty list and not a refusal.
INSTANTIATE_TEST_SUITE_P(CursesKeyCodes, KeyDecoderCases, ::testing::Values(
    DecodeCase{"Left", {KEY_LEFT}, {extended(scan::Left)}},
    DecodeCase{"Right", {KEY_RIGHT}, {extended(scan::Right)}},
    DecodeCase{"Up", {KEY_UP}, {extended(scan::Up)}},
    DecodeCase{"Down", {KEY_DOWN}, {extended(scan::Down)}},
    DecodeCase{"Home", {KEY_HOME}, {extended(scan::Home)}},
    DecodeCase{"HomeAsFind", {KEY_FIND}, {extended(scan::Home)}},
    DecodeCase{"End", {KEY_END}, {extended(scan::End)}},
    DecodeCase{"EndAsSelect", {KEY_SELECT}, {extended(scan::End)}},
    DecodeCase{"Insert", {KEY_IC}, {extended(scan::Insert)}},
    DecodeCase{"Delete", {KEY_DC}, {extended(scan::Delete)}},
    DecodeCase{"PageUp", {KEY_PPAGE}, {extended(scan::PageUp)}},
    DecodeCase{"PageDown", {KEY_NPAGE}, {extended(scan::PageDown)}},
    DecodeCase{"ShiftTab", {KEY_BTAB}, {extended(scan::ShiftTab)}},
    DecodeCase{"F1", {KEY_F(1)}, {extended(scan::F1)}},
    DecodeCase{"F10", {KEY_F(10)}, {extended(scan::F10)}},
    DecodeCase{"F11", {KEY_F(11)}, {extended(scan::F11)}},
    DecodeCase{"F12", {KEY_F(12)}, {extended(scan::F12)}},
    DecodeCase{"KeypadEnter", {KEY_ENTER}, {keyText("\r")}},
    DecodeCase{"KeypadSeven", {KEY_A1}, {keyText("7")}},
    DecodeCase{"KeypadFive", {KEY_B2}, {keyText("5")}},
    DecodeCase{"KeypadThree", {KEY_C3}, {keyText("3")}},
    DecodeCase{"UnknownCodeGivesNothing", {KEY_SLEFT}, {}},
    DecodeCase{"ResizeGivesNothing", {KEY_RESIZE}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In xterm's form the number after the semicolon is the modifier, 5 for Ctrl, so Esc [ 1 ; 5 D is
// Ctrl+Left. An unknown sequence is swallowed up to its final letter and the next character is
// read normally. A control character breaks a sequence off and still counts itself: after Esc [ 1,
// a second Esc starts afresh and with x makes Alt+X. The overlong case checks that 60 digits and
// the closing A all vanish, leaving only the x.
INSTANTIATE_TEST_SUITE_P(EscapeSequences, KeyDecoderCases, ::testing::Values(
    DecodeCase{"CtrlLeft", bytes("\x1b[1;5D"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlRight", bytes("\x1b[1;5C"), {extended(scan::CtrlRight)}},
    DecodeCase{"CtrlHome", bytes("\x1b[1;5H"), {extended(scan::CtrlHome)}},
    DecodeCase{"CtrlEnd", bytes("\x1b[1;5F"), {extended(scan::CtrlEnd)}},
    DecodeCase{"CtrlLeftOldXterm", bytes("\x1b[5D"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlPageUp", bytes("\x1b[5;5~"), {extended(scan::CtrlPageUp)}},
    DecodeCase{"CtrlDelete", bytes("\x1b[3;5~"), {extended(scan::CtrlDelete)}},
    DecodeCase{"LeftNormalMode", bytes("\x1b[D"), {extended(scan::Left)}},
    DecodeCase{"UpApplicationMode", bytes("\x1bOA"), {extended(scan::Up)}},
    DecodeCase{"HomeXterm", bytes("\x1b[H"), {extended(scan::Home)}},
    DecodeCase{"HomeVt220", bytes("\x1b[1~"), {extended(scan::Home)}},
    DecodeCase{"HomeRxvt", bytes("\x1b[7~"), {extended(scan::Home)}},
    DecodeCase{"EndApplicationMode", bytes("\x1bOF"), {extended(scan::End)}},
    DecodeCase{"EndVt220", bytes("\x1b[4~"), {extended(scan::End)}},
    DecodeCase{"Insert", bytes("\x1b[2~"), {extended(scan::Insert)}},
    DecodeCase{"Delete", bytes("\x1b[3~"), {extended(scan::Delete)}},
    DecodeCase{"PageDown", bytes("\x1b[6~"), {extended(scan::PageDown)}},
    DecodeCase{"F1Xterm", bytes("\x1bOP"), {extended(scan::F1)}},
    DecodeCase{"F1LinuxConsole", bytes("\x1b[[A"), {extended(scan::F1)}},
    DecodeCase{"F5", bytes("\x1b[15~"), {extended(scan::F5)}},
    DecodeCase{"F12", bytes("\x1b[24~"), {extended(scan::F12)}},
    DecodeCase{"TwoKeysInARow", bytes("\x1b[D\x1b[3~"),
               {extended(scan::Left), extended(scan::Delete)}},
    DecodeCase{"UnknownSequenceGivesNothing", bytes("\x1b[99z"), {}},
    DecodeCase{"UnknownSequenceThenALetter", bytes("\x1b[1;2Qa"), {keyText("a")}},
    DecodeCase{"ControlCharacterEndsASequence", bytes("\x1b[1\r"), {keyText("\r")}},
    DecodeCase{"EscEndsASequence", bytes("\x1b[1\x1bx"), {extended(scan::AltX)}},
    DecodeCase{"OverlongSequenceIsSwallowedWhole",
               bytes("\x1b[" + std::string(60, '1') + "Ax"), {keyText("x")}}),
    [](const auto& info) { return std::string(info.param.name); });

// In application mode the keypad sends Esc O and a letter. The digits follow on from p for 0, so
// u, five letters later, is 5. They must arrive as plain characters, the same as in numeric mode.
INSTANTIATE_TEST_SUITE_P(NumericKeypad, KeyDecoderCases, ::testing::Values(
    DecodeCase{"Zero", bytes("\x1bOp"), {keyText("0")}},
    DecodeCase{"One", bytes("\x1bOq"), {keyText("1")}},
    DecodeCase{"Five", bytes("\x1bOu"), {keyText("5")}},
    DecodeCase{"Nine", bytes("\x1bOy"), {keyText("9")}},
    DecodeCase{"Point", bytes("\x1bOn"), {keyText(".")}},
    DecodeCase{"Plus", bytes("\x1bOk"), {keyText("+")}},
    DecodeCase{"Minus", bytes("\x1bOm"), {keyText("-")}},
    DecodeCase{"Times", bytes("\x1bOj"), {keyText("*")}},
    DecodeCase{"Divide", bytes("\x1bOo"), {keyText("/")}},
    DecodeCase{"Enter", bytes("\x1bOM"), {keyText("\r")}},
    DecodeCase{"DigitsInNumericMode", bytes("15"), {keyText("1"), keyText("5")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Esc with a letter or digit is Alt with that key, and capitals make no difference. Before
// punctuation, a control character or a curses code, Esc stands as a key of its own. Esc O and Esc
// [ also begin longer sequences, so they are settled only when time runs out: the first as Alt+O,
// the second as two keys. Some literals are split because a hex escape takes in each hex digit
// that follows, as the a in "\x1b" "a" would be.
INSTANTIATE_TEST_SUITE_P(EscAndAlt, KeyDecoderCases, ::testing::Values(
    DecodeCase{"EscAlone", {27}, {keyText("\x1b")}},
    DecodeCase{"EscTwice", {27, 27}, {keyText("\x1b"), keyText("\x1b")}},
    DecodeCase{"AltX", bytes("\x1bx"), {extended(scan::AltX)}},
    DecodeCase{"AltShiftQ", bytes("\x1bQ"), {extended(scan::AltQ)}},
    DecodeCase{"AltA", bytes("\x1b" "a"), {extended(scan::AltA)}},
    DecodeCase{"AltM", bytes("\x1bm"), {extended(scan::AltM)}},
    DecodeCase{"AltOne", bytes("\x1b" "1"), {extended(scan::Alt1)}},
    DecodeCase{"AltZero", bytes("\x1b" "0"), {extended(scan::Alt0)}},
    DecodeCase{"AltO", bytes("\x1bO"), {extended(scan::AltO)}},
    DecodeCase{"EscThenBracket", bytes("\x1b["), {keyText("\x1b"), keyText("[")}},
    DecodeCase{"EscThenPunctuation", bytes("\x1b."), {keyText("\x1b"), keyText(".")}},
    DecodeCase{"EscThenEnter", bytes("\x1b\r"), {keyText("\x1b"), keyText("\r")}},
    DecodeCase{"EscThenCursesKey", {27, KEY_LEFT}, {keyText("\x1b"), extended(scan::Left)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters arrive as UTF-8 and leave as code page 437: C3 A9 is U+00E9, which has code 0x82
// there. The number of refusals matters. C0 can never start a character, so it is refused at once
// and the 80 after it again, while E0 80 80 is collected whole and refused once. A letter that
// cuts a character short is not lost: it follows the refusal as a key.
INSTANTIATE_TEST_SUITE_P(Utf8, KeyDecoderCases, ::testing::Values(
    DecodeCase{"EAcute", bytes("\xc3\xa9"), {keyText("\x82")}},
    DecodeCase{"Pound", bytes("\xc2\xa3"), {keyText("\x9c")}},
    DecodeCase{"Half", bytes("\xc2\xbd"), {keyText("\xab")}},
    DecodeCase{"BoxDrawing", bytes("\xe2\x94\x80"), {keyText("\xc4")}},
    DecodeCase{"Smiley", bytes("\xe2\x98\xba"), {keyText("\x01")}},
    DecodeCase{"EuroHasNoCode", bytes("\xe2\x82\xac"), {refused}},
    DecodeCase{"EmojiHasNoCode", bytes("\xf0\x9f\x98\x80"), {refused}},
    DecodeCase{"RefusedThenTyping", bytes("\xe2\x82\xac" "1"), {refused, keyText("1")}},
    DecodeCase{"LoneContinuationByte", {0x80}, {refused}},
    DecodeCase{"InvalidLeadByte", {0xff}, {refused}},
    DecodeCase{"OverlongTwoBytes", {0xc0, 0x80}, {refused, refused}},
    DecodeCase{"OverlongThreeBytes", {0xe0, 0x80, 0x80}, {refused}},
    DecodeCase{"Surrogate", bytes("\xed\xa0\x80"), {refused}},
    DecodeCase{"CutShortByALetter", {0xc3, 'a'}, {refused, keyText("a")}},
    DecodeCase{"CutShortByTime", {0xc3}, {refused}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(KeyDecoderTest, PendingWhileASequenceIsUnderWay) {
    // Feeds one input at a time instead of using decode, whose expire would hide when the key is
    // ready. A caller can rely on pending to know whether a time limit has to run.
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed(27).empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_TRUE(decoder.feed('[').empty());
    EXPECT_TRUE(decoder.feed('1').empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_TRUE(decoder.feed(';').empty());
    EXPECT_TRUE(decoder.feed('5').empty());
    // The final letter completes the key at once, with no need to wait for the time to run out.
    EXPECT_EQ(decoder.feed('D'), std::vector<DecodedKey>{extended(scan::CtrlLeft)});
    EXPECT_FALSE(decoder.pending());
    // With nothing begun, running out of time must not make up a key.
    EXPECT_TRUE(decoder.expire().empty());
}

TEST(KeyDecoderTest, ResetDropsABegunSequence) {
    KeyDecoder decoder;
    decoder.feed(27);
    decoder.feed('[');
    decoder.reset();
    EXPECT_FALSE(decoder.pending());
    // Had the Esc and the bracket survived the reset, this D would have completed Left.
    EXPECT_EQ(decoder.feed('D'), std::vector<DecodedKey>{keyText("D")});
}

TEST(KeyDecoderTest, CodesAssignedByTheTerminalAreBound) {
    KeyDecoder decoder;
    // Lies beyond the constants of curses.h, where ncurses puts the codes it assigns at run time,
    // so no fixed table can know it.
    constexpr int ctrlLeftCode = KEY_MAX + 40;
    // Before the binding the code is dropped like any unknown one, which shows that the key
    // afterwards comes from the binding alone.
    EXPECT_TRUE(decoder.feed(ctrlLeftCode).empty());
    // The true marks the result as an extended key, so the second value is read as a scan code.
    decoder.bindCursesCode(ctrlLeftCode, KeyResult{true, scan::CtrlLeft});
    EXPECT_EQ(decoder.feed(ctrlLeftCode), std::vector<DecodedKey>{extended(scan::CtrlLeft)});
}

TEST(KeyDecoderTest, CapsLockSwapsTheCaseOfLettersOnly) {
    // One decoder serves the whole test, since the setting must hold across several decodes until
    // it is turned off again.
    KeyDecoder decoder;
    decoder.setCapsLock(true);
    // Caps Lock swaps the case and does not just raise it, so the Z, typed with Shift, becomes z.
    EXPECT_EQ(decode(decoder, bytes("aZ1 x")),
              (std::vector<DecodedKey>{keyText("A"), keyText("z"), keyText("1"), keyText(" "),
                                       keyText("X")}));
    // Keys that are not letters typed, and letters beyond ASCII, are untouched.
    EXPECT_EQ(decode(decoder, bytes("\x1bx")), std::vector<DecodedKey>{extended(scan::AltX)});
    EXPECT_EQ(decode(decoder, bytes("\xc3\xa9")), std::vector<DecodedKey>{keyText("\x82")});
    EXPECT_EQ(decode(decoder, bytes("\x1b[D")), std::vector<DecodedKey>{extended(scan::Left)});

    decoder.setCapsLock(false);
    EXPECT_EQ(decode(decoder, bytes("aZ")), (std::vector<DecodedKey>{keyText("a"), keyText("Z")}));
}

TEST(KeyDecoderTest, Latin1InputWhereTheLocaleIsNotUtf8) {
    // With false each byte is a character by itself. In Latin-1 the byte 0xe9 is U+00E9 and gives
    // 0x82 directly, whereas in UTF-8 it would start a character of three bytes.
    KeyDecoder decoder(false);
    EXPECT_EQ(decode(decoder, {0xe9}), std::vector<DecodedKey>{keyText("\x82")});
    EXPECT_EQ(decode(decoder, {0xa3}), std::vector<DecodedKey>{keyText("\x9c")});
    // The currency sign has no code page 437 code.
    EXPECT_EQ(decode(decoder, {0xa4}), std::vector<DecodedKey>{refused});
}

// Every escape sequence of the table reaches its own key: none is shadowed by
// another entry, and the decoder recognises where each one ends.
TEST(KeyDecoderTest, EverySequenceOfTheTableDecodesToItsKey) {
    for (const KeyBinding& binding : keyTable()) {
        for (std::string_view sequence : binding.sequences) {
            // Empty entries hold no sequence. They would produce no key, and the substr(1) in the
            // messages would throw on them.
            if (sequence.empty()) {
                continue;
            }
            // A new decoder for each sequence keeps one that fails to end from spoiling the next.
            KeyDecoder decoder;
            std::vector<DecodedKey> keys;
            // Deliberately without expire: the key must come from the sequence's own bytes. A
            // sequence the decoder took for the start of a longer one would still be pending here.
            for (int input : bytes(sequence)) {
                for (DecodedKey& key : decoder.feed(input)) {
                    keys.push_back(key);
                }
            }
            // The leading Esc is cut off, so that printing the message does not send a live escape
            // sequence to the terminal.
            EXPECT_FALSE(decoder.pending()) << "sequence " << sequence.substr(1);
            // Comparing the whole list also catches a sequence that ends too early and leaves its
            // last bytes to come out as typed characters.
            EXPECT_EQ(keys, std::vector<DecodedKey>{keyText(binding.result.text())})
                << "sequence " << sequence.substr(1);
        }
    }
}

}  // namespace
}  // namespace varno
