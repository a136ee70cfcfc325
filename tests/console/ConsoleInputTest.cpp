/*
 * Runs console entries against a scripted keyboard and checks the text or number they return, the
 * rows and cursor they leave, the bells and the virtual clock. Keys are queued before the call,
 * because the entry takes them from the script while it runs. A script that ends without Enter
 * makes the entry throw ScriptExhausted, which leaves the screen as it stood in the middle of the
 * entry. The later tests go through the prompted entries, which add the question mark and ask
 * again after a refusal, and then through the break, which leaves an entry as a ProgramExit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Failures.h"
#include "platform/KeyCodes.h"
#include "support/ConsoleTest.h"

namespace varno::testing {
namespace {

using namespace std::chrono_literals;

class ConsoleInput : public ConsoleTest {
  protected:
    int cursorRow() const { return console.screen().cursorRow(); }
    int cursorColumn() const { return console.screen().cursorColumn(); }
    // The break ends the program with this status.
    int breakStatus() {
        // Only the exit of the program is caught here. A script that runs out too early still
        // leaves as its own exception and fails the test.
        try {
            console.lineEntry();
        } catch (const ProgramExit& exit) {
            return exit.status();
        }
        // FAIL() returns without a value and would not compile in a function that returns int, so
        // the failure is added and -1 stands for "no exit".
        ADD_FAILURE() << "the entry ended without the break";
        return -1;
    }
};

TEST_F(ConsoleInput, LineEntryReturnsTheTextAsTyped) {
    console.printText("Name", Separator::Semicolon);
    keys.type("  x, y  \r");
    EXPECT_EQ(console.lineEntry(), "  x, y  ");
    EXPECT_EQ(row(1), "Name  x, y");
    // The row helper drops trailing blanks, so the two typed at the end are looked for in the full
    // row: nine cells from column 5, eight of them typed.
    EXPECT_EQ(fullRow(1).substr(4, 9), "  x, y   ");
    // The next output starts at column 1 of the row below the text.
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ConsoleInput, EnterAloneGivesAnEmptyTextAndALineEnd) {
    console.moveCursor(5, 10);
    keys.type("\r");
    EXPECT_EQ(console.lineEntry(), "");
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorColumn(), 1);
}

// Home moves the insertion point to the front before Enter. The entry must give back the whole
// text, not just the part before the point.
TEST_F(ConsoleInput, EnterCountsTheWholeTextWhereverThePointIs) {
    keys.type("abc").key(extendedKey(scan::Home)).type("\r");
    EXPECT_EQ(console.lineEntry(), "abc");
    EXPECT_EQ(cursorRow(), 2);
}

TEST_F(ConsoleInput, TheEchoUsesTheCurrentColours) {
    console.setColours(2, 0);
    console.moveCursor(3, 1);
    keys.type("ab\r");
    console.lineEntry();
    EXPECT_EQ(console.screen().cell(3, 1).foreground, 2);
    EXPECT_EQ(console.screen().cell(3, 2).foreground, 2);
}

TEST_F(ConsoleInput, TheCursorStandsAtTheInsertionPoint) {
    console.moveCursor(4, 20);
    keys.type("abcd").key(extendedKey(scan::Left)).key(extendedKey(scan::Left));
    // With no Enter in the script the entry is cut off while it waits for the next key, so the
    // cursor can be seen where it stood during the entry.
    EXPECT_THROW(console.lineEntry(), ScriptExhausted);
    EXPECT_EQ(row(4), std::string(19, ' ') + "abcd");
    EXPECT_EQ(cursorRow(), 4);
    // "abcd" fills columns 20 to 23 and leaves the cursor at 24; two steps left bring it to 22.
    EXPECT_EQ(cursorColumn(), 22);
    // The terminal was shown the screen with that cursor before the wait.
    EXPECT_EQ(vp.terminal.last().cursorColumn, 22);
}

// Six characters fit in columns 75 to 80 and "ghij" goes to row 2. Home and six steps right put
// the point on the "g", the first cell after the wrap, so "XY" replaces "gh" there. End brings the
// point back behind the text before Enter.
TEST_F(ConsoleInput, TheEchoWrapsAtColumn80) {
    console.moveCursor(1, 75);
    keys.type("abcdefghij").key(extendedKey(scan::Home)).key(extendedKey(scan::Right));
    keys.key(extendedKey(scan::Right)).key(extendedKey(scan::Right)).key(extendedKey(scan::Right));
    keys.key(extendedKey(scan::Right)).key(extendedKey(scan::Right)).type("XY");
    keys.key(extendedKey(scan::End)).type("\r");
    EXPECT_EQ(console.lineEntry(), "abcdefXYij");
    EXPECT_EQ(at(1, 75, 6), "abcdef");
    EXPECT_EQ(row(2), "XYij");
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ConsoleInput, ShrinkingTextIsBlankedAcrossRows) {
    console.moveCursor(2, 1);
    keys.type(std::string(85, 'z')).key(extendedKey(scan::Home)).key(extendedKey(scan::Delete));
    // Escape drops the 84 characters left after Delete. Both rows they covered must be blanked, or
    // old z's would stand behind "ok" and on row 3.
    keys.type(
        "\x1b"
        "ok\r");
    EXPECT_EQ(console.lineEntry(), "ok");
    EXPECT_EQ(row(2), "ok");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(cursorRow(), 3);
}

TEST_F(ConsoleInput, BackspaceBlanksTheLastCell) {
    console.moveCursor(1, 1);
    keys.type("abc\b\b");
    EXPECT_THROW(console.lineEntry(), ScriptExhausted);
    // The two cells given up by the backspaces must hold blanks; moving the cursor back alone
    // would leave "bc" on the screen.
    EXPECT_EQ(fullRow(1).substr(0, 3), "a  ");
    EXPECT_EQ(cursorColumn(), 2);
}

TEST_F(ConsoleInput, TheEchoScrollsAndFollowsItsStartRow) {
    console.printText("top", Separator::Newline);
    console.moveCursor(24, 70);
    // 20 characters from column 70 of row 24: the window scrolls once, and
    // the redraw after Home and "X" finds the text on its new rows.
    keys.type("abcdefghijklmnopqrst").key(extendedKey(scan::Home)).type("X");
    EXPECT_THROW(console.lineEntry(), ScriptExhausted);
    EXPECT_EQ(row(1), "");  // "top" scrolled away
    EXPECT_EQ(at(23, 70, 11), "Xbcdefghijk");
    EXPECT_EQ(row(24), "lmnopqrst");
    // The start of the text moved up to row 23 with the scroll, so after Home the "X" lands at
    // column 70 of that row and the cursor follows at 71.
    EXPECT_EQ(cursorRow(), 23);
    EXPECT_EQ(cursorColumn(), 71);
    EXPECT_EQ(console.screen().scrollCount(), 1u);
}

// The line end after Enter is made from the row the cursor stands on.
TEST_F(ConsoleInput, EnterAtTheEndOfTextOnTheLastRowScrollsOnceMore) {
    console.moveCursor(24, 70);
    keys.type("abcdefghijklmnopqrst\r");
    EXPECT_EQ(console.lineEntry(), "abcdefghijklmnopqrst");
    EXPECT_EQ(at(22, 70, 11), "abcdefghijk");
    EXPECT_EQ(row(23), "lmnopqrst");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);
    // One scroll comes from the wrap at column 80 and one from the line end, since the text then
    // ends on row 24, the last row that scrolls.
    EXPECT_EQ(console.screen().scrollCount(), 2u);
}

TEST_F(ConsoleInput, EnterAfterHomeEndsTheLineFromTheTextsFirstRow) {
    console.moveCursor(24, 70);
    keys.type("abcdefghijklmnopqrst").key(extendedKey(scan::Home)).type("X\r");
    EXPECT_EQ(console.lineEntry(), "Xbcdefghijklmnopqrst");
    // The cursor stood on row 23: the next output starts on row 24, over the
    // text's second row, and nothing scrolls.
    EXPECT_EQ(at(23, 70, 11), "Xbcdefghijk");
    EXPECT_EQ(row(24), "lmnopqrst");
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(console.screen().scrollCount(), 1u);
}

TEST_F(ConsoleInput, AFullRowOfTextEndsAtTheRowBelow) {
    keys.type(std::string(80, 'q'));
    EXPECT_THROW(console.lineEntry(), ScriptExhausted);
    // At the pending-wrap position after the 80th character.
    EXPECT_EQ(cursorRow(), 1);
    // The 80th character fills the row, but the cursor does not go down until another character
    // needs the next row.
    EXPECT_EQ(cursorColumn(), ScreenModel::pendingWrapColumn);
    keys.type("\r");
    console.moveCursor(1, 1);
    keys.type(std::string(80, 'q')).type("\r");
    console.lineEntry();
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(row(2), "");
}

// The 80 dashes leave the cursor waiting at the end of row 1, so the first character typed must go
// to row 2 and overwrite none of them.
TEST_F(ConsoleInput, AnEntryAtThePendingWrapStartsOnTheNextRow) {
    console.printText(std::string(80, '-'), Separator::Semicolon);
    keys.type("ab\r");
    EXPECT_EQ(console.lineEntry(), "ab");
    EXPECT_EQ(row(1), std::string(80, '-'));
    EXPECT_EQ(row(2), "ab");
    EXPECT_EQ(cursorRow(), 3);

    console.clearScreen();
    console.printText(std::string(80, '-'), Separator::Semicolon);
    keys.type("\r");
    EXPECT_EQ(console.lineEntry(), "");
    EXPECT_EQ(row(1), std::string(80, '-'));
    // With nothing typed the waiting wrap does not count as a row of its own: Enter goes from row
    // 1 to row 2, not to row 3.
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
}

// An entry holds 255 characters: three full rows of 80 and 15 on the fourth. The one beyond is
// refused with a bell, and Enter is still taken after it.
TEST_F(ConsoleInput, The256thCharacterRingsAndDoesNotAppear) {
    keys.type(std::string(256, 'x')).type("\r");
    EXPECT_EQ(console.lineEntry(), std::string(255, 'x'));
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(3), std::string(80, 'x'));
    EXPECT_EQ(row(4), std::string(15, 'x'));
    EXPECT_EQ(cursorRow(), 5);
}

// The tab stops count from the start of the text, not from column 1 of the screen. "ab" gets six
// blanks to reach 8; counted by the screen, with the "Q" before it, it would get five.
TEST_F(ConsoleInput, TabEntersBlanksToAMultipleOf8) {
    console.printText("Q", Separator::Semicolon);
    keys.type("ab\t|\r");
    EXPECT_EQ(console.lineEntry(), "ab      |");
    EXPECT_EQ(row(1), "Qab      |");
}

// The blank is part of a line entry's text, but the prompted entries drop it from both the number
// and the text.
TEST_F(ConsoleInput, RightAtTheEndAppendsABlank) {
    keys.type("12").key(extendedKey(scan::Right)).type("\r");
    EXPECT_EQ(console.lineEntry(), "12 ");
    keys.type("12").key(extendedKey(scan::Right)).type("\r");
    EXPECT_EQ(console.promptedNumber(), 12);
    keys.type("12").key(extendedKey(scan::Right)).type("\r");
    EXPECT_EQ(console.promptedText(), "12");
}

// Insert makes "ac" into "abc". Home then ends the inserting, so "X" replaces the "a"; had it
// lasted, the text would be "Xabc".
TEST_F(ConsoleInput, InsAndThenTypingInserts) {
    keys.type("ac").key(extendedKey(scan::Left)).key(extendedKey(scan::Insert)).type("b");
    keys.key(extendedKey(scan::Home)).type("X\r");
    EXPECT_EQ(console.lineEntry(), "Xbc");
    EXPECT_EQ(row(1), "Xbc");
}

// The one bell belongs to Up. F1 and the line feed are passed over in silence, and none of the
// three leaves anything in the text.
TEST_F(ConsoleInput, OtherKeysRingFunctionKeysDoNot) {
    keys.type("1").key(extendedKey(scan::F1)).key(extendedKey(scan::Up)).type("\n2\r");
    EXPECT_EQ(console.lineEntry(), "12");
    EXPECT_EQ(bells(), 1);
}

// These codes are shown and returned as characters instead of being acted on. The last one is
// above 127 and must be read back as 0xe9, not as a negative number.
TEST_F(ConsoleInput, ControlCharactersAreStoredAsTheirCodes) {
    keys.type("\x01\x7f\xe9\r");
    EXPECT_EQ(console.lineEntry(), "\x01\x7f\xe9");
    EXPECT_EQ(console.screen().cell(1, 1).code, 1);
    EXPECT_EQ(console.screen().cell(1, 2).code, 127);
    EXPECT_EQ(console.screen().cell(1, 3).code, 0xe9);
}

TEST_F(ConsoleInput, WaitsForKeysInsteadOfPolling) {
    keys.type("1").wait(1500ms).type("2").wait(500ms).type("\r");
    EXPECT_EQ(console.lineEntry(), "12");
    // One wait for each gap in the script, and the clock moves by just those gaps: 1500 + 500 ms.
    // An entry that polled would show more waits.
    EXPECT_EQ(keys.waits(), 2);
    EXPECT_EQ(vp.clock.steadyNow(), 2000ms);
}

// ---- promptedEntry ----

TEST_F(ConsoleInput, PromptedEntryFollowsTheQuestion) {
    console.printText("Principal", Separator::Semicolon);
    keys.type("100000\r");
    EXPECT_EQ(console.promptedNumber(), 100000);
    EXPECT_EQ(row(1), "Principal? 100000");
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
}

// The question mark takes column 80 and its blank falls on row 2, before the 7. If the mark and
// blank were checked for room as one item, both would move to row 2.
TEST_F(ConsoleInput, TheMarkIsWrittenWithoutTheRoomCheck) {
    console.printText(std::string(79, '.'), Separator::Semicolon);
    keys.type("7\r");
    EXPECT_EQ(console.promptedNumber(), 7);
    EXPECT_EQ(row(1), std::string(79, '.') + "?");
    EXPECT_EQ(row(2), " 7");
}

TEST_F(ConsoleInput, ARefusedNumberShowsTheRedoRows) {
    console.printText("Rate", Separator::Semicolon);
    keys.type("12abc\r8.5\r");
    EXPECT_EQ(console.promptedNumber(), 8.5);
    EXPECT_EQ(row(1), "Rate? 12abc");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "Redo from start");
    // Only the question mark is written again; the text of the question stays on its first row.
    EXPECT_EQ(row(4), "? 8.5");
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(bells(), 0);
}

// A plain refusal leaves the row under the entry empty. These failures put their text in that row,
// so the rows below stand the same in both cases.
TEST_F(ConsoleInput, FailureTextsTakeTheEmptyRow) {
    struct Case {
        const char* line;
        const char* failure;
    };
    for (const Case& c : {Case{"1e999", "Overflow"}, Case{"10.5%", "Type mismatch"},
                          Case{"40000%", "Type mismatch"}}) {
        console.clearScreen();
        keys.type(c.line).type("\r5\r");
        EXPECT_EQ(console.promptedNumber(), 5);
        EXPECT_EQ(row(1), std::string("? ") + c.line);
        EXPECT_EQ(row(2), c.failure);
        EXPECT_EQ(row(3), "Redo from start");
        EXPECT_EQ(row(4), "? 5");
    }
}

// Each refusal moves the next question down three rows: the entry, the empty row and the redo
// text. The questions therefore stand on rows 1, 4, 7 and 10.
TEST_F(ConsoleInput, RefusalsRepeatUntilALineIsTaken) {
    keys.type("x\r1,5\r \"\r-5\r");
    EXPECT_EQ(console.promptedNumber(), -5);
    EXPECT_EQ(row(1), "? x");
    EXPECT_EQ(row(3), "Redo from start");
    EXPECT_EQ(row(4), "? 1,5");
    EXPECT_EQ(row(6), "Redo from start");
    EXPECT_EQ(row(7), "?  \"");
    EXPECT_EQ(row(9), "Redo from start");
    EXPECT_EQ(row(10), "? -5");
}

// A comma outside quotes refuses the line, while inside them it is part of the text. The quotes
// stay on the screen but not in the value.
TEST_F(ConsoleInput, ARefusedTextShowsTheRedoRows) {
    keys.type("100,000\r\"100,000\"\r");
    EXPECT_EQ(console.promptedText(), "100,000");
    EXPECT_EQ(row(1), "? 100,000");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "Redo from start");
    EXPECT_EQ(row(4), "? \"100,000\"");
}

// An empty line counts as 0 or as an empty text and is not refused. Blanks around a value and
// inside a number are ignored, and a "#" after the number is accepted.
TEST_F(ConsoleInput, PromptedValues) {
    keys.type("\r  12  \r1 000\r12#\r");
    EXPECT_EQ(console.promptedNumber(), 0);
    EXPECT_EQ(console.promptedNumber(), 12);
    EXPECT_EQ(console.promptedNumber(), 1000);
    EXPECT_EQ(console.promptedNumber(), 12);
    keys.type("  x  \r\r");
    EXPECT_EQ(console.promptedText(), "x");
    EXPECT_EQ(console.promptedText(), "");
    // Six entries with no refusal take one row each, so the last, empty one stands on row 6.
    EXPECT_EQ(row(6), "?");
}

TEST_F(ConsoleInput, RedoRowsScrollAtTheFootOfTheWindow) {
    console.moveCursor(23, 1);
    console.printText("Term", Separator::Semicolon);
    keys.type("abc\r30\r");
    EXPECT_EQ(console.promptedNumber(), 30);
    // The question began on row 23. The redo rows and the last line end need three rows more than
    // the window has, which moves it up to row 20.
    EXPECT_EQ(row(20), "Term? abc");
    EXPECT_EQ(row(21), "");
    EXPECT_EQ(row(22), "Redo from start");
    EXPECT_EQ(row(23), "? 30");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");
}

// An entry takes the keys as they come, so that none typed into it is
// dropped; the program takes them again once it is over, however it ended.
TEST_F(ConsoleInput, AnEntryTakesTheKeysWhileItReads) {
    std::vector<KeyReader> whileWaiting;
    // The reader is noted each time the screen is shown, which gives a view into the entry while
    // it is still running.
    vp.terminal.onPresent = [&](const ScreenImage&) { whileWaiting.push_back(keys.reader()); };
    struct Case {
        const char* name;
        std::function<void()> entry;
    };
    const Case cases[] = {
        {"line entry", [&] { console.lineEntry(); }},
        {"prompted number, asked again", [&] { console.promptedNumber(); }},
        {"the break", [&] { breakStatus(); }},
    };
    // One script serves all the cases in their order: a line, a refused number with its second
    // try, then the break and the key that follows it.
    keys.wait(10ms).type("a\r");
    keys.wait(10ms).type("x\r").wait(10ms).type("5\r");
    keys.wait(10ms).type("\x03").wait(10ms).type("q");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whileWaiting.clear();
        c.entry();
        // all_of is true for an empty list, so without this check an entry that showed no screen
        // would pass unnoticed.
        ASSERT_FALSE(whileWaiting.empty());
        EXPECT_TRUE(std::all_of(whileWaiting.begin(), whileWaiting.end(),
                                [](KeyReader reader) { return reader == KeyReader::Entry; }));
        // This holds for the break as well, where the entry is left by an exception and not by a
        // return.
        EXPECT_EQ(keys.reader(), KeyReader::Program);
    }
}

// ---- The break ----

TEST_F(ConsoleInput, CtrlCEndsTheProgramAfterOneKey) {
    console.printText("Principal", Separator::Semicolon);
    // The literal is split after the Ctrl+C because a, b and c are hexadecimal digits and would
    // otherwise be read as part of the escape.
    keys.type(
            "12\x03"
            "abc")
        .wait(100ms)
        .type("q");
    EXPECT_EQ(breakStatus(), exitAfterBreak);
    EXPECT_EQ(row(1), "Principal12*Break*");
    EXPECT_EQ(row(2), "Hit any key to return to system");
    // The keys typed ahead were dropped, and the key typed later was awaited.
    EXPECT_EQ(keys.keysLeft(), 0u);
    // The clock stands at 100 ms because the "abc" typed ahead did not count as the key; the
    // program waited for the "q".
    EXPECT_EQ(vp.clock.steadyNow(), 100ms);
    EXPECT_TRUE(vp.locks.written.empty());
}

// Home leaves the cursor at column 70 of row 1, but the break is written behind the end of the
// text. Eleven characters fill row 1, so it follows "lm" on row 2 and overwrites nothing.
TEST_F(ConsoleInput, TheBreakFollowsTheWholeTextAcrossAWrap) {
    console.moveCursor(1, 70);
    keys.type("abcdefghijklm").key(extendedKey(scan::Home)).type("\x03").wait(10ms).type("q");
    EXPECT_EQ(breakStatus(), 130);
    EXPECT_EQ(at(1, 70, 11), "abcdefghijk");
    EXPECT_EQ(row(2), "lm*Break*");
    EXPECT_EQ(row(3), "Hit any key to return to system");
}

TEST_F(ConsoleInput, TheBreakInAPromptedEntry) {
    // The first line is refused, so the Ctrl+C meets the second question, on row 4. F1 then ends
    // the program: a key without a character counts as any key too.
    keys.type("x\r\x03").wait(10ms).key(extendedKey(scan::F1));
    try {
        console.promptedNumber();
        // Reached only if the entry returns, which would otherwise let the test go on without
        // having checked the exit status.
        FAIL() << "no break";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status(), 130);
    }
    EXPECT_EQ(row(4), "? *Break*");
    EXPECT_EQ(row(5), "Hit any key to return to system");
}

}  // namespace
}  // namespace varno::testing
