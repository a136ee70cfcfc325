/*
 * Writes characters, moves the cursor, sets colours and clears on a ScreenModel of 25 rows by 80
 * columns, then reads back its cells, cursor and scroll count. Rows and columns count from 1. Two
 * rules run through the tests: a character in column 80 leaves the wrap pending until the next one
 * arrives, and a scroll moves rows 1 to 24 but not row 25. Each test makes its own screens. The
 * last one takes writing character by character as the reference for writing whole runs.
 */
#include "console/ScreenModel.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenText.h"

namespace varno {
namespace {
using testing::trimmedRow;

// Uses writeChar alone, so it can serve as the reference for writeText and writeBlanks in the last
// test.
void write(ScreenModel& screen, const std::string& text) {
    for (char c : text) {
        // The cast keeps codes from 128 up positive where char is signed.
        screen.writeChar(static_cast<std::uint8_t>(c));
    }
}

TEST(ScreenModel, StartsBlankIn7On0WithTheCursorHome) {
    ScreenModel screen;
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 0);
    for (int row = 1; row <= screenRows; ++row) {
        EXPECT_EQ(screen.rowText(row), std::string(80, ' '));
        // Column 80 is read as well, so the colours are checked at the far edge of each row.
        EXPECT_EQ(screen.cell(row, 80), (Cell{' ', 7, 0}));
    }
}

TEST(ScreenModel, Column80LeadsToThePendingWrap) {
    ScreenModel screen;
    screen.moveCursor(3, 79);
    // The a lands in column 79 and the b in column 80. The row is now full, but the cursor stays
    // on row 3 until the c arrives.
    write(screen, "ab");
    EXPECT_EQ(screen.cursorColumn(), ScreenModel::pendingWrapColumn);
    EXPECT_EQ(screen.usedWidth(), 80);
    EXPECT_EQ(screen.cursorRow(), 3);
    // The terminal shows the cursor in column 80 meanwhile.
    EXPECT_EQ(screen.image().cursorColumn, 80);
    EXPECT_EQ(screen.image().cursorRow, 3);
    write(screen, "c");
    EXPECT_EQ(trimmedRow(screen, 4), "c");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 2);
    // The string counts from 0 and the columns from 1, so index 78 is column 79.
    EXPECT_EQ(screen.rowText(3).substr(78), "ab");
}

TEST(ScreenModel, LineEndScrollsRows1To24AndKeepsRow25) {
    ScreenModel screen;
    // Each row carries its own number, which shows afterwards where its content went.
    for (int row = 1; row <= 25; ++row) {
        screen.moveCursor(row, 1);
        write(screen, std::to_string(row));
    }
    // Set after the rows are filled, so that blanks brought in by the scroll can be told from
    // cells still in 7 on 0.
    screen.setColours(2, 4);
    screen.moveCursor(23, 5);
    screen.lineEnd();
    EXPECT_EQ(screen.scrollCount(), 0u);  // above row 24 it only moves down
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Now on row 24, so the rows move up instead of the cursor moving down: "2" reaches row 1,
    // "24" reaches row 23, and row 24 is blanked in the current colours.
    screen.lineEnd();
    EXPECT_EQ(screen.scrollCount(), 1u);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(trimmedRow(screen, 1), "2");
    EXPECT_EQ(trimmedRow(screen, 23), "24");
    EXPECT_EQ(trimmedRow(screen, 24), "");
    EXPECT_EQ(screen.cell(24, 1), (Cell{' ', 2, 4}));
    EXPECT_EQ(screen.cell(24, 80), (Cell{' ', 2, 4}));
    EXPECT_EQ(trimmedRow(screen, 25), "25");
    EXPECT_EQ(screen.cell(25, 1).foreground, 7);  // row 25 kept its own cells
}

TEST(ScreenModel, WritingOffRow24ScrollsBeforeTheCharacter) {
    ScreenModel screen;
    screen.moveCursor(1, 1);
    write(screen, "top");
    screen.moveCursor(24, 80);
    // The x fills the last cell of row 24 without scrolling. The y first scrolls, which carries
    // the x to row 23 and drops "top", and then lands in column 1 of row 24.
    write(screen, "xy");
    EXPECT_EQ(screen.scrollCount(), 1u);
    EXPECT_EQ(trimmedRow(screen, 23), std::string(79, ' ') + "x");
    EXPECT_EQ(trimmedRow(screen, 24), "y");
    EXPECT_EQ(trimmedRow(screen, 1), "");
}

TEST(ScreenModel, CursorStaysOnTheScreen) {
    struct Case {
        int row, column, expectedRow, expectedColumn;
    };
    // Row and column are limited separately: {-3, 200} raises the row to 1 and lowers the column
    // to 80.
    const Case cases[] = {
        {5, 7, 5, 7}, {0, 0, 1, 1}, {26, 81, 25, 80}, {-3, 200, 1, 80}, {25, 80, 25, 80},
    };
    for (const Case& c : cases) {
        ScreenModel screen;
        screen.moveCursor(c.row, c.column);
        EXPECT_EQ(screen.cursorRow(), c.expectedRow) << c.row << "," << c.column;
        EXPECT_EQ(screen.cursorColumn(), c.expectedColumn) << c.row << "," << c.column;
    }
}

