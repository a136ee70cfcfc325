// The terminal model the writer's tests and the floor bench rest on: what it
// shows must be what a terminal of that kind shows, and what it does not
// know must be noted, never guessed.
#include "support/TerminalModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno::testing {
namespace {

// Stands for an empty problem list; comparing with it, rather than asking empty(), makes a failed
// check print the problems that were noted.
const std::vector<std::string> none;

// Feeds the same bytes once whole and once byte by byte and expects both models to end alike.
// Single bytes cut every escape sequence and the three-byte character, so the parser's state has
// to last from one feed() to the next.
TEST(TerminalModelTest, BytesCutAnywhereShowTheSame) {
    // The move to 2;3 counts from 1, so 'A' lands in cell (1, 2), the box character in column 3, B
    // in 4 and C in 5, which leaves the cursor in column 6. The title sequence ends in BEL and the
    // cursor colour in ESC \, so both ends of an operating command are met.
    const std::string bytes =
        "\x1b[2;3H\x1b[38;5;34;48;5;16mA\xe2\x95\x94\x1b]0;title\x07"
        "\x1b[38:2::85:255:85mB\x1b[1mC\x1b[m\x1b]12;#00AA00\x1b\\\x1b[3 q";
    TerminalModel whole(5, 10);
    whole.feed(bytes);
    TerminalModel pieces(5, 10);
    for (const char byte : bytes) {
        pieces.feed(std::string(1, byte));
    }
    for (const TerminalModel* model : {&whole, &pieces}) {
        EXPECT_EQ(model->problems(), none);
        // The literal is split because B and C are hex digits: unsplit, they would be read as part
        // of the \x94 escape.
        EXPECT_EQ(model->screen().rowText(1),
                  "  A\xe2\x95\x94"
                  "BC    ");
        EXPECT_EQ(model->cell(1, 2).foreground, ShownColour::palette(34));
        EXPECT_EQ(model->cell(1, 3).background, ShownColour::palette(16));
        EXPECT_EQ(model->cell(1, 4).foreground, ShownColour::rgb(0x55FF55));
        EXPECT_TRUE(model->cell(1, 5).bold());
        EXPECT_EQ(model->cursorColumn(), 6);
        EXPECT_EQ(model->cursor().colour, "#00AA00");
        EXPECT_EQ(model->cursor().shape, 3);
    }
}

// Each sequence is followed by one character, and the colours are read from the cell it fills.
// Bright codes count on from palette number 8: 92 gives 8 + 2 = 10 and 104 gives 8 + 4 = 12. The
// colon form of a direct colour is taken both with the empty field after the 2 and without it. The
// last three cases go back to the terminal's own colours.
TEST(TerminalModelTest, ColoursInEveryFormTheirDescriptionsSend) {
    struct Case {
        const char* bytes;
        ShownColour foreground;
        ShownColour background;
    };
    const Case cases[] = {
        {"\x1b[32;40m", ShownColour::palette(2), ShownColour::palette(0)},
        {"\x1b[92;104m", ShownColour::palette(10), ShownColour::palette(12)},
        {"\x1b[38;5;83;48;5;16m", ShownColour::palette(83), ShownColour::palette(16)},
        {"\x1b[38:5:83m\x1b[48:5:16m", ShownColour::palette(83), ShownColour::palette(16)},
        {"\x1b[38;2;0;170;0;48;2;0;1;0m", ShownColour::rgb(0x00AA00), ShownColour::rgb(0x000100)},
        {"\x1b[38:2::0:170:0m\x1b[48:2::0:0:0m", ShownColour::rgb(0x00AA00), ShownColour::rgb(0)},
        {"\x1b[38:2:0:170:0m", ShownColour::rgb(0x00AA00), ShownColour::own()},
        {"\x1b[32;40m\x1b[39;49m", ShownColour::own(), ShownColour::own()},
        {"\x1b[32;40m\x1b[m", ShownColour::own(), ShownColour::own()},
        {"\x1b[32;40m\x1b(B\x1b[0;10m", ShownColour::own(), ShownColour::own()},
    };
    for (const Case& c : cases) {
        TerminalModel terminal(2, 4);
        terminal.feed(std::string(c.bytes) + "x");
        // The + 1 skips the ESC, so a failure message does not send a live sequence to the
        // terminal it is printed on.
        EXPECT_EQ(terminal.problems(), none) << c.bytes + 1;
        EXPECT_EQ(terminal.cell(0, 0).foreground, c.foreground) << c.bytes + 1;
        EXPECT_EQ(terminal.cell(0, 0).background, c.background) << c.bytes + 1;
    }
}

// Exactly one problem is wanted for each: a sequence must neither pass silently nor be noted
// twice, as would happen if its remains were taken up again. Among them are a palette number past
// 255, a direct colour with only two components, a move with three parameters, and the byte 0xFF,
// which never occurs in UTF-8.
TEST(TerminalModelTest, WhatItDoesNotKnowIsAProblem) {
    for (const char* bytes : {"\x1b[38;5;300m", "\x1b[38;2;1;2m", "\x1b[53m", "\x1b[4h", "\x1b[5i",
                              "\x1bZ", "\x1b(0", "\x01", "\xff", "\x1b[1;2;3H"}) {
        TerminalModel terminal(2, 4);
        terminal.feed(bytes);
        EXPECT_EQ(terminal.problems().size(), 1u) << bytes + 1;
    }
}

TEST(TerminalModelTest, TheRightMarginAsTheDescriptionHasIt) {
    struct Case {
        const char* what;
        bool autoMargins;
        bool waitsToWrap;
        int row;
        int column;
        bool waiting;
        int scrolls;
    };
    // "abcd" written on the last row of a terminal 4 wide: its last cell.
    const Case cases[] = {
        {"am and xenl: waits to wrap", true, true, 1, 3, true, 0},
        {"am alone: the next row, which scrolls", true, false, 1, 0, false, 1},
        {"no am: stays in the last column", false, false, 1, 3, false, 0},
    };
    for (const Case& c : cases) {
        TerminalTraits traits;
        traits.autoMargins = c.autoMargins;
        traits.waitsToWrap = c.waitsToWrap;
        TerminalModel terminal(2, 4, traits);
        // The move to 2;1 selects the bottom row, row 1 counted from 0. With am alone, 'd' moves
        // the cursor on at once, and as there is no row below, the screen scrolls and the cursor
        // stands at (1, 0).
        terminal.feed("\x1b[2;1Habcd");
        EXPECT_EQ(terminal.cursorRow(), c.row) << c.what;
        EXPECT_EQ(terminal.cursorColumn(), c.column) << c.what;
        EXPECT_EQ(terminal.waitingToWrap(), c.waiting) << c.what;
        EXPECT_EQ(terminal.scrolls(), c.scrolls) << c.what;
    }
    // Waiting to wrap, the next character goes to the next row.
    TerminalModel terminal(3, 4);
    terminal.feed("abcde");
    EXPECT_EQ(terminal.screen().rowText(1), "e   ");
}

TEST(TerminalModelTest, ErasedCellsTakeTheBackgroundOnlyWithBce) {
    for (const bool bce : {true, false}) {
        TerminalTraits traits;
        traits.erasesInColour = bce;
        TerminalModel terminal(2, 4, traits);
        // Row 0 is written before the background is set, then erased from column 1 to its end; row
        // 1 is erased whole. Cell (0, 0) is outside both erasures and so keeps the terminal's own
        // background with or without bce.
        terminal.feed("abcd\x1b[1;2H\x1b[44m\x1b[K\x1b[2;1H\x1b[2K");
        EXPECT_EQ(terminal.screen().rowText(0), "a   ");
        const ShownColour erased = bce ? ShownColour::palette(4) : ShownColour::own();
        EXPECT_EQ(terminal.cell(0, 1).background, erased) << "bce " << bce;
        EXPECT_EQ(terminal.cell(1, 0).background, erased) << "bce " << bce;
        EXPECT_EQ(terminal.cell(0, 0).background, ShownColour::own());
    }
}

// Each sequence leans on one edge of a terminal of 2 rows and 4 columns: two act while the cursor
// waits to wrap after 'd', one steps back from the first column, and three move past the last row
// or column. Without strictEdges the same bytes must leave no problem.
TEST(TerminalModelTest, StrictEdgesAreProblemsOnlyWhereAsked) {
    for (const char* bytes : {"abcde", "abcd\r", "\b", "\x1b[3;1H", "\x1b[1;9H", "\x1b[5C"}) {
        for (const bool strict : {false, true}) {
            TerminalTraits traits;
            traits.strictEdges = strict;
            TerminalModel terminal(2, 4, traits);
            terminal.feed(bytes);
            EXPECT_EQ(terminal.problems().size(), strict ? 1u : 0u)
                << (bytes[0] == '\x1b' ? bytes + 1 : bytes) << (strict ? " strict" : "");
        }
    }
    TerminalTraits traits;
    traits.movesInBold = false;
    TerminalModel terminal(2, 4, traits);
    // Bold is still on when the cursor moves, which alone is the problem here; strictEdges keeps
    // its default of false.
    terminal.feed("\x1b[1ma\x1b[2;1H");
    EXPECT_EQ(terminal.problems().size(), 1u);
}

TEST(TerminalModelTest, TheAlternateScreenGivesTheMainOneBack) {
    TerminalModel terminal(2, 6);
    // "shell" leaves the cursor at (0, 5). Entering the alternate screen must show blank cells,
    // and leaving it must bring back both the main screen's text and that cursor position,
    // although the cursor has moved meanwhile.
    terminal.feed("shell\x1b[?1049h\x1b[2;2Hprog");
    EXPECT_TRUE(terminal.alternateScreen());
    EXPECT_EQ(terminal.screen().rowText(0), "      ");
    EXPECT_EQ(terminal.screen().rowText(1), " prog ");
    terminal.feed("\x1b[?1049l");
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_EQ(terminal.screen().rowText(0), "shell ");
    EXPECT_EQ(terminal.cursorRow(), 0);
    EXPECT_EQ(terminal.cursorColumn(), 5);
    EXPECT_EQ(terminal.problems(), none);
}

TEST(TerminalModelTest, TheCursorLooksAsLastSet) {
    TerminalModel terminal(2, 4);
    // The colour is kept as the text that was sent, not turned into a number, so the check
    // compares the same spelling.
    terminal.feed("\x1b[3 q\x1b]12;rgb:00/aa/00\x07");
    EXPECT_EQ(terminal.cursor().shape, 3);
    EXPECT_EQ(terminal.cursor().colour, "rgb:00/aa/00");
    // Shape 0 and OSC 112 each undo one setting; an empty colour means the terminal's own.
    terminal.feed("\x1b[0 q\x1b]112\x07");
    EXPECT_EQ(terminal.cursor().shape, 0);
    EXPECT_EQ(terminal.cursor().colour, "");
    EXPECT_EQ(terminal.problems(), none);
}

TEST(TerminalModelTest, ASizeChangeKeepsTheCellsThatStay) {
    TerminalModel terminal(2, 4);
    // Erasing the screen paints all cells in palette colour 4 and leaves the cursor at the top
    // left, where "ab" is written. The last move puts it at (1, 3), a column that the resize to 3
    // rows of 2 takes away, so it must be drawn in to column 1. The added row shows the terminal's
    // own background even though 44 is still in force.
    terminal.feed("\x1b[44m\x1b[2Jab\x1b[2;4H");
    terminal.resize(3, 2);
    EXPECT_EQ(terminal.screen().rowText(0), "ab");
    EXPECT_EQ(terminal.cell(2, 0).background, ShownColour::own());
    EXPECT_EQ(terminal.cell(1, 1).background, ShownColour::palette(4));
    EXPECT_EQ(terminal.cursorColumn(), 1);
}

}  // namespace
}  // namespace varno::testing
