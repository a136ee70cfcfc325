#include "console/ScreenModel.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenText.h"

namespace varno {
namespace {
using testing::trimmedRow;

void write(ScreenModel& screen, const std::string& text) {
    for (char c : text) {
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
        EXPECT_EQ(screen.cell(row, 80), (Cell{' ', 7, 0}));
    }
}

TEST(ScreenModel, Column80LeadsToThePendingWrap) {
    ScreenModel screen;
    screen.moveCursor(3, 79);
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
    EXPECT_EQ(screen.rowText(3).substr(78), "ab");
}

TEST(ScreenModel, LineEndScrollsRows1To24AndKeepsRow25) {
    ScreenModel screen;
    for (int row = 1; row <= 25; ++row) {
        screen.moveCursor(row, 1);
        write(screen, std::to_string(row));
    }
    screen.setColours(2, 4);
    screen.moveCursor(23, 5);
    screen.lineEnd();
    EXPECT_EQ(screen.scrollCount(), 0u);  // above row 24 it only moves down
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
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
    screen.setColours(10, 0);
    write(screen, "b");
    EXPECT_EQ(screen.cell(1, 1), (Cell{'a', 7, 0}));
    EXPECT_EQ(screen.cell(1, 2), (Cell{'b', 10, 0}));
    screen.setColours(2, 0);
    screen.moveCursor(9, 9);
    screen.clearScreen();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 2, 0}));
    EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 2, 0}));
}

TEST(ScreenModel, KeepsEveryCharacterCode) {
    ScreenModel screen;
    for (int code = 0; code < 256; ++code) {
        screen.writeChar(static_cast<std::uint8_t>(code));
    }
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(screen.cell(1 + code / 80, 1 + code % 80).code, code);
    }
}

}  // namespace
}  // namespace varno