TEST(ScreenModel, ColoursGoWithEachCellWrittenOrCleared) {
    ScreenModel screen;
    write(screen, "a");
    // Applies to later writes only; the a already on the screen keeps 7 on 0.
    screen.setColours(10, 0);
    write(screen, "b");
    EXPECT_EQ(screen.cell(1, 1), (Cell{'a', 7, 0}));
    EXPECT_EQ(screen.cell(1, 2), (Cell{'b', 10, 0}));
    // Clearing uses the colours in force at that moment for the whole screen, and the cursor
    // returns home from 9,9.
    screen.setColours(2, 0);
    screen.moveCursor(9, 9);
    screen.clearScreen();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 2, 0}));
    EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 2, 0}));
}

// Control codes are stored like any others: line feed or backspace would otherwise move the cursor
// and shift the cells after it.
TEST(ScreenModel, KeepsEveryCharacterCode) {
    ScreenModel screen;
    for (int code = 0; code < 256; ++code) {
        screen.writeChar(static_cast<std::uint8_t>(code));
    }
    for (int code = 0; code < 256; ++code) {
        // The codes run on from row to row: code 200 is in row 1 + 2 and column 1 + 40.
        EXPECT_EQ(screen.cell(1 + code / 80, 1 + code % 80).code, code);
    }
}

// A run of text lands exactly as its characters written one at a time would:
// the same cells and colours, the same cursor, the same scrolls, from any
// place (the pending wrap, the foot of the text window, the last row), for
// runs that end inside a row, at its end, or wrap over several rows.
TEST(ScreenModel, RunsOfTextLandAsCharacterAfterCharacter) {
    struct Start {
        int row, column;
        bool pendingWrap;  // moved to column 80, then one character written
    };
    const Start starts[] = {{1, 1, false},  {3, 79, false},  {5, 80, false}, {7, 80, true},
                            {24, 1, false}, {24, 70, false}, {24, 80, true}, {25, 60, false}};
    std::string longText;
    for (int k = 0; k < 250; ++k) {
        // The pattern repeats after 90 characters and not after 80, so vertically neighbouring
        // cells of a run differ and a row landing in the wrong place is noticed.
        longText.push_back(static_cast<char>('!' + k % 90));
    }
    // From 24,1 a run of 80 ends with the wrap pending and no scroll, 81 scrolls once, and 250
    // scrolls three times and ends with the cursor in column 11.
    const std::size_t lengths[] = {0, 1, 2, 11, 80, 81, 160, 250};
    for (const Start& start : starts) {
        for (std::size_t length : lengths) {
            for (bool blanks : {false, true}) {
                ScreenModel byRun;
                ScreenModel byChar;
                // Both screens get the same preparation, so a later difference can come only from
                // how the run is written.
                for (ScreenModel* screen : {&byRun, &byChar}) {
                    screen->moveCursor(1, 1);
                    write(*screen, "kept");
                    screen->setColours(3, 5);
                    screen->moveCursor(start.row, start.column);
                    // moveCursor stops at column 80, so the pending wrap is reached only by
                    // writing there.
                    if (start.pendingWrap) {
                        write(*screen, "w");
                    }
                    // Differs from the colours of the w before it, which shows whether the run
                    // recolours a cell it should leave alone.
                    screen->setColours(14, 1);
                }
                const std::string text =
                    blanks ? std::string(length, ' ') : longText.substr(0, length);
                if (blanks) {
                    byRun.writeBlanks(static_cast<int>(length));
                } else {
                    byRun.writeText(text);
                }
                write(byChar, text);
                SCOPED_TRACE(::testing::Message()
                             << "from " << start.row << "," << start.column
                             << (start.pendingWrap ? " pending" : "") << ", " << length
                             << (blanks ? " blanks" : " characters"));
                EXPECT_EQ(byRun.cursorRow(), byChar.cursorRow());
                EXPECT_EQ(byRun.cursorColumn(), byChar.cursorColumn());
                EXPECT_EQ(byRun.scrollCount(), byChar.scrollCount());
                for (int row = 1; row <= screenRows; ++row) {
                    for (int column = 1; column <= screenColumns; ++column) {
                        // ASSERT stops at the first cell that differs; a run shifted by one place
                        // would otherwise report a failure for nearly each of its cells.
                        ASSERT_EQ(byRun.cell(row, column), byChar.cell(row, column))
                            << "row " << row << ", column " << column;
                    }
                }
            }
        }
    }
    ScreenModel screen;
    // A negative count writes nothing, just like a count of 0.
    screen.writeBlanks(-3);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace varno
