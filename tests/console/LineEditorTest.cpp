/*
 * Drives LineEditor with sequences of keys and checks the text, the insertion point, the insert
 * mode and the number of bells that result. Small helpers build key sequences that are joined with
 * +, and feedAll plays them into an editor and gathers the outcome. A table covers the single
 * editing functions, each row on a fresh editor; separate tests cover insert mode, the keys that
 * end an entry and the length limit. The last test tries every key code at every insertion point
 * of two texts, in both modes.
 */
#include "console/LineEditor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"

namespace varno {
namespace {

using Keys = std::vector<Key>;

// The keys of typing a text, one character a key.
Keys typed(std::string_view text) {
    Keys keys;
    for (char c : text) {
        keys.push_back(Key::character(c));
    }
    return keys;
}

// The left side is taken by value and extended, so shared sequences such as home can be joined
// again and again without changing.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Returns a sequence of one key rather than a Key, so that it can be joined with + like typed
// text.
Keys ext(std::uint8_t scanCode) {
    return {Key::extended(scanCode)};
}

// Sends the code just as given and does no Ctrl arithmetic, so it serves for any character key,
// such as '\r' for Enter.
Keys ctrl(char code) {
    return {Key::character(code)};
}

// These must stay above the tables that use them. Objects at namespace scope in one file are
// initialized from top to bottom, and a table built earlier would join sequences that are still
// empty.
const Keys left = ext(scan::Left), right = ext(scan::Right), home = ext(scan::Home),
           end = ext(scan::End), ins = ext(scan::Insert), del = ext(scan::Delete),
           ctrlLeft = ext(scan::CtrlLeft), ctrlRight = ext(scan::CtrlRight),
           ctrlEnd = ext(scan::CtrlEnd), backspace = ctrl(ch::Backspace), tab = ctrl(ch::Tab),
           esc = ctrl(ch::Escape);

struct Outcome {
    std::string text;
    std::size_t point;
    bool insert;
    int bells;
};

// Works on the caller's editor, so a test can play keys in stages and look at the state between
// them. The bells are counted for this call alone. Other results are not recorded, and an Enter or
// Break among the keys does not stop the feeding.
Outcome feedAll(LineEditor& editor, const Keys& keys) {
    int bells = 0;
    for (Key key : keys) {
        if (editor.feed(key) == EditResult::Bell) {
            ++bells;
        }
    }
    return {editor.text(), editor.insertionPoint(), editor.insertMode(), bells};
}

Outcome feedAll(const Keys& keys) {
    LineEditor editor;
    return feedAll(editor, keys);
}

// The point counts characters from 0 at the start of the line and equals the text's length at its
// end: after "abc" it is 3.
struct EditCase {
    const char* name;
    Keys keys;
    std::string text;
    std::size_t point;
    bool insert;
    int bells;
};

// The case in a failure message and in the test's name.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case types its keys into a fresh entry and states the line that results.
const std::vector<EditCase> editCases = {
    {"characters append", typed("abc"), "abc", 3, false, 0},
    {"overwrite replaces at the point", typed("abc") + home + typed("X"), "Xbc", 1, false, 0},
    {"overwrite appends past the end", typed("ab") + left + typed("XY"), "aXY", 3, false, 0},
    {"insert mode inserts", typed("abc") + home + ins + typed("X"), "Xabc", 1, true, 0},
    {"home ends insert mode", typed("abc") + left + ins + typed("X") + home + typed("Y"), "YbXc", 1,
     false, 0},
    {"ctrl R is Ins", typed("abc") + home + ctrl(ch::CtrlR) + typed("X"), "Xabc", 1, true, 0},
    {"ins twice is overwrite", typed("abc") + home + ins + ins + typed("X"), "Xbc", 1, false, 0},
    {"backspace deletes before the point", typed("abcd") + left + left + backspace, "acd", 1, false,
     0},
    {"backspace at the end", typed("abc") + backspace, "ab", 2, false, 0},
    {"backspace at the start deletes at the point", typed("abc") + home + backspace, "bc", 0, false,
     0},
    {"backspace on an empty line", backspace, "", 0, false, 0},
    {"ctrl H is backspace", typed("abc") + ctrl(8), "ab", 2, false, 0},
    {"del deletes at the point", typed("abc") + home + del, "bc", 0, false, 0},
    {"del at the end does nothing", typed("abc") + del, "abc", 3, false, 0},
    {"left at the start stays", typed("a") + left + left + left, "a", 0, false, 0},
    {"right moves on", typed("12") + home + right, "12", 1, false, 0},
    {"right at the end appends a blank", typed("12") + right, "12 ", 3, false, 0},
    {"right on an empty line", right + right, "  ", 2, false, 0},
    {"ctrl left to the word start", typed("abc def") + ctrlLeft, "abc def", 4, false, 0},
    {"ctrl left twice", typed("abc def") + ctrlLeft + ctrlLeft, "abc def", 0, false, 0},
    {"ctrl left over blanks and signs", typed("ab, cd  ") + ctrlLeft, "ab, cd  ", 4, false, 0},
    {"ctrl left from inside a word", typed("abcdef") + left + left + ctrlLeft, "abcdef", 0, false,
     0},
    {"ctrl B is ctrl left", typed("abc def") + ctrl(ch::CtrlB), "abc def", 4, false, 0},
    {"ctrl right to the next word", typed("abc def ghi") + home + ctrlRight, "abc def ghi", 4,
     false, 0},
    {"ctrl right twice", typed("abc def ghi") + home + ctrlRight + ctrlRight, "abc def ghi", 8,
     false, 0},
    {"ctrl right past the last word", typed("abc def") + home + ctrlRight + ctrlRight, "abc def", 7,
     false, 0},
    {"ctrl F is ctrl right", typed("ab-cd") + home + ctrl(ch::CtrlF), "ab-cd", 3, false, 0},
    {"accented letters belong to words", typed("a \x81\x82") + ctrlLeft, "a \x81\x82", 2, false, 0},
    {"home and end", typed("abc") + home + end, "abc", 3, false, 0},
    {"ctrl K is home", typed("abc") + ctrl(ch::CtrlK), "abc", 0, false, 0},
    {"ctrl N is end", typed("abc") + home + ctrl(ch::CtrlN), "abc", 3, false, 0},
    {"ctrl end deletes to the end", typed("abcdef") + home + right + right + ctrlEnd, "ab", 2,
     false, 0},
    {"ctrl E is ctrl end", typed("abcdef") + left + left + ctrl(ch::CtrlE), "abcd", 4, false, 0},
    {"esc erases the text", typed("abc") + left + esc, "", 0, false, 0},
    {"ctrl U is esc", typed("abc") + ctrl(ch::CtrlU), "", 0, false, 0},
    {"typing after esc starts afresh", typed("abc") + esc + typed("x"), "x", 1, false, 0},
    {"tab on an empty line", tab, "        ", 8, false, 0},
    {"tab to the next multiple of 8", typed("abc") + tab + typed("|"), "abc     |", 9, false, 0},
    {"tab at a multiple of 8", typed("abcdefgh") + tab, "abcdefgh        ", 16, false, 0},
    {"ctrl I is tab", typed("a") + ctrl(9), "a       ", 8, false, 0},
    {"tab overwrites like typed blanks", typed("abcdefghij") + home + right + tab, "a       ij", 8,
     false, 0},
    {"tab inserts in insert mode", typed("ab") + home + ins + tab, "        ab", 8, true, 0},
    {"line feed is ignored", typed("a\nb"), "ab", 2, false, 0},
    {"ctrl A is a character", typed("\x01"), "\x01", 1, false, 0},
    {"control and high codes are characters", typed("\x04\x07\x0c\x7f\x80\xff"),
     "\x04\x07\x0c\x7f\x80\xff", 6, false, 0},
    {"function keys are ignored",
     typed("ab") + ext(scan::F1) + ext(scan::F5) + ext(scan::F10) + ext(scan::F11) + ext(scan::F12),
     "ab", 2, false, 0},
    {"other extended keys ring",
     typed("ab") + ext(scan::Up) + ext(scan::Down) + ext(scan::PageUp) + ext(scan::PageDown) +
         ext(scan::CtrlHome) + ext(scan::CtrlPageUp) + ext(scan::CtrlPageDown) +
         ext(30 /* Alt+A */) + ext(15 /* Shift+Tab */),
     "ab", 2, false, 9},
};

class LineEditorCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorCases, GivesTheLine) {
    const EditCase& c = GetParam();
    // A fresh editor for each case starts empty and in overwrite mode, so no row depends on
    // another.
    const Outcome outcome = feedAll(c.keys);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(outcome.point, c.point);
    EXPECT_EQ(outcome.insert, c.insert);
    EXPECT_EQ(outcome.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(EditorKeys, LineEditorCases, ::testing::ValuesIn(editCases),
                         [](const auto& info) {
                             // Test names in gtest may hold only letters, digits and underscores,
                             // and must differ within a suite. "tab on an empty line" becomes
                             // "tab_on_an_empty_line", so two rows whose names differ only in
                             // blanks or signs would clash.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters where char is signed: isalnum is undefined for
                                 // negative values other than EOF.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Which keys end insert mode before they act, and which leave it as it is.
TEST(LineEditor, InsertModeRules) {
    struct Rule {
        const char* key;
        Keys keys;
        bool insertAfter;
    };
    // Keys that move the point, Ctrl+End, Esc and Enter end insert mode. Backspace, Del, Tab and
    // characters keep it, and so do keys that are ignored or ring the bell. Ins switches it off
    // because it is on when the key arrives.
    const std::vector<Rule> rules = {
        {"Left", left, false},
        {"Right", right, false},
        {"Ctrl+Left", ctrlLeft, false},
        {"Ctrl+Right", ctrlRight, false},
        {"Home", home, false},
        {"End", end, false},
        {"Ctrl+End", ctrlEnd, false},
        {"Esc", esc, false},
        {"Enter", ctrl('\r'), false},
        {"Backspace", backspace, true},
        {"Del", del, true},
        {"Tab", tab, true},
        {"Ins", ins, false},
        {"a character", typed("z"), true},
        {"F1", ext(scan::F1), true},
        {"Up", ext(scan::Up), true},
    };
    for (const Rule& rule : rules) {
        LineEditor editor;
        // Left has to come before Ins, since moving the point would end the mode again. The point
        // is then 2 of 3, so the moving and deleting keys have something to act on.
        feedAll(editor, typed("abc") + left + ins);
        // Without this check the rows that expect false would pass even if Ins had done nothing.
        ASSERT_TRUE(editor.insertMode());
        feedAll(editor, rule.keys);
        EXPECT_EQ(editor.insertMode(), rule.insertAfter) << rule.key;
    }
}

TEST(LineEditor, EnterAndBreakEndTheEntry) {
    LineEditor editor;
    feedAll(editor, typed("12") + home);
    EXPECT_EQ(editor.feed(Key::character(ch::Enter)), EditResult::Enter);
    EXPECT_EQ(editor.text(), "12");  // the whole text, wherever the point stood
    EXPECT_EQ(editor.feed(Key::character(ch::CtrlC)), EditResult::Break);
    EXPECT_EQ(editor.feed(Key::character(ch::LineFeed)), EditResult::Ignored);
    EXPECT_EQ(editor.feed(Key::extended(scan::F3)), EditResult::Ignored);
    EXPECT_EQ(editor.feed(Key::extended(scan::Up)), EditResult::Bell);
    // Shows that Enter, Ctrl+C and the keys after them left the text and the point alone. The
    // point is still 0 from Home, so in overwrite mode "a" replaces the "1" and "12" becomes "a2".
    EXPECT_EQ(editor.feed(Key::character('a')), EditResult::Changed);
    EXPECT_EQ(editor.text(), "a2");
}

TEST(LineEditor, TheTextStopsAt255Characters) {
    const std::string full(LineEditor::maxLength, 'x');
    struct LimitCase {
        const char* name;
        Keys keys;
        std::string text;
        int bells;
    };
    // Only growth is refused, so overwriting inside a full text rings no bell, while inserting
    // rings and pushes nothing out at the end. Tab fills as far as it can: from 250 the next stop
    // is 256, so five blanks fit and the sixth rings once. After a Backspace at the end 254
    // characters remain, "y" takes the free place and "z" rings.
    const std::vector<LimitCase> cases = {
        {"the 256th character", typed(full) + typed("y"), full, 1},
        {"every character after it", typed(full) + typed("yyy"), full, 3},
        {"overwriting within a full text", typed(full) + home + typed("ab"), "ab" + full.substr(2),
         0},
        {"inserting into a full text", typed(full) + home + ins + typed("a"), full, 1},
        {"right at the end of a full text", typed(full) + right, full, 1},
        {"tab stops at the limit", typed(full.substr(0, 250)) + tab, full.substr(0, 250) + "     ",
         1},
        {"room again after a backspace", typed(full) + backspace + typed("yz"),
         full.substr(1) + "y", 1},
    };
    for (const LimitCase& c : cases) {
        const Outcome outcome = feedAll(c.keys);
        // These checks don't stop the test, so one failing row still lets the others run, and the
        // name tells which row it was.
        EXPECT_EQ(outcome.text, c.text) << c.name;
        EXPECT_EQ(outcome.bells, c.bells) << c.name;
        EXPECT_LE(outcome.text.size(), LineEditor::maxLength) << c.name;
    }
}

// Every key there is, at every insertion point of a short and a full
// text, in both modes: the line stays within its limits, and a character key
// puts its code at the point.
TEST(LineEditor, EveryKeyInEveryPosition) {
    // Holds 512 keys, each of the 256 codes once as a character and once as an extended key,
    // because the same number means different things in the two forms.
    Keys allKeys;
    for (int code = 0; code < 256; ++code) {
        allKeys.push_back(Key::character(static_cast<std::uint8_t>(code)));
        allKeys.push_back(Key::extended(static_cast<std::uint8_t>(code)));
    }
    // Character codes that the editor treats as commands. A code given a function in the editor
    // must be added here too, or the checks below will expect it to be put into the text. Code 0
    // is not in the list and so counts as a character.
    const std::string functionCodes = "\x02\x03\x05\x06\x08\x09\x0a\x0b\x0d\x0e\x12\x15\x1b";
    for (const std::string& start : {std::string("ab, 12 cd"), std::string(255, 'w')}) {
        // The end of the text is a position too, hence <=: the 9 characters of the short text give
        // 10 points.
        for (std::size_t point = 0; point <= start.size(); ++point) {
            for (bool insert : {false, true}) {
                LineEditor prepared;
                // Starting from Home, the Right keys below stop at the end at the latest. One more
                // there would append a blank and change the starting text.
                feedAll(prepared, typed(start) + home);
                for (std::size_t i = 0; i < point; ++i) {
                    prepared.feed(Key::extended(scan::Right));
                }
                if (insert) {
                    // Ins comes last, because each Right ends insert mode.
                    prepared.feed(Key::extended(scan::Insert));
                }
                ASSERT_EQ(prepared.insertionPoint(), point);
                for (Key key : allKeys) {
                    // Every key acts on its own copy, so each one meets the same text, point and
                    // mode, and the slow typing is done once for all 512 keys.
                    LineEditor editor = prepared;
                    const EditResult result = editor.feed(key);
                    ASSERT_LE(editor.text().size(), LineEditor::maxLength);
                    ASSERT_LE(editor.insertionPoint(), editor.text().size());
                    const char code = static_cast<char>(key.code);
                    const bool characterKey =
                        !key.isExtended() && functionCodes.find(code) == std::string::npos;
                    if (characterKey && result == EditResult::Changed) {
                        ASSERT_EQ(editor.text()[point], code);
                        ASSERT_EQ(editor.insertionPoint(), point + 1);
                        // In insert mode, or at the end of the text, a character adds one to the
                        // length; elsewhere it replaces one. At point 3 of the short text the
                        // length goes from 9 to 10 when inserting and stays 9 when overwriting.
                        const bool grows = insert || point == start.size();
                        ASSERT_EQ(editor.text().size(), start.size() + (grows ? 1 : 0));
                    }
                    // A character may ring only when the text is already full, and it must then
                    // leave the text as it was.
                    if (characterKey && result == EditResult::Bell) {
                        ASSERT_EQ(editor.text(), start);
                        ASSERT_EQ(start.size(), LineEditor::maxLength);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace varno
