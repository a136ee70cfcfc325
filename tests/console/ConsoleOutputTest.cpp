/*
 * Drives a Console on a virtual platform and checks what is left behind: cells and cursor on the
 * screen, bytes at the printer, start times at the speaker, and the exceptions that end a print or
 * the program. Printing follows one path: a room check for plain texts and numbers, then the
 * characters, then whatever the separator asks for. Screen and printer share these rules but keep
 * separate columns, and they differ in when a full line ends. Keys and time are scripted, so a
 * test that makes the console wait has to queue its keys beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "platform/Failures.h"
#include "support/ConsoleTest.h"

namespace varno::testing {
namespace {

using namespace std::chrono_literals;

// The program's 81-character rule line: 80 '-' and a blank.
const std::string ruleLine = std::string(80, '-') + " ";

// Rows and columns count from 1. Of the inherited readers, row() drops the blanks at the end of a
// row while fullRow() keeps them, so checks on written blanks need fullRow(), at() or cell().
class ConsoleOutput : public ConsoleTest {
  protected:
    int cursorRow() const { return console.screen().cursorRow(); }
    // Returns 81 while a wrap is pending: column 80 has been filled, but the cursor has not yet
    // gone to the next row.
    int cursorColumn() const { return console.screen().cursorColumn(); }
    const Cell& cell(int r, int column) const { return console.screen().cell(r, column); }
    // Puts the cursor on the pending-wrap position of a row.
    void fillToPendingWrap(int r) {
        console.moveCursor(r, 80);
        // The semicolon matters: it leaves the cursor right behind the text, where a Newline would
        // resolve the pending wrap at once.
        console.printText("x", Separator::Semicolon);
    }
};

// From column 17 there are 64 columns left for 81 characters, so the line ends before anything is
// printed. The dashes then fill row 2, the blank wraps to row 3, and the Newline leads to row 4.
TEST_F(ConsoleOutput, RuleLineFromColumn17StartsOnTheNextRow) {
    console.setColours(2, 0);
    console.moveCursor(1, 17);
    console.printText(ruleLine, Separator::Newline);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(fullRow(2), std::string(80, '-'));
    // The blank went to column 1 of row 3, in the colours of the text.
    EXPECT_EQ(cell(3, 1).foreground, 2);
    // A line end paints nothing when it does not scroll, so the cell after the blank still has the
    // starting colour 7.
    EXPECT_EQ(cell(3, 2).foreground, 7);
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
}

// The 80th character leaves the wrap pending, and the Newline uses up that wrap instead of adding
// a second line end. The printer behaves differently: there the same text produces an empty line.
TEST_F(ConsoleOutput, TextOf80CharactersEndsTheLineOnceOnTheScreen) {
    const std::string text(80, 'a');
    console.printText(text, Separator::Newline);
    console.printText("next", Separator::Newline);
    EXPECT_EQ(fullRow(1), text);
    EXPECT_EQ(row(2), "next");
    EXPECT_EQ(cursorRow(), 3);
}

TEST_F(ConsoleOutput, TextLongerThanTheLineWrapsAtColumn80) {
    console.moveCursor(5, 30);
    console.printText(std::string(100, 'b'), Separator::Semicolon);
    // The room check moved it to column 1 first; 80 then 20 characters.
    EXPECT_EQ(row(5), "");
    // Column 30 leaves 51 places for 100 characters, hence the move to row 6. From there the text
    // is split at column 80, because no row could hold it whole.
    EXPECT_EQ(fullRow(6), std::string(80, 'b'));
    EXPECT_EQ(row(7), std::string(20, 'b'));
    EXPECT_EQ(cursorColumn(), 21);
}

// The room left is 81 minus the cursor column: 10 at column 71, 9 at column 72. A text that needs
// exactly that room stays on its row and leaves the wrap pending.
TEST_F(ConsoleOutput, RoomCheckMovesATextThatDoesNotFit) {
    console.moveCursor(3, 71);
    console.printText("1234567890", Separator::Semicolon);  // exactly the 10 columns left
    EXPECT_EQ(at(3, 71, 10), "1234567890");
    EXPECT_EQ(cursorColumn(), 81);
    console.moveCursor(4, 72);
    console.printText("1234567890", Separator::Semicolon);  // 9 left: next row
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), "1234567890");
}

TEST_F(ConsoleOutput, PendingWrapSendsTheNextCharacterToANewLine) {
    fillToPendingWrap(2);
    EXPECT_EQ(cursorColumn(), 81);
    // The internal column is 81, but the image handed to the terminal has to name a real cell, so
    // it stops at 80.
    EXPECT_EQ(console.screen().image().cursorColumn, 80);  // the visible cursor stays
    // An empty text prints nothing and does not end the line.
    console.printText("", Separator::Semicolon);
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 81);
    // Now the wrap happens: "y" lands in column 1 of row 3 and the cursor moves on to column 2.
    console.printText("y", Separator::Semicolon);
    EXPECT_EQ(row(3), "y");
    EXPECT_EQ(cursorColumn(), 2);
}

TEST_F(ConsoleOutput, EmptyTextWithCommaIsAZoneStep) {
    console.setColours(2, 0);
    console.printText("", Separator::Comma);
    EXPECT_EQ(cursorColumn(), 15);
    // Fourteen blanks were written, in the current colours.
    for (int column = 1; column <= 14; ++column) {
        EXPECT_EQ(cell(1, column).foreground, 2) << column;
    }
    // The cursor stands on column 15 but nothing was written there, so that cell keeps its
    // starting colour.
    EXPECT_EQ(cell(1, 15).foreground, 7);
}

// Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. A comma goes on to the next start,
// and from column 57 onwards it ends the line, as no further full zone fits into 80 columns.
TEST_F(ConsoleOutput, CommaMovesToTheNextZoneOrEndsTheLine) {
    struct Case {
        int from;
        int to;  // 0: the line ends
    };
    // The pairs sit on both sides of each zone edge. From 14 one blank reaches 15, while from 15
    // itself a whole zone is crossed to 29.
    const Case cases[] = {{1, 15},  {2, 15},  {14, 15}, {15, 29}, {28, 29}, {29, 43}, {42, 43},
                          {43, 57}, {56, 57}, {57, 0},  {58, 0},  {70, 0},  {71, 0},  {80, 0}};
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveCursor(10, c.from);
        console.printText("", Separator::Comma);
        if (c.to == 0) {
            EXPECT_EQ(cursorRow(), 11) << "from column " << c.from;
            EXPECT_EQ(cursorColumn(), 1) << "from column " << c.from;
        } else {
            EXPECT_EQ(cursorRow(), 10) << "from column " << c.from;
            EXPECT_EQ(cursorColumn(), c.to) << "from column " << c.from;
        }
    }
    // With a wrap pending the comma ends the line once: the cursor reaches row 6, not row 7.
    fillToPendingWrap(5);
    console.printText("", Separator::Comma);
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ConsoleOutput, NumbersInZonesPutTheFirstMaskedFieldAtColumn43) {
    // The number takes 6 places, " 1997 ", and the comma adds 8 blanks to reach column 15. The
    // next two numbers fill the zones at 15 and 29 in the same way.
    console.printNumber(1997, Separator::Comma);
    EXPECT_EQ(fullRow(1).substr(0, 14), " 1997         ");
    EXPECT_EQ(cursorColumn(), 15);
    console.printNumber(3, Separator::Comma);
    console.printNumber(12, Separator::Comma);
    // The mask is 12 places wide and adds no blank of its own, so the cursor ends at 43 + 12 = 55.
    console.printMasked("#########.##", 149876.5, Separator::Semicolon);
    EXPECT_EQ(at(1, 15, 14), " 3            ");
    EXPECT_EQ(at(1, 29, 14), " 12           ");
    EXPECT_EQ(at(1, 43, 12), "   149876.50");
    EXPECT_EQ(cursorColumn(), 55);
}

// A number is printed as a minus or a blank, its digits, and one blank behind. Both numbers here
// take 6 places, which puts the cursor at column 13.
TEST_F(ConsoleOutput, PlainNumberIsPrintedWithItsSignPlaceAndABlank) {
    console.printNumber(-3.25, Separator::Semicolon);
    console.printNumber(1997, Separator::Semicolon);
    EXPECT_EQ(fullRow(1).substr(0, 12), "-3.25  1997 ");
    EXPECT_EQ(cursorColumn(), 13);
}

// The room check counts the trailing blank too. The five characters " 1997" alone would fit from
// column 76, yet the whole number moves down.
TEST_F(ConsoleOutput, PlainNumberMovesWhenItsTrailingBlankDoesNotFit) {
    console.moveCursor(1, 76);  // 5 columns left, 6 needed
    console.printNumber(1997, Separator::Semicolon);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), " 1997");
    EXPECT_EQ(cursorColumn(), 7);

    console.moveCursor(5, 75);  // fits exactly
    console.printNumber(1997, Separator::Semicolon);
    EXPECT_EQ(at(5, 75, 6), " 1997 ");
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(cursorColumn(), 81);
    // The trailing blank filled column 80 and left the wrap pending, so "z" starts row 6.
    console.printText("z", Separator::Semicolon);
    EXPECT_EQ(row(6), "z");
}

// The field is the 12 characters "     1234.57", rounded to two decimals. Six of them fit from
// column 75 and the other six go to row 8, so a masked amount can be split between two rows.
TEST_F(ConsoleOutput, MaskedFieldHasNoRoomCheckAndWraps) {
    console.moveCursor(7, 75);
    console.printMasked("#########.##", 1234.567, Separator::Semicolon);
    EXPECT_EQ(at(7, 75, 6), "     1");
    EXPECT_EQ(row(8), "234.57");
    EXPECT_EQ(cursorRow(), 8);
    EXPECT_EQ(cursorColumn(), 7);
}

// The text window is rows 1 to 24. A line end on its last row moves those rows up by one and
// leaves row 25 alone, although text can be put there with moveCursor.
TEST_F(ConsoleOutput, LineEndOnRow24ScrollsTheTextWindowOnly) {
    for (int r = 1; r <= 24; ++r) {
        console.moveCursor(r, 1);
        console.printText("row " + std::to_string(r), Separator::Semicolon);
    }
    console.moveCursor(25, 1);
    console.printText("the bottom row", Separator::Semicolon);
    console.moveCursor(24, 10);
    // These colours differ from the ones the rows were written in, to show that the row scrolled
    // in is filled with blanks in the current colours.
    console.setColours(10, 1);
    console.printText("", Separator::Newline);
    EXPECT_EQ(row(1), "row 2");
    EXPECT_EQ(row(23), "row 24");
    EXPECT_EQ(row(25), "the bottom row");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(cell(24, column), (Cell{' ', 10, 1})) << column;
    }
    EXPECT_EQ(cursorRow(), 24);
    EXPECT_EQ(cursorColumn(), 1);
    // Wrapping on row 24 scrolls the same way.
    console.moveCursor(24, 78);
    // Three columns are left for six characters, so the line ends before the first of them. That
    // scrolls the still empty row 24 up to 23 and puts the text whole on the new row 24.
    console.printText("abcdef", Separator::Semicolon);
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "abcdef");
    EXPECT_EQ(row(22), "row 24");
    EXPECT_EQ(row(25), "the bottom row");
}

// The target is first brought into 1 to 80: values below 1 become 1, and larger ones follow
// (target - 1) % 80 + 1, so 81 gives 1 and 90 gives 10. If the cursor is already past the result,
// the line ends first; blanks then lead to the column.
TEST_F(ConsoleOutput, TabToWritesBlanksOrEndsTheLineFirst) {
    struct Case {
        int fromColumn;
        int target;
        int row;  // the cursor's row afterwards: 1 unchanged, 2 after a line end
        int column;
    };
    const Case cases[] = {
        {1, 7, 1, 7},    // six blanks, as the program uses it
        {10, 7, 2, 7},   // behind the target: a line end, then six blanks
        {7, 7, 1, 7},    // already there
        {1, 0, 1, 1},    // below 1 counts as 1
        {5, -3, 2, 1},   // the same, from further on
        {1, 81, 1, 1},   // columns repeat every 80
        {3, 90, 1, 10},  //
        {1, 80, 1, 80},  //
    };
    for (const Case& c : cases) {
        console.clearScreen();
        console.moveCursor(1, c.fromColumn);
        console.tabTo(c.target);
        EXPECT_EQ(cursorRow(), c.row) << "tabTo " << c.target << " from " << c.fromColumn;
        EXPECT_EQ(cursorColumn(), c.column) << "tabTo " << c.target << " from " << c.fromColumn;
    }
    // A pending wrap counts as column 81, which is past column 7: one line end, then six blanks on
    // row 4.
    fillToPendingWrap(3);
    console.tabTo(7);
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 7);
}

TEST_F(ConsoleOutput, ColoursStartAs7On0AndApplyToWhatFollows) {
    console.printText("a", Separator::Semicolon);
    EXPECT_EQ(cell(1, 1), (Cell{'a', 7, 0}));
    console.setColours(2, 0);
    console.printText("b", Separator::Semicolon);
    EXPECT_EQ(cell(1, 1), (Cell{'a', 7, 0}));  // cells already there keep theirs
    EXPECT_EQ(cell(1, 2), (Cell{'b', 2, 0}));
    console.setColours(10, 0);
    // Unlike scrolling, clearing covers row 25 as well. It fills all cells with blanks in the
    // current colours and puts the cursor at row 1, column 1.
    console.clearScreen();
    for (int r = 1; r <= 25; ++r) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(cell(r, column), (Cell{' ', 10, 0})) << r << "," << column;
        }
    }
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
}

// ---- The printer channel ----

TEST_F(ConsoleOutput, PrinterEndsLinesWithCarriageReturnAndLineFeed) {
    console.printText(Channel::Printer, "Loan", Separator::Newline);
    console.printNumber(Channel::Printer, 1997, Separator::Newline);
    EXPECT_EQ(printed(), "Loan\r\n 1997 \r\n");
    // The used width counts characters on the current line, so a new line is 0 where the screen's
    // column would be 1.
    EXPECT_EQ(console.printerUsedWidth(), 0);
}

// The printer does not hold a wrap back: the 80th character is followed at once by carriage return
// and line feed.
TEST_F(ConsoleOutput, PrinterEndsAFullLineByItself) {
    const std::string text(80, 'p');
    console.printText(Channel::Printer, text, Separator::Newline);
    // The automatic line end and the Newline: one empty line on paper.
    EXPECT_EQ(printed(), text + "\r\n\r\n");
    // A long text goes on in the next line.
    vp.printer.bytes.clear();
    // The text cannot fit on any line, but the printer already stands at the start of one, so no
    // line end comes before it.
    console.printText(Channel::Printer, std::string(85, 'q'), Separator::Semicolon);
    EXPECT_EQ(printed(), std::string(80, 'q') + "\r\n" + "qqqqq");
    EXPECT_EQ(console.printerUsedWidth(), 5);
}

// A form feed goes out as a byte of its own and leaves the used width at 3. The bytes are compared
// raw, to show that nothing is put in front of it.
TEST_F(ConsoleOutput, PrinterFormFeedSends12Then13And10) {
    console.printText(Channel::Printer, "abc", Separator::Semicolon);
    console.printText(Channel::Printer, "\f", Separator::Semicolon);
    EXPECT_EQ(console.printerUsedWidth(), 3);  // the form feed takes no column
    vp.printer.bytes.clear();
    console.printText(Channel::Printer, "\f", Separator::Newline);
    EXPECT_EQ(vp.printer.bytes, (std::vector<std::uint8_t>{12, 13, 10}));
}

TEST_F(ConsoleOutput, PrinterZonesAndRoomCheckUseItsOwnColumn) {
    // Column 60 is chosen so that a mix-up would show: measured from there, the first comma would
    // end the line instead of sending 14 blanks.
    console.moveCursor(4, 60);
    console.printText(Channel::Printer, "", Separator::Comma);
    EXPECT_EQ(printed(), std::string(14, ' '));  // how indented report lines start
    // The 28 characters bring the width from 14 to 42, which is a zone start. The comma therefore
    // adds a full zone, up to 56.
    console.printText(Channel::Printer, std::string(28, 'x'), Separator::Comma);
    EXPECT_EQ(console.printerUsedWidth(), 56);  // the zone at column 57
    console.printText(Channel::Printer, "", Separator::Comma);
    EXPECT_EQ(console.printerUsedWidth(), 0);  // from 57 on the line ends
    console.printText(Channel::Printer, std::string(75, 'y'), Separator::Semicolon);
    console.printText(Channel::Printer, "123456", Separator::Semicolon);  // 5 left
    EXPECT_EQ(printed().substr(printed().size() - 8), "\r\n123456");
    // The mask is 9 places wide and follows the 6 digits: 6 + 9 = 15.
    console.printMasked(Channel::Printer, "######.##", 599.55, Separator::Semicolon);
    EXPECT_EQ(console.printerUsedWidth(), 15);
    // The screen cursor never moved.
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 60);
    EXPECT_EQ(row(4), "");
}

// An empty text with a semicolon sends no character and so opens nothing. Once open, the printer
// stays open across texts and line ends.
TEST_F(ConsoleOutput, PrinterIsOpenedByItsFirstCharacter) {
    console.printText(Channel::Printer, "", Separator::Semicolon);
    EXPECT_EQ(vp.printer.opens, 0);
    console.printText(Channel::Printer, "a", Separator::Semicolon);
    console.printText(Channel::Printer, "bc", Separator::Newline);
    EXPECT_EQ(vp.printer.opens, 1);
    EXPECT_EQ(vp.printer.closes, 0);
}

TEST_F(ConsoleOutput, PrinterFailureComesAtTheFailingCharacter) {
    struct Case {
        PrinterFailureKind kind;
        const char* text;
    };
    const Case cases[] = {
        {PrinterFailureKind::DeviceTimeout, "Device timeout"},
        {PrinterFailureKind::DeviceFault, "Device fault"},
        {PrinterFailureKind::OutOfPaper, "Out of paper"},
        {PrinterFailureKind::DeviceUnavailable, "Device unavailable"},
        {PrinterFailureKind::DeviceIoError, "Device I/O error"},
    };
    for (const Case& c : cases) {
        // A platform for each case, so that the open and close counts and the printed text start
        // from nothing.
        VirtualPlatform platform;
        Console printerConsole(platform.platform);
        printerConsole.printText(Channel::Printer, "first line", Separator::Newline);
        // Counting starts here and leaves out the line already printed: "a" and "b" pass, "c"
        // fails.
        platform.printer.failAtCharacter(c.kind, 3);
        try {
            printerConsole.printText(Channel::Printer, "abcdef", Separator::Newline);
            ADD_FAILURE() << c.text << " was not raised";
        } catch (const PrinterFailure& failure) {
            EXPECT_EQ(failure.kind(), c.kind);
            EXPECT_STREQ(failure.what(), c.text);
        }
        // The characters before it went out; the rest of the item did not.
        // The next job starts at the start of a line.
        EXPECT_EQ(platform.printer.text(), "first line\r\nab") << c.text;
        // The width is reset although "ab" is still on the paper's last line, which is why the "x"
        // below follows it directly.
        EXPECT_EQ(printerConsole.printerUsedWidth(), 0) << c.text;
        // The next character opens the printer again and is printed.
        printerConsole.printText(Channel::Printer, "x", Separator::Semicolon);
        EXPECT_EQ(platform.printer.text(), "first line\r\nabx") << c.text;
        EXPECT_EQ(platform.printer.opens, 2) << c.text;
        EXPECT_EQ(platform.printer.closes, 1) << c.text;
    }
}

// Opening happens with the first character, so a printer that is off fails there and prints
// nothing. Failed attempts count as opens as well: two failures and one success make 3.
TEST_F(ConsoleOutput, PrinterThatCannotBeOpenedFailsAtItsFirstCharacter) {
    vp.printer.switchOff(PrinterFailureKind::DeviceTimeout);
    try {
        console.printText(Channel::Printer, "Amortization", Separator::Newline);
        ADD_FAILURE() << "no failure";
    } catch (const PrinterFailure& failure) {
        EXPECT_EQ(failure.kind(), PrinterFailureKind::DeviceTimeout);
    }
    EXPECT_TRUE(vp.printer.bytes.empty());
    EXPECT_EQ(console.printerUsedWidth(), 0);
    // Still off: the next character tries again and fails again.
    EXPECT_THROW(console.printText(Channel::Printer, "A", Separator::Semicolon), PrinterFailure);
    vp.printer.switchOn();
    console.printText(Channel::Printer, "A", Separator::Semicolon);
    EXPECT_EQ(printed(), "A");
    EXPECT_EQ(vp.printer.opens, 3);
}

TEST_F(ConsoleOutput, PrinterFailureInsideALineEnd) {
    console.printText(Channel::Printer, "abc", Separator::Semicolon);
    // The carriage return is character 1 of the line end, the line feed character 2.
    vp.printer.failAtCharacter(PrinterFailureKind::OutOfPaper, 2);  // the line feed
    EXPECT_THROW(console.printText(Channel::Printer, "", Separator::Newline), PrinterFailure);
    EXPECT_EQ(printed(), "abc\r");
    // The carriage return went out: the printer stands at the start of its line.
    EXPECT_EQ(console.printerUsedWidth(), 0);
}

TEST_F(ConsoleOutput, PrinterFailureInTheZoneBlanks) {
    // The comma needs 12 blanks after "ab". Two letters and five blanks go out, and the sixth
    // blank is the eighth character, which fails.
    vp.printer.failAtCharacter(PrinterFailureKind::DeviceFault, 8);
    EXPECT_THROW(console.printText(Channel::Printer, "ab", Separator::Comma), PrinterFailure);
    EXPECT_EQ(printed(), "ab     ");
    // The next job's zones count from the start of a line, not from column 8.
    EXPECT_EQ(console.printerUsedWidth(), 0);
    console.printText(Channel::Printer, "", Separator::Comma);
    EXPECT_EQ(printed(), "ab     " + std::string(14, ' '));
}

// ---- Tones and the bell ----

TEST_F(ConsoleOutput, ToneReturnsAtOnceAndTheNextWaitsForItsEnd) {
    // A tone only starts the sound and returns, so the clock stays at 0. Whatever sounds next does
    // the waiting: the second tone starts at 110 ms, and the bell rings at 110 + 165 = 275 ms.
    console.tone(1700, 2);
    EXPECT_EQ(vp.clock.steadyNow(), 0ms);
    ASSERT_EQ(vp.speaker.tones.size(), 1u);
    EXPECT_EQ(vp.speaker.tones[0].frequencyHz, 1700);
    EXPECT_EQ(vp.speaker.tones[0].length, 110ms);  // 2 ticks of 1/18.2 s
    EXPECT_EQ(vp.speaker.tones[0].startedAt, 0ms);

    console.tone(1700, 3);
    ASSERT_EQ(vp.speaker.tones.size(), 2u);
    EXPECT_EQ(vp.speaker.tones[1].startedAt, 110ms);
    EXPECT_EQ(vp.speaker.tones[1].length, 165ms);
    EXPECT_EQ(vp.clock.steadyNow(), 110ms);

    console.beep();
    ASSERT_EQ(vp.speaker.bells.size(), 1u);
    EXPECT_EQ(vp.speaker.bells[0], 275ms);
    // With no tone playing the bell rings at once.
    console.beep();
    EXPECT_EQ(vp.speaker.bells[1], 275ms);
}

TEST_F(ConsoleOutput, ToneThatHasEndedCostsNoWait) {
    console.tone(1700, 2);
    vp.clock.advance(500ms);
    console.tone(1700, 2);
    EXPECT_EQ(vp.speaker.tones[1].startedAt, 500ms);
    // The first tone ended at 110 ms, long before 500 ms, so the second had nothing to wait for.
    EXPECT_EQ(vp.clock.slept(), 0ms);
}

TEST_F(ConsoleOutput, WaitForAToneShowsTheScreenAndKeepsTypedKeys) {
    console.printText("Payment", Separator::Semicolon);
    // The key arrives at 50 ms, in the middle of the 110 ms tone. The beep is the call that waits,
    // so it has to show the screen and collect the key without losing it.
    keys.wait(50ms).type("y");
    console.tone(1700, 2);
    const int shownBefore = vp.terminal.presents();
    console.beep();
    EXPECT_GT(vp.terminal.presents(), shownBefore);
    EXPECT_EQ(vp.terminal.last().at(1, 1).code, 'P');
    EXPECT_EQ(console.pollKey(), "y");  // typed during the tone, still waiting
}

// ---- The report of a failure nothing handled ----

class UnhandledFailureReport : public ConsoleOutput {
  protected:
    // Runs the report; returns the exit status it ends the program with.
    int report(std::string_view text, std::string_view location) {
        try {
            // The report leaves by throwing ProgramExit once a key was taken, so reaching the line
            // after the try block means it came back, which counts as a failure.
            console.unhandledFailureReport(text, location);
        } catch (const ProgramExit& exit) {
            return exit.status();
        }
        ADD_FAILURE() << "the report returned";
        return -1;
    }
};

// The cursor is already in column 1, so no line end comes first. The report is the failure with
// its location, an empty row, and the prompt. It blocks until a key comes, so the script must
// supply one.
TEST_F(UnhandledFailureReport, StartsOnTheCursorsRowAtColumn1) {
    console.printText("Printing the report", Separator::Newline);
    keys.wait(100ms).type("k");
    EXPECT_EQ(report("Out of paper", "reportStart"), exitAfterFailureReport);
    EXPECT_EQ(row(1), "Printing the report");
    EXPECT_EQ(row(2), "Out of paper in reportStart");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "Hit any key to return to system");
    EXPECT_EQ(cursorRow(), 5);  // the line was ended after the key
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_TRUE(keys.exhausted());
}

// The prompt text leaves the cursor at column 37. The report ends that line first and starts on
// row 7, leaving the text on row 6 intact.
TEST_F(UnhandledFailureReport, StartsAfterALineEndElsewhere) {
    console.moveCursor(6, 30);
    console.printText("Print? ", Separator::Semicolon);
    keys.wait(100ms).type("k");
    EXPECT_EQ(report("Device timeout", "scheduleStart"), exitAfterFailureReport);
    EXPECT_EQ(row(6), std::string(29, ' ') + "Print?");
    EXPECT_EQ(row(7), "Device timeout in scheduleStart");
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(row(9), "Hit any key to return to system");
}

TEST_F(UnhandledFailureReport, DiscardsTypedAheadKeysAndWaitsForOne) {
    // "abc" is there at once, "k" and the rest at 2000 ms. If the old keys were not dropped, "a"
    // would end the wait and the message could vanish unread.
    keys.type("abc").wait(2000ms).type("k").type("left over");
    vp.clock.advance(10ms);  // the three keys were typed before the failure
    EXPECT_EQ(report("Device fault", "reportStart"), exitAfterFailureReport);
    EXPECT_EQ(vp.clock.steadyNow(), 2000ms);  // it waited for the key typed later
    EXPECT_EQ(console.pollKey(), "l");        // and took only that one
    // The screen showed the whole report while it waited.
    EXPECT_EQ(ConsoleTest::row(3), "Hit any key to return to system");
    const ScreenImage& shown = vp.terminal.last();
    EXPECT_EQ(shown.at(3, 1).code, 'H');
}

TEST_F(UnhandledFailureReport, WaitsForAKeyEvenWithNoneScripted) {
    // With no key to come, the script throws out of the wait instead of hanging the test. The text
    // was already on the screen by then.
    EXPECT_THROW(console.unhandledFailureReport("Device fault", "reportStart"), ScriptExhausted);
    EXPECT_EQ(row(3), "Hit any key to return to system");
}

// Four line ends happen on row 24: before the report, after its first line, after the empty row
// and after the key. Each scrolls by one, so "x" goes from row 24 to row 20.
TEST_F(UnhandledFailureReport, ScrollsOnTheLastRows) {
    console.moveCursor(24, 5);
    console.printText("x", Separator::Semicolon);
    keys.wait(100ms).type("k");
    EXPECT_EQ(report("Out of paper", "reportStart"), exitAfterFailureReport);
    EXPECT_EQ(row(20), "    x");
    EXPECT_EQ(row(21), "Out of paper in reportStart");
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "Hit any key to return to system");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(cursorRow(), 24);
}

}  // namespace
}  // namespace varno::testing
