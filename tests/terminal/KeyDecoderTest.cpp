// The key decoder fed bytes as the terminal sends them, in reads of any size
// and with time passing between them, with no terminal.
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "support/KeyPrinting.h"

namespace varno {

// Keys in failure messages, with their control characters visible.
void PrintTo(const DecodedKey& key, std::ostream* out) {
    if (key.refused) {
        *out << "(refused)";
        return;
    }
    PrintTo(key.key, out);
}

namespace {

using namespace std::chrono_literals;
using Keys = std::vector<DecodedKey>;

DecodedKey character(char c) {
    return DecodedKey{Key::character(c), false};
}
DecodedKey extended(std::uint8_t scanCode) {
    return DecodedKey{Key::extended(scanCode), false};
}
const DecodedKey refused{Key{}, true};

// One read from the terminal: its bytes, and the time since the read before.
struct Read {
    std::string bytes;
    std::chrono::milliseconds gap{0};
};

// The bytes in one read.
std::vector<Read> oneRead(std::string bytes) {
    return {Read{std::move(bytes)}};
}
// The bytes in several reads, each well within the Esc timeout of the one before.
std::vector<Read> reads(std::initializer_list<std::string> pieces) {
    std::vector<Read> out;
    for (const std::string& piece : pieces) {
        out.push_back(Read{piece, KeyDecoder::escapeTimeout - 5ms});
    }
    return out;
}
// Bytes that come once the Esc timeout has run out.
Read late(std::string bytes) {
    return Read{std::move(bytes), KeyDecoder::escapeTimeout};
}
std::vector<Read> operator+(std::vector<Read> first, const Read& next) {
    first.push_back(next);
    return first;
}

// Feeds the reads as the keyboard does (time passes, then the bytes come),
// then lets the time for the rest of a sequence run out.
Keys decode(KeyDecoder& decoder, const std::vector<Read>& inputs) {
    Keys keys;
    const auto add = [&keys](Keys more) { keys.insert(keys.end(), more.begin(), more.end()); };
    SteadyTime now{1000};
    for (const Read& read : inputs) {
        now += read.gap;
        add(decoder.elapse(now));
        add(decoder.feed(read.bytes, now));
    }
    add(decoder.elapse(now + KeyDecoder::escapeTimeout));
    return keys;
}

struct DecodeCase {
    const char* name;
    std::vector<Read> inputs;
    Keys expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyDecoderCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderCases, DecodesToTheKeyTexts) {
    KeyDecoder decoder;
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode(decoder, c.inputs), c.expected);
    EXPECT_FALSE(decoder.pending());
}

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, KeyDecoderCases, ::testing::Values(
    DecodeCase{"Letter", oneRead("a"), {character('a')}},
    DecodeCase{"Text", oneRead("8.5"), {character('8'), character('.'), character('5')}},
    DecodeCase{"EnterIs13", oneRead("\r"), {character('\r')}},
    DecodeCase{"LineFeedIs10", oneRead("\n"), {character('\n')}},
    DecodeCase{"Tab", oneRead("\t"), {character('\t')}},
    DecodeCase{"CtrlC", oneRead("\x03"), {character('\x03')}},
    DecodeCase{"CtrlA", oneRead("\x01"), {character('\x01')}},
    DecodeCase{"BackspaceAsDelete", oneRead("\x7f"), {character('\b')}},
    DecodeCase{"BackspaceAsCtrlH", oneRead("\b"), {character('\b')}},
    DecodeCase{"CtrlAtIsTheNulKey", oneRead(std::string(1, '\0')), {extended(scan::CtrlAt)}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(EscapeSequences, KeyDecoderCases, ::testing::Values(
    DecodeCase{"CtrlLeft", oneRead("\x1b[1;5D"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlRight", oneRead("\x1b[1;5C"), {extended(scan::CtrlRight)}},
    DecodeCase{"CtrlHome", oneRead("\x1b[1;5H"), {extended(scan::CtrlHome)}},
    DecodeCase{"CtrlEnd", oneRead("\x1b[1;5F"), {extended(scan::CtrlEnd)}},
    DecodeCase{"CtrlLeftOldXterm", oneRead("\x1b[5D"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlLeftRxvt", oneRead("\x1bOd"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlPageUp", oneRead("\x1b[5;5~"), {extended(scan::CtrlPageUp)}},
    DecodeCase{"CtrlDelete", oneRead("\x1b[3;5~"), {extended(scan::CtrlDelete)}},
    DecodeCase{"LeftNormalMode", oneRead("\x1b[D"), {extended(scan::Left)}},
    DecodeCase{"UpApplicationMode", oneRead("\x1bOA"), {extended(scan::Up)}},
    DecodeCase{"HomeXterm", oneRead("\x1b[H"), {extended(scan::Home)}},
    DecodeCase{"HomeVt220", oneRead("\x1b[1~"), {extended(scan::Home)}},
    DecodeCase{"HomeRxvt", oneRead("\x1b[7~"), {extended(scan::Home)}},
    DecodeCase{"EndApplicationMode", oneRead("\x1bOF"), {extended(scan::End)}},
    DecodeCase{"EndVt220", oneRead("\x1b[4~"), {extended(scan::End)}},
    DecodeCase{"Insert", oneRead("\x1b[2~"), {extended(scan::Insert)}},
    DecodeCase{"Delete", oneRead("\x1b[3~"), {extended(scan::Delete)}},
    DecodeCase{"PageDown", oneRead("\x1b[6~"), {extended(scan::PageDown)}},
    DecodeCase{"ShiftTab", oneRead("\x1b[Z"), {extended(scan::ShiftTab)}},
    DecodeCase{"F1Xterm", oneRead("\x1bOP"), {extended(scan::F1)}},
    DecodeCase{"F1LinuxConsole", oneRead("\x1b[[A"), {extended(scan::F1)}},
    DecodeCase{"F5", oneRead("\x1b[15~"), {extended(scan::F5)}},
    DecodeCase{"F12", oneRead("\x1b[24~"), {extended(scan::F12)}},
    DecodeCase{"TwoKeysInOneRead", oneRead("\x1b[D\x1b[3~"),
               {extended(scan::Left), extended(scan::Delete)}},
    DecodeCase{"KeysAndCharactersInOneRead", oneRead("a\x1b[Db"),
               {character('a'), extended(scan::Left), character('b')}},
    DecodeCase{"UnknownSequenceGivesNothing", oneRead("\x1b[99z"), {}},
    DecodeCase{"UnknownSequenceThenALetter", oneRead("\x1b[1;2Ja"), {character('a')}},
    DecodeCase{"UnknownLinuxFormGivesNothing", oneRead("\x1b[[Zx"), {character('x')}},
    DecodeCase{"ControlCharacterEndsASequence", oneRead("\x1b[1\r"), {character('\r')}},
    DecodeCase{"EscEndsASequence", oneRead("\x1b[1\x1bx"), {extended(scan::AltX)}},
    DecodeCase{"OverlongSequenceIsSwallowedWhole",
               oneRead("\x1b[" + std::string(60, '1') + "Ax"), {character('x')}},
    DecodeCase{"OverlongSequenceEndsAtAControlCharacter",
               oneRead("\x1b[" + std::string(40, '1') + "\r"), {character('\r')}},
    DecodeCase{"LongestKeptSequenceStillEnds",
               oneRead("\x1b[" + std::string(29, '1') + "Ax"), {character('x')}}),
    caseName);

// xterm's modifier forms, by template: Shift with a cursor or editing key is
// the key itself, Ctrl (and Ctrl+Shift) its Ctrl key, Alt (and Meta) its PC
// Alt key; the function keys have Shift, Ctrl and Alt keys of their own.
INSTANTIATE_TEST_SUITE_P(ModifierForms, KeyDecoderCases, ::testing::Values(
    DecodeCase{"ShiftLeft", oneRead("\x1b[1;2D"), {extended(scan::Left)}},
    DecodeCase{"AltLeft", oneRead("\x1b[1;3D"), {extended(155)}},
    DecodeCase{"CtrlShiftLeft", oneRead("\x1b[1;6D"), {extended(scan::CtrlLeft)}},
    DecodeCase{"CtrlAltLeftIsAlt", oneRead("\x1b[1;7D"), {extended(155)}},
    DecodeCase{"MetaLeftIsAlt", oneRead("\x1b[1;9D"), {extended(155)}},
    DecodeCase{"ShiftUp", oneRead("\x1b[1;2A"), {extended(scan::Up)}},
    DecodeCase{"AltDown", oneRead("\x1b[1;3B"), {extended(160)}},
    DecodeCase{"CtrlShiftRight", oneRead("\x1b[1;6C"), {extended(scan::CtrlRight)}},
    DecodeCase{"ShiftHome", oneRead("\x1b[1;2H"), {extended(scan::Home)}},
    DecodeCase{"CtrlShiftHome", oneRead("\x1b[1;6H"), {extended(scan::CtrlHome)}},
    DecodeCase{"AltEnd", oneRead("\x1b[1;3F"), {extended(159)}},
    DecodeCase{"ShiftInsert", oneRead("\x1b[2;2~"), {extended(scan::Insert)}},
    DecodeCase{"AltDelete", oneRead("\x1b[3;3~"), {extended(163)}},
    DecodeCase{"CtrlShiftPageUp", oneRead("\x1b[5;6~"), {extended(scan::CtrlPageUp)}},
    DecodeCase{"AltPageDown", oneRead("\x1b[6;3~"), {extended(161)}},
    DecodeCase{"ShiftF1", oneRead("\x1b[1;2P"), {extended(84)}},
    DecodeCase{"CtrlF4", oneRead("\x1b[1;5S"), {extended(97)}},
    DecodeCase{"AltF5", oneRead("\x1b[15;3~"), {extended(108)}},
    DecodeCase{"ShiftF10", oneRead("\x1b[21;2~"), {extended(93)}},
    DecodeCase{"CtrlF12", oneRead("\x1b[24;5~"), {extended(138)}},
    DecodeCase{"SplitOverReads", reads({"\x1b[1;", "3D"}), {extended(155)}},
    DecodeCase{"ThenACharacter", oneRead("\x1b[1;2Dx"), {extended(scan::Left), character('x')}},
    DecodeCase{"NoModifiersIsUnknown", oneRead("\x1b[1;17D"), {}},
    DecodeCase{"NoKeyOfThatNumber", oneRead("\x1b[9;2~"), {}},
    DecodeCase{"LetterWithAnotherNumber", oneRead("\x1b[2;2D"), {}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(NumericKeypad, KeyDecoderCases, ::testing::Values(
    DecodeCase{"Zero", oneRead("\x1bOp"), {character('0')}},
    DecodeCase{"One", oneRead("\x1bOq"), {character('1')}},
    DecodeCase{"Five", oneRead("\x1bOu"), {character('5')}},
    DecodeCase{"FiveXterm", oneRead("\x1bOE"), {character('5')}},
    DecodeCase{"Seven", oneRead("\x1bOw"), {character('7')}},
    DecodeCase{"Nine", oneRead("\x1bOy"), {character('9')}},
    DecodeCase{"Point", oneRead("\x1bOn"), {character('.')}},
    DecodeCase{"Comma", oneRead("\x1bOl"), {character(',')}},
    DecodeCase{"Plus", oneRead("\x1bOk"), {character('+')}},
    DecodeCase{"Minus", oneRead("\x1bOm"), {character('-')}},
    DecodeCase{"Times", oneRead("\x1bOj"), {character('*')}},
    DecodeCase{"Divide", oneRead("\x1bOo"), {character('/')}},
    DecodeCase{"Enter", oneRead("\x1bOM"), {character('\r')}},
    DecodeCase{"DigitsInNumericMode", oneRead("15"), {character('1'), character('5')}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(EscAndAlt, KeyDecoderCases, ::testing::Values(
    DecodeCase{"EscAlone", oneRead("\x1b"), {character('\x1b')}},
    DecodeCase{"EscTwice", oneRead("\x1b\x1b"), {character('\x1b'), character('\x1b')}},
    DecodeCase{"EscThenASequence", oneRead("\x1b\x1b[D"), {character('\x1b'), extended(scan::Left)}},
    DecodeCase{"AltX", oneRead("\x1bx"), {extended(scan::AltX)}},
    DecodeCase{"AltShiftQ", oneRead("\x1bQ"), {extended(scan::AltQ)}},
    DecodeCase{"AltA", oneRead("\x1b" "a"), {extended(scan::AltA)}},
    DecodeCase{"AltM", oneRead("\x1bm"), {extended(scan::AltM)}},
    DecodeCase{"AltOne", oneRead("\x1b" "1"), {extended(scan::Alt1)}},
    DecodeCase{"AltZero", oneRead("\x1b" "0"), {extended(scan::Alt0)}},
    DecodeCase{"AltO", oneRead("\x1bO"), {extended(scan::AltO)}},
    DecodeCase{"EscThenBracket", oneRead("\x1b["), {character('\x1b'), character('[')}},
    DecodeCase{"EscThenPunctuation", oneRead("\x1b."), {character('\x1b'), character('.')}},
    DecodeCase{"EscThenEnter", oneRead("\x1b\r"), {character('\x1b'), character('\r')}},
    DecodeCase{"EscThenAccent", oneRead("\x1b\xc3\xa9"), {character('\x1b'), character('\x82')}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Utf8, KeyDecoderCases, ::testing::Values(
    DecodeCase{"EAcute", oneRead("\xc3\xa9"), {character('\x82')}},
    DecodeCase{"Pound", oneRead("\xc2\xa3"), {character('\x9c')}},
    DecodeCase{"Half", oneRead("\xc2\xbd"), {character('\xab')}},
    DecodeCase{"BoxDrawing", oneRead("\xe2\x94\x80"), {character('\xc4')}},
    DecodeCase{"Smiley", oneRead("\xe2\x98\xba"), {character('\x01')}},
    DecodeCase{"EuroHasNoCode", oneRead("\xe2\x82\xac"), {refused}},
    DecodeCase{"EmojiHasNoCode", oneRead("\xf0\x9f\x98\x80"), {refused}},
    DecodeCase{"RefusedThenTyping", oneRead("\xe2\x82\xac" "1"), {refused, character('1')}},
    DecodeCase{"LoneContinuationByte", oneRead("\x80"), {refused}},
    DecodeCase{"InvalidLeadByte", oneRead("\xff"), {refused}},
    DecodeCase{"OverlongTwoBytes", oneRead("\xc0\x80"), {refused, refused}},
    DecodeCase{"OverlongThreeBytes", oneRead("\xe0\x80\x80"), {refused}},
    DecodeCase{"Surrogate", oneRead("\xed\xa0\x80"), {refused}},
    DecodeCase{"CutShortByALetter", oneRead("\xc3" "a"), {refused, character('a')}},
    DecodeCase{"CutShortByEsc", oneRead("\xc3\x1bx"), {refused, extended(scan::AltX)}},
    DecodeCase{"CutShortByTime", oneRead("\xc3"), {refused}}),
    caseName);

// A read may end anywhere; what came so far waits for the rest.
INSTANTIATE_TEST_SUITE_P(SplitBetweenReads, KeyDecoderCases, ::testing::Values(
    DecodeCase{"AfterEsc", reads({"\x1b", "[D"}), {extended(scan::Left)}},
    DecodeCase{"AfterTheBracket", reads({"\x1b[", "D"}), {extended(scan::Left)}},
    DecodeCase{"InTheParameters", reads({"\x1b[1;", "5D"}), {extended(scan::CtrlLeft)}},
    DecodeCase{"ByteByByte", reads({"\x1b", "[", "3", "~"}), {extended(scan::Delete)}},
    DecodeCase{"KeypadAfterO", reads({"\x1bO", "p"}), {character('0')}},
    DecodeCase{"LinuxFunctionKey", reads({"\x1b[[", "A"}), {extended(scan::F1)}},
    DecodeCase{"AltLetter", reads({"\x1b", "x"}), {extended(scan::AltX)}},
    DecodeCase{"Utf8Character", reads({"\xe2\x94", "\x80"}), {character('\xc4')}},
    DecodeCase{"UnknownSequence", reads({"\x1b[99", "z", "a"}), {character('a')}},
    DecodeCase{"OverlongSequence",
               reads({"\x1b[" + std::string(20, '1'), std::string(30, '2'), "Ab"}),
               {character('b')}},
    DecodeCase{"CharactersAroundASequence", reads({"ab\x1b[", "Dc"}),
               {character('a'), character('b'), extended(scan::Left), character('c')}}),
    caseName);

// Once the Esc timeout has run out, what was begun counts as typed and the
// bytes after it count on their own.
INSTANTIATE_TEST_SUITE_P(Timeouts, KeyDecoderCases, ::testing::Values(
    DecodeCase{"EscThenLateBracket", oneRead("\x1b") + late("[D"),
               {character('\x1b'), character('['), character('D')}},
    DecodeCase{"EscBracketThenLateFinal", oneRead("\x1b[") + late("D"),
               {character('\x1b'), character('['), character('D')}},
    DecodeCase{"EscThenLateLetter", oneRead("\x1b") + late("x"),
               {character('\x1b'), character('x')}},
    DecodeCase{"AltOThenLateLetter", oneRead("\x1bO") + late("p"),
               {extended(scan::AltO), character('p')}},
    DecodeCase{"BrokenSequenceIsDropped", oneRead("\x1b[1;5") + late("D"), {character('D')}},
    DecodeCase{"OverlongSequenceEndsWithTheTime",
               oneRead("\x1b[" + std::string(40, '1')) + late("2"), {character('2')}},
    DecodeCase{"Utf8ThenLateContinuation", oneRead("\xc3") + late("\xa9"), {refused, refused}},
    DecodeCase{"JustWithinTheTimeout",
               oneRead("\x1b") + Read{"[D", KeyDecoder::escapeTimeout - 1ms},
               {extended(scan::Left)}}),
    caseName);

// Ctrl+C is the break: it ends whatever was begun and is a key of its own.
INSTANTIATE_TEST_SUITE_P(CtrlCBreaks, KeyDecoderCases, ::testing::Values(
    DecodeCase{"AfterEsc", oneRead("\x1b\x03"), {character('\x1b'), character('\x03')}},
    DecodeCase{"InASequence", oneRead("\x1b[1;\x03"), {character('\x03')}},
    DecodeCase{"InAUtf8Character", oneRead("\xe2\x94\x03"), {refused, character('\x03')}},
    DecodeCase{"InAnOverlongSequence", oneRead("\x1b[" + std::string(40, '1') + "\x03"),
               {character('\x03')}},
    DecodeCase{"TypedAhead", oneRead("12\x03" "3"),
               {character('1'), character('2'), character('\x03'), character('3')}}),
    caseName);
// clang-format on

// The break comes out of the read that brings it, with no wait for a timeout.
TEST(KeyDecoderTest, CtrlCNeedsNoTimeout) {
    for (std::string_view before : {"", "\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\xe2\x94"}) {
        KeyDecoder decoder;
        decoder.feed(before, SteadyTime{0});
        const Keys keys = decoder.feed("\x03", SteadyTime{1});
        ASSERT_FALSE(keys.empty()) << "after " << before.size() << " bytes";
        EXPECT_EQ(keys.back(), character('\x03'));
        EXPECT_FALSE(decoder.pending());
    }
}

TEST(KeyDecoderTest, DeadlineWhileSomethingIsBegun) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    EXPECT_TRUE(decoder.feed("\x1b", SteadyTime{100}).empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.deadline(), SteadyTime{100} + KeyDecoder::escapeTimeout);
    // Each read moves the deadline on.
    EXPECT_TRUE(decoder.feed("[1;5", SteadyTime{110}).empty());
    EXPECT_EQ(decoder.deadline(), SteadyTime{110} + KeyDecoder::escapeTimeout);
    // Before the deadline time passing changes nothing.
    EXPECT_TRUE(decoder.elapse(SteadyTime{110} + KeyDecoder::escapeTimeout - 1ms).empty());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed("D", SteadyTime{120}), Keys{extended(scan::CtrlLeft)});
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    EXPECT_TRUE(decoder.elapse(SteadyTime{1000}).empty());
}

TEST(KeyDecoderTest, LoneEscIsTheEscKeyAtTheDeadline) {
    KeyDecoder decoder;
    decoder.feed("\x1b", SteadyTime{0});
    EXPECT_TRUE(decoder.elapse(KeyDecoder::escapeTimeout - 1ms).empty());
    EXPECT_EQ(decoder.elapse(KeyDecoder::escapeTimeout), Keys{character('\x1b')});
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoderTest, ResetDropsWhatWasBegun) {
    for (std::string_view begun : {"\x1b[", "\xe2\x94", "\x1b[1111111111111111111111111111111"}) {
        KeyDecoder decoder;
        decoder.feed(begun, SteadyTime{0});
        ASSERT_TRUE(decoder.pending());
        decoder.reset();
        EXPECT_FALSE(decoder.pending());
        EXPECT_EQ(decoder.feed("D", SteadyTime{1}), Keys{character('D')});
    }
}

TEST(KeyDecoderTest, CapsLockSwapsTheCaseOfLettersOnly) {
    KeyDecoder decoder;
    decoder.setCapsLock(true);
    EXPECT_EQ(
        decode(decoder, oneRead("aZ1 x")),
        (Keys{character('A'), character('z'), character('1'), character(' '), character('X')}));
    // Keys that are not letters typed, and letters beyond ASCII, are untouched.
    EXPECT_EQ(decode(decoder, oneRead("\x1bx")), Keys{extended(scan::AltX)});
    EXPECT_EQ(decode(decoder, oneRead("\xc3\xa9")), Keys{character('\x82')});
    EXPECT_EQ(decode(decoder, oneRead("\x1b[D")), Keys{extended(scan::Left)});
    // Esc and "[" typed quickly: the bracket is no letter, the letter after it is.
    EXPECT_EQ(decode(decoder, oneRead("\x1b[") + late("d")),
              (Keys{character('\x1b'), character('['), character('D')}));

    decoder.setCapsLock(false);
    EXPECT_EQ(decode(decoder, oneRead("aZ")), (Keys{character('a'), character('Z')}));
}

TEST(KeyDecoderTest, Latin1InputWhereTheLocaleIsNotUtf8) {
    KeyDecoder decoder(false);
    EXPECT_EQ(decode(decoder, oneRead("\xe9")), Keys{character('\x82')});
    EXPECT_EQ(decode(decoder, oneRead("\xa3")), Keys{character('\x9c')});
    // The currency sign has no code page 437 code.
    EXPECT_EQ(decode(decoder, oneRead("\xa4")), Keys{refused});
    EXPECT_EQ(decode(decoder, oneRead("\xe9\x1b[D")),
              (Keys{character('\x82'), extended(scan::Left)}));
}

// Every fixed form of the table reaches its own key, whole and split at any
// point between two reads: none is shadowed by another entry, and the decoder
// recognises where each one ends without waiting for the timeout.
TEST(KeyDecoderTest, EverySequenceOfTheTableDecodesToItsKey) {
    for (const KeyBinding& binding : keyTable()) {
        for (std::string_view sequence : binding.sequences) {
            for (std::size_t split = 0; split < sequence.size(); ++split) {
                KeyDecoder decoder;
                Keys keys = decoder.feed(sequence.substr(0, split), SteadyTime{0});
                const Keys rest = decoder.feed(sequence.substr(split), SteadyTime{1});
                keys.insert(keys.end(), rest.begin(), rest.end());
                EXPECT_FALSE(decoder.pending())
                    << terminfoName(binding.capability) << " split at " << split;
                EXPECT_EQ(keys, (Keys{DecodedKey{binding.result, false}}))
                    << terminfoName(binding.capability) << " split at " << split;
            }
        }
    }
}

// The strings of a terminal's description, as the Linux layer loads them.
class TerminalKeysTest : public ::testing::Test {
  protected:
    // A description built in memory: terminfo names and their strings.
    void describe(const std::map<std::string, std::string>& capabilities) {
        TerminalDescription description;
        for (const auto& [name, value] : capabilities) {
            bool known = false;
            for (std::size_t k = 0; k < static_cast<std::size_t>(TermString::Count); ++k) {
                const auto capability = static_cast<TermString>(k);
                if (name == terminfoName(capability)) {
                    description.set(capability, value);
                    known = true;
                }
            }
            ASSERT_TRUE(known) << name;
        }
        decoder_.addTerminalKeys(description);
    }
    Keys decodeText(std::string bytes) { return decode(decoder_, oneRead(std::move(bytes))); }

    KeyDecoder decoder_;
};

TEST_F(TerminalKeysTest, StringsTheFixedFormsLackAreLearned) {
    describe({{"kb2", "\x1b[G"},   // the Linux console's keypad 5
              {"kcbt", "\x1b\t"},  // its Shift+Tab
              {"kcuu1",
               "\x1b"
               "A"},                     // a VT52's Up, which is Alt+A elsewhere
              {"kc1", "\x1b?p"},         // its keypad 1
              {"kdch1", "\x7f"},         // Delete where Backspace sends Ctrl+H
              {"kLFT5", "\x1b[1;5D"}});  // the same as a fixed form
    EXPECT_EQ(decodeText("\x1b[G"), Keys{character('5')});
    EXPECT_EQ(decodeText("\x1b\t"), Keys{extended(scan::ShiftTab)});
    EXPECT_EQ(decodeText("\x1b"
                         "A"),
              Keys{extended(scan::Up)});
    EXPECT_EQ(decodeText("\x1b?p"), Keys{character('1')});
    EXPECT_EQ(decodeText("\x7f\b"), (Keys{extended(scan::Delete), character('\b')}));
    EXPECT_EQ(decodeText("\x1b[1;5D"), Keys{extended(scan::CtrlLeft)});
    // Split between reads, and with the keys of other forms around them.
    EXPECT_EQ(
        decode(decoder_, reads({"x\x1b", "[", "G\x1b", "\t\x1b[D"})),
        (Keys{character('x'), character('5'), extended(scan::ShiftTab), extended(scan::Left)}));
    // What only begins a learned string counts as it does elsewhere.
    EXPECT_EQ(decodeText("\x1b?"), (Keys{character('\x1b'), character('?')}));
    EXPECT_EQ(decodeText("\x1b"
                         "B"),
              Keys{extended(scan::AltB)});
}

// A VT100's description names its keypad by position (ka1 is "\EOq", the
// key marked 1) and some keys of it as function keys; the program set the
// keypad's application mode itself, so the keys give what they are marked.
TEST_F(TerminalKeysTest, FixedFormsWinOverADescription) {
    describe({{"ka1", "\x1bOq"}, {"kc1", "\x1bOp"}, {"kf5", "\x1bOt"}, {"kf1", "\x1bOP"}});
    EXPECT_EQ(decodeText("\x1bOq\x1bOp\x1bOt"),
              (Keys{character('1'), character('0'), character('4')}));
    EXPECT_EQ(decodeText("\x1bOP"), Keys{extended(scan::F1)});
}

// Two keys of one description with the same string: the first in the table
// (the editing keys come before the keypad) keeps it.
TEST_F(TerminalKeysTest, FirstKeyOfTheTableKeepsASharedString) {
    describe({{"khome", "\x1b[G"}, {"kb2", "\x1b[G"}});
    EXPECT_EQ(decodeText("\x1b[G"), Keys{extended(scan::Home)});
}

// A learned string that a fixed form begins with, or that begins one: the
// decoder waits for the longer one until the timeout.
TEST_F(TerminalKeysTest, StringsThatBeginOneAnother) {
    describe({{"kf6", "\x1b[2"}, {"kent", "\x1b[1;5"}});
    EXPECT_EQ(decodeText("\x1b[1;5D"), Keys{extended(scan::CtrlLeft)});
    EXPECT_EQ(decodeText("\x1b[1;5"), Keys{character('\r')});
    EXPECT_EQ(decodeText("\x1b[1;5x"), (Keys{character('\r'), character('x')}));
    EXPECT_EQ(decodeText("\x1b[2"), Keys{extended(scan::F6)});
    EXPECT_EQ(decodeText("\x1b[2~"), Keys{extended(scan::Insert)});
}

TEST_F(TerminalKeysTest, EmptyStringsAndALoneEscAreIgnored) {
    describe({{"kf1", ""}, {"kf2", "\x1b"}});
    EXPECT_EQ(decodeText("\x1b"), Keys{character('\x1b')});
    EXPECT_EQ(decodeText("a"), Keys{character('a')});
}

}  // namespace
}  // namespace varno
