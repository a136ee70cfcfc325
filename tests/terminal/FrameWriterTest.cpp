// The bytes for the cells that changed between two screen images, replayed on
// a small terminal of the same kind: what it then shows is the new image, in
// the looks the cells have, with the cursor where the image has it and the
// attributes back in the look between frames. Some frames are also checked
// byte by byte where the shortest way is plain (runs, gaps, erasing, colours).
#include "terminal/FrameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace varno {
namespace {

// Runs FrameWriter on pairs of screen images and judges its bytes in two ways: ReplayTerminal
// interprets them and is compared with the wanted image, or the string is compared with an exact
// expected one. The control strings are xterm's, with some taken away for other kinds of terminal.
// TestAppearance gives writer and replay the same looks, and changesBetween supplies the list of
// cells to write. A writer remembers the cursor and the look from frame to frame, so tests of
// short output send a first frame before the one they check.
constexpr CellLook greenOnBlack{2, 0, false};

// A format with a single %d leaves b unused, which printf permits. The longest strings made here
// are cursor placements of a few bytes, well inside the buffer; snprintf would cut off anything
// longer.
std::string csi(const char* format, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The strings of an xterm-like terminal.
TerminalControls xtermControls() {
    TerminalControls controls;
    // The writer hands over rows and columns counted from 0 and the terminal counts from 1, so
    // cursorTo(6, 48) gives ESC [ 7 ; 49 H. ReplayTerminal takes the 1 off again.
    controls.cursorTo = [](int row, int column) { return csi("\x1b[%d;%dH", row + 1, column + 1); };
    controls.columnTo = [](int column) { return csi("\x1b[%dG", column + 1); };
    controls.rowTo = [](int row) { return csi("\x1b[%dd", row + 1); };
    controls.eraseToEnd = "\x1b[K";
    controls.erasesInColour = true;
    // Dark colours use codes 30 to 37 and bright ones 90 to 97: colour 7 gives 37, and colour 10
    // gives 90 + 2 = 92.
    for (int colour = 0; colour < 16; ++colour) {
        controls.foreground[static_cast<std::size_t>(colour)] =
            colour < 8 ? csi("\x1b[3%dm", colour) : csi("\x1b[9%dm", colour - 8);
    }
    for (int colour = 0; colour < 8; ++colour) {
        controls.background[static_cast<std::size_t>(colour)] = csi("\x1b[4%dm", colour);
    }
    controls.bold = "\x1b[1m";
    controls.plain = "\x1b[m";
    controls.plainColours = "\x1b[39;49m";
    return controls;
}

// The same with xterm's moves relative to the cursor: CR, LF, BS, CUF.
TerminalControls relativeControls() {
    // The absolute moves stay in place beside the relative ones, so the writer has both to choose
    // from and its choice by length can be tested.
    TerminalControls controls = xtermControls();
    controls.carriageReturn = "\r";
    controls.lineDown = "\n";
    controls.left = "\b";
    controls.right = "\x1b[C";
    controls.rightBy = [](int columns) { return csi("\x1b[%dC", columns); };
    return controls;
}

// Cells look as their colours say, the plain ones being `resting`; on an
// eight-colour terminal the bright ones are their dark colour in bold.
class TestAppearance : public CellAppearance {
  public:
    TestAppearance(CellLook resting, bool eightColours)
        : resting_(resting), eightColours_(eightColours) {}
    CellLook look(const Cell& cell) override {
        // A cell of colour 2 on 0 keeps the resting look whatever that is, which lets one kind of
        // terminal rest in its own colours instead of green on black.
        CellLook look = resting_;
        if (cell.foreground != 2 || cell.background != 0) {
            // Colour 10 becomes 10 & 7 = 2 on an eight-colour terminal, with bold set below to
            // carry the brightness; elsewhere it stays 10 without bold.
            look.foreground = eightColours_ ? static_cast<short>(cell.foreground & 7)
                                            : static_cast<short>(cell.foreground & 15);
            look.background = static_cast<short>(cell.background & 7);
        }
        look.bold = eightColours_ && cell.foreground >= 8;
        return look;
    }
    void appendGlyph(const Cell& cell, std::string& out) const override {
        // One byte goes out for each cell, which matches the replay's rule that a plain byte fills
        // one column. The tests therefore keep to single-byte characters.
        out.push_back(static_cast<char>(cell.code));
    }

  private:
    CellLook resting_;
    bool eightColours_;
};

struct ShownCell {
    char glyph = ' ';
    CellLook look;
    // A blank shows only its background.
    bool looksLike(const ShownCell& other) const {
        // Foreground and bold are ignored between two blanks, so the writer may erase, or leave an
        // old foreground set, without failing the comparison. A blank beside a letter goes on to
        // the full comparison and differs by its glyph.
        if (glyph == ' ' && other.glyph == ' ') {
            return look.background == other.look.background;
        }
        return glyph == other.glyph && look == other.look;
    }
};

// A terminal that knows the strings of relativeControls(): it places and moves the cursor,
// erases in the current background (or the terminal's own), waits to wrap
// after the last column, and fails the test on anything else, on a character
// written while it waits to wrap, and on a move in bold where that is unsafe.
class ReplayTerminal {
  public:
    ReplayTerminal(bool erasesInColour, bool movesInBold)
        : erasesInColour_(erasesInColour), movesInBold_(movesInBold) {}

    // Fills the cells directly, as though the image were already on the screen. Cursor and look
    // stay as they were, so the writer's first frame still has to establish both.
    void show(const ScreenImage& image, CellAppearance& appearance) {
        for (int row = 0; row < screenRows; ++row) {
            for (int column = 0; column < screenColumns; ++column) {
                const Cell& cell = image.at(row + 1, column + 1);
                cells_[row][column] = {static_cast<char>(cell.code), appearance.look(cell)};
            }
        }
    }

    // A failed ASSERT returns only from the function it stands in, and works only in functions
    // returning void. A failure inside putCharacter or control thus marks the test as failed while
    // this loop carries on with the next bytes.
    void replay(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\b') {
                moveByControl(bytes[i++]);
                continue;
            }
            if (bytes[i] != '\x1b') {
                putCharacter(bytes[i++]);
                continue;
            }
            ASSERT_LT(i + 1, bytes.size());
            ASSERT_EQ(bytes[i + 1], '[') << "at byte " << i;
            std::size_t end = i + 2;
            // The list starts with one zero, so an absent parameter reads as 0: ESC [ m gives {0},
            // and ESC [ 39 ; 49 m gives {39, 49}.
            std::vector<int> numbers{0};
            while (end < bytes.size() && (std::isdigit(bytes[end]) != 0 || bytes[end] == ';')) {
                if (bytes[end] == ';') {
                    numbers.push_back(0);
                } else {
                    // Digits build up from the left: for "15" the value goes from 0 to 1 and then
                    // to 1 * 10 + 5 = 15.
                    numbers.back() = numbers.back() * 10 + (bytes[end] - '0');
                }
                ++end;
            }
            ASSERT_LT(end, bytes.size());
            control(bytes[end], numbers, bytes.substr(i, end + 1 - i));
            i = end + 1;
        }
    }

    bool shows(const ScreenImage& image, CellAppearance& appearance, std::string& where) const {
        for (int row = 0; row < screenRows; ++row) {
            for (int column = 0; column < screenColumns; ++column) {
                // ScreenImage counts rows and columns from 1 and cells_ from 0, hence the added
                // ones. The position written to `where` is the first mismatch in reading order,
                // also counted from 1; on success `where` is left alone.
                const Cell& cell = image.at(row + 1, column + 1);
                const ShownCell wanted{static_cast<char>(cell.code), appearance.look(cell)};
                if (!cells_[row][column].looksLike(wanted)) {
                    where =
                        "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
                    return false;
                }
            }
        }
        return true;
    }

    int row() const { return row_; }
    int column() const { return column_; }
    bool waitsToWrap() const { return waitsToWrap_; }
    const CellLook& look() const { return look_; }

  private:
    void putCharacter(char glyph) {
        ASSERT_FALSE(waitsToWrap_) << "a character after the last column";
        cells_[row_][column_] = {glyph, look_};
        // After the last column the cursor does not advance; only the flag records that the column
        // has been filled. The next character would then fail the test, so the writer must place
        // the cursor before it writes more.
        if (column_ + 1 < screenColumns) {
            ++column_;
        } else {
            waitsToWrap_ = true;
        }
    }

    void moveByControl(char control) {
        ASSERT_FALSE(waitsToWrap_) << "a relative move after the last column";
        if (control == '\r') {
            column_ = 0;
        } else if (control == '\b') {
            ASSERT_GT(column_, 0) << "a backspace in the first column";
            --column_;
        } else {
            // A line feed keeps the column, which is what makes LF alone the shortest way to the
            // same column one row down. On the last row it would scroll the whole image away, so
            // that counts as a failure.
            ASSERT_LT(row_ + 1, screenRows) << "a line feed on the last row scrolls";
            ++row_;
        }
        moved();
    }

    // Cursor moves, whether absolute or relative, end here, so the rule about bold and the end of
    // the wait to wrap hold for them alike. Erasing does not come through here and is allowed in
    // bold.
    void moved() {
        EXPECT_TRUE(movesInBold_ || !look_.bold) << "the cursor moved in bold";
        waitsToWrap_ = false;
    }

    void control(char final, const std::vector<int>& n, const std::string& text) {
        switch (final) {
            case 'H':
                ASSERT_EQ(n.size(), 2u) << text;
                row_ = n[0] - 1;
                column_ = n[1] - 1;
                moved();
                return;
            case 'G':
                column_ = n[0] - 1;
                moved();
                return;
            case 'd':
                row_ = n[0] - 1;
                moved();
                return;
            case 'C':
                // A missing count means one column: ESC [ C arrives as {0} and moves by max(0, 1)
                // = 1.
                column_ += std::max(n[0], 1);
                // A move past the right edge fails instead of stopping at the margin, so a wrong
                // column count cannot go unnoticed.
                ASSERT_LT(column_, screenColumns) << text;
                moved();
                return;
            case 'K': {
                // Only the form without a parameter, which erases from the cursor to the end of
                // the row, is accepted.
                ASSERT_EQ(text, "\x1b[K");
                // Without erasing in colour the blanks take a default CellLook, not the current
                // background. A writer that erased a coloured row end on such a terminal would
                // therefore leave the wrong background and fail the comparison.
                CellLook erased;
                if (erasesInColour_) {
                    erased = look_;
                }
                for (int column = column_; column < screenColumns; ++column) {
                    cells_[row_][column] = {' ', erased};
                }
                waitsToWrap_ = false;
                return;
            }
            case 'm':
                for (std::size_t i = 0; i < n.size(); ++i) {
                    // One control may carry several attributes, applied from left to right: ESC [
                    // 37 ; 41 m sets foreground 7 and then background 1.
                    attribute(n[i], n.size() == 1);
                }
                return;
            default:
                ADD_FAILURE() << "unknown control " << text.substr(1);
        }
    }

    void attribute(int code, bool alone) {
        // A reset is accepted only as the sole parameter. Joined with others, as in ESC [ 0 ; 1 m,
        // it falls through to the unknown attribute failure, which holds the writer to sending its
        // reset separately.
        if (code == 0 && alone) {
            look_ = CellLook{};
        } else if (code == 1) {
            look_.bold = true;
        } else if (code >= 30 && code <= 37) {
            look_.foreground = static_cast<short>(code - 30);
        } else if (code >= 90 && code <= 97) {
            look_.foreground = static_cast<short>(code - 90 + 8);
        } else if (code >= 40 && code <= 47) {
            look_.background = static_cast<short>(code - 40);
        } else if (code == 39) {
            look_.foreground = -1;
        } else if (code == 49) {
            look_.background = -1;
        } else {
            ADD_FAILURE() << "unknown attribute " << code;
        }
    }

    bool erasesInColour_;
    bool movesInBold_;
    ShownCell cells_[screenRows][screenColumns];
    int row_ = 0;
    int column_ = 0;
    // column_ is the same just before and just after the last column is written, so this flag is
    // needed to tell the two apart.
    bool waitsToWrap_ = false;
    // The look the next character will take. It lasts from one replay to the next, as on a real
    // terminal, so a look left over from one frame would show in the following one.
    CellLook look_;
};

// The places come out row by row and from left to right, counted from 1. The cursor is not
// compared: if only the cursor moved the list is empty, and the writer still has to move it from
// the image alone.
std::vector<CellPlace> changesBetween(const ScreenImage& before, const ScreenImage& after) {
    std::vector<CellPlace> cells;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (!(before.at(row, column) == after.at(row, column))) {
                cells.push_back({row, column});
            }
        }
    }
    return cells;
}

ScreenImage plainScreen() {
    ScreenImage image;
    for (auto& row : image.cells) {
        for (Cell& cell : row) {
            cell = {' ', 2, 0};
        }
    }
    return image;
}

// The text is not wrapped or cut, so the caller must keep it within the row: its last column is
// column + text.size() - 1.
void writeText(ScreenImage& image, int row, int column, const std::string& text,
               std::uint8_t foreground = 2, std::uint8_t background = 0) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        image.at(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]),
                                                       foreground, background};
    }
}

// The kinds of terminal the writer meets, as far as its bytes differ.
struct TerminalKind {
    const char* name;
    CellLook resting;
    bool eightColours;
    bool erasesInColour;
    bool hasErase;
    bool movesAlongLines;
    bool movesInBold;
    bool movesRelatively;
};

// The flags follow the order of the struct's fields. The last row thus reads: eight colours,
// erases in colour, has an erase string, has line moves, must not move in bold, has relative
// moves.
const TerminalKind terminalKinds[] = {
    {"xterm-like", greenOnBlack, false, true, true, true, true, true},
    {"no relative moves", greenOnBlack, false, true, true, true, true, false},
    {"eight colours, bright in bold", greenOnBlack, true, true, true, true, true, true},
    {"no erasing in colour", greenOnBlack, false, false, true, true, true, true},
    {"pair 0 in the terminal's own colours", CellLook{}, false, false, true, true, true, true},
    {"placements only, no erasing", greenOnBlack, false, true, false, false, true, false},
    {"relative moves, no line moves", greenOnBlack, false, true, true, false, true, true},
    {"bold unsafe to move in", greenOnBlack, true, true, true, true, false, true},
};

// GoogleTest finds this overload through the argument's namespace and prints the name for a
// failing parameter instead of its raw bytes.
void PrintTo(const TerminalKind& kind, std::ostream* out) {
    *out << kind.name;
}

TerminalControls controlsFor(const TerminalKind& kind) {
    TerminalControls controls = kind.movesRelatively ? relativeControls() : xtermControls();
    controls.erasesInColour = kind.erasesInColour;
    if (!kind.hasErase) {
        // An empty string stands for a terminal that cannot erase, and null functions below for
        // one without column and row moves; the writer has to manage with what remains.
        controls.eraseToEnd.clear();
    }
    if (!kind.movesAlongLines) {
        controls.columnTo = nullptr;
        controls.rowTo = nullptr;
    }
    controls.movesInBold = kind.movesInBold;
    return controls;
}

// A changed screen: texts put, cut short and blanked, in the plain colours and
// others, also in the last column and the bottom right cell.
ScreenImage changedFrom(const ScreenImage& image, std::mt19937& random) {
    ScreenImage next = image;
    const char glyphs[] = "0123456789.$ ABCxyz-";
    // Zero edits are possible, which gives frames where at most the cursor moves.
    const int edits = std::uniform_int_distribution<int>(0, 12)(random);
    for (int edit = 0; edit < edits; ++edit) {
        const int row = std::uniform_int_distribution<int>(1, screenRows)(random);
        const int column = std::uniform_int_distribution<int>(1, screenColumns)(random);
        // The longest run ends exactly in the last column: with 80 columns, a start at column 78
        // allows lengths 1 to 3. This makes the wait to wrap come up in random frames.
        const int length =
            std::uniform_int_distribution<int>(1, screenColumns - column + 1)(random);
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        for (int at = column; at < column + length; ++at) {
            Cell& cell = next.at(row, at);
            switch (kind) {
                case 0:  // blanks to the end of the run
                    cell = {' ', 2, 0};
                    break;
                case 1:  // another colour, also bright
                    // The string holds 20 glyphs, so the index at % 20 stays between 0 and 19 and
                    // does not reach the terminating zero, which would be an unprintable cell.
                    cell = {static_cast<std::uint8_t>(glyphs[at % 20]),
                            static_cast<std::uint8_t>(
                                std::uniform_int_distribution<int>(0, 15)(random)),
                            static_cast<std::uint8_t>(
                                std::uniform_int_distribution<int>(0, 7)(random))};
                    break;
                case 2:  // blanks in another background
                    cell = {' ', 7, 1};
                    break;
                default:  // text in the plain colours, here and there
                    // About three cells in four are rewritten and the rest stay as they were. The
                    // short gaps make the writer decide between writing unchanged cells again and
                    // moving over them.
                    if (std::uniform_int_distribution<int>(0, 3)(random) != 0) {
                        cell = {static_cast<std::uint8_t>(
                                    glyphs[std::uniform_int_distribution<int>(0, 19)(random)]),
                                2, 0};
                    }
            }
        }
    }
    next.cursorRow = std::uniform_int_distribution<int>(1, screenRows)(random);
    next.cursorColumn = std::uniform_int_distribution<int>(1, screenColumns)(random);
    return next;
}

class WriterOnTerminalKinds : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(WriterOnTerminalKinds, FramesBringTheTerminalToEachNewImage) {
    const TerminalKind& kind = GetParam();
    TestAppearance appearance(kind.resting, kind.eightColours);
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may draw other values with a different one. The session and frame in the failure message
    // then lead back to the same images.
    std::mt19937 random(20261224);
    for (int session = 0; session < 40; ++session) {
        // Writer and terminal start anew together in each session and then share six frames. An
        // error in what the writer remembers of cursor or look can thus surface in a later frame.
        FrameWriter writer(controlsFor(kind), appearance, kind.resting);
        ReplayTerminal terminal(kind.erasesInColour, kind.movesInBold);
        ScreenImage shown = plainScreen();
        writeText(shown, 2, 18, "V A R N O");
        terminal.show(shown, appearance);
        // What ncurses drew last may have left the terminal's own colours.
        for (int frame = 0; frame < 6; ++frame) {
            const ScreenImage next = changedFrom(shown, random);
            std::string bytes;
            writer.write(next, changesBetween(shown, next), bytes);
            terminal.replay(bytes);
            std::string where;
            ASSERT_TRUE(terminal.shows(next, appearance, where))
                << kind.name << ", session " << session << ", frame " << frame << ": " << where;
            ASSERT_EQ(terminal.row(), next.cursorRow - 1);
            ASSERT_EQ(terminal.column(), next.cursorColumn - 1);
            // Being in the right column is not enough: after a character in the last column the
            // terminal still waits to wrap, so the writer must place the cursor there explicitly.
            ASSERT_FALSE(terminal.waitsToWrap());
            ASSERT_EQ(terminal.look(), kind.resting);
            shown = next;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriterOnTerminalKinds, ::testing::ValuesIn(terminalKinds));

class FrameWriterTest : public ::testing::Test {
  protected:
    // Bytes of a frame after one that has already set the look and the cursor.
    std::string nextFrame(const ScreenImage& next) {
        std::string bytes;
        writer.write(next, changesBetween(shown, next), bytes);
        // This has to follow the write, because the list of changes is taken against the image
        // shown before.
        shown = next;
        return bytes;
    }

    // Members are initialised in the order they are declared, so appearance must stand before
    // writer, whose constructor receives it.
    TestAppearance appearance{greenOnBlack, false};
    FrameWriter writer{xtermControls(), appearance, greenOnBlack};
    ScreenImage shown = plainScreen();
};

TEST_F(FrameWriterTest, FirstFrameSetsTheLookAfreshLaterOnesDoNot) {
    ScreenImage next = shown;
    writeText(next, 5, 10, "7");
    next.cursorRow = 5;
    next.cursorColumn = 11;
    // The resets come first, then the placement, the colours and the glyph. Writing the 7 leaves
    // the cursor in column 11, where the image wants it, so no move follows.
    EXPECT_EQ(nextFrame(next), "\x1b[m\x1b[39;49m\x1b[5;10H\x1b[32;40m7");
    writeText(next, 5, 10, "8");
    // The row is already right, so ESC [ 10 G takes five bytes where ESC [ 5 ; 10 H would take
    // seven. The colours are still set and are not sent again.
    EXPECT_EQ(nextFrame(next), "\x1b[10G8");
    // Nothing changed and the cursor where it was: not a byte.
    EXPECT_EQ(nextFrame(next), "");
    // After forget() the writer relies on nothing it sent before: the same resets, full placement
    // and colours come again as in a first frame.
    writer.forget();
    writeText(next, 5, 10, "9");
    EXPECT_EQ(nextFrame(next), "\x1b[m\x1b[39;49m\x1b[5;10H\x1b[32;40m9");
}

struct FrameCase {
    const char* what;
    int row;
    int column;
    std::string before;
    std::string after;
    int cursorColumn;
    std::string bytes;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.what;
}

class ShortestFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ShortestFrames, TakeTheShortWay) {
    const FrameCase& c = GetParam();
    TestAppearance appearance{greenOnBlack, false};
    FrameWriter writer{xtermControls(), appearance, greenOnBlack};
    ScreenImage before = plainScreen();
    writeText(before, c.row, c.column, c.before);
    // A first frame sets the look and leaves the cursor at row 1, column 1.
    std::string first;
    writer.write(before, changesBetween(plainScreen(), before), first);
    // Starting from a plain screen blanks whatever part of the old text the new one does not
    // cover. "Loan" over "Loan Planning Program" therefore changes columns 25 to 40, except for
    // blanks that were there already.
    ScreenImage after = plainScreen();
    writeText(after, c.row, c.column, c.after);
    after.cursorRow = c.row;
    after.cursorColumn = c.cursorColumn;
    std::string bytes;
    writer.write(after, changesBetween(before, after), bytes);
    EXPECT_EQ(bytes, c.bytes) << c.what;
}

// In the first case columns 47 and 48 keep "98", so writing starts at column 49 and repeats the
// unchanged point as part of "277.31", ending at 49 + 6 = 55. For "Loan", column 24 was already
// blank, so the erase starts at 25. ESC [ K takes three bytes, so three blanks are no longer than
// it and are written out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortestFrames,
    ::testing::Values(
        FrameCase{"a run: one placement", 7, 47, "98349.58", "98277.31", 55, "\x1b[7;49H277.31"},
        FrameCase{"two unchanged cells between: written again", 7, 40, "1 2 3", "4 2 6", 45,
                  "\x1b[7;40H4 2 6"},
        FrameCase{"far along the row: a column move", 7, 10, "1                        2",
                  "3                        4", 36, "\x1b[7;10H3\x1b[35G4"},
        FrameCase{"blank row end: erased", 9, 20, "Loan Planning Program", "Loan", 25,
                  "\x1b[9;25H\x1b[K"},
        FrameCase{"three blanks at the end: written, as short as erasing", 9, 20, "Program", "Prog",
                  24, "\x1b[9;24H   \x1b[24G"},
        FrameCase{"the last column: placed afresh after it", 3, 79, "ab", "cd", 80,
                  "\x1b[3;79Hcd\x1b[3;80H"}));

TEST_F(FrameWriterTest, ColoursChangeOnlyWhereTheyDifferAndEndInTheRestingLook) {
    std::string first;
    // An empty list still makes a first frame. Its resets and colours go into `first`, so that the
    // strings checked below contain only what the later frames need.
    writer.write(shown, {}, first);
    ScreenImage next = shown;
    writeText(next, 15, 6, "!!", 10, 0);
    writeText(next, 15, 8, "ok");
    next.cursorRow = 15;
    next.cursorColumn = 10;
    // Background 0 is already set, so only the foreground changes, to 92 and back to 32. The "ok"
    // is in the resting look, and nothing is left to restore at the end.
    EXPECT_EQ(nextFrame(next), "\x1b[15;6H\x1b[92m!!\x1b[32mok");
    writeText(next, 16, 1, "X", 7, 1);
    next.cursorRow = 17;
    next.cursorColumn = 1;
    // Here the X differs in both colours, and the two codes share one control. The resting look
    // comes back before the cursor moves on to row 17.
    EXPECT_EQ(nextFrame(next), "\x1b[16;1H\x1b[37;41mX\x1b[32;40m\x1b[17;1H");
}

TEST_F(FrameWriterTest, DownTheSameColumnOnlyTheRowIsGiven) {
    std::string first;
    writer.write(shown, {}, first);
    ScreenImage next = shown;
    writeText(next, 5, 10, "7");
    next.cursorRow = 6;
    next.cursorColumn = 11;
    // Writing the 7 at column 10 leaves the cursor in column 11, the column wanted, so the four
    // bytes of ESC [ 6 d are enough.
    EXPECT_EQ(nextFrame(next), "\x1b[5;10H7\x1b[6d");
}

TEST(FrameWriterBold, GoesOffWithEveryAttributeAndTheColoursComeBack) {
    TestAppearance appearance{greenOnBlack, true};
    FrameWriter writer{xtermControls(), appearance, greenOnBlack};
    ScreenImage before = plainScreen();
    std::string first;
    writer.write(before, {}, first);
    ScreenImage after = before;
    // Colour 10 is colour 2 in bold here, so ESC [ 1 m alone brings the new look. The way back is
    // longer: the plain string that ends bold also drops the colours, which must be set again
    // after it.
    writeText(after, 15, 5, "!", 10, 0);
    after.cursorRow = 15;
    after.cursorColumn = 6;
    std::string bytes;
    writer.write(after, changesBetween(before, after), bytes);
    EXPECT_EQ(bytes, "\x1b[15;5H\x1b[1m!\x1b[m\x1b[39;49;32;40m");
}

// Attribute strings join into one control only where each is a plain
// ESC [ ... m with parameters: not after a character set change, nor with
// padding.
TEST(FrameWriterAttributes, JoinOnlyPlainControlsWithParameters) {
    TestAppearance appearance{greenOnBlack, true};
    TerminalControls controls = xtermControls();
    // This string begins with a character set change, so it must go out as it stands. The colour
    // strings that follow it are plain controls and still join into 39;49;32;40.
    controls.plain = "\x1b(B\x1b[m";
    // The zero byte is appended as a char because a string literal converted to std::string would
    // stop at it. It must survive in the output, which keeps ESC [ 41 m apart from the bold before
    // it.
    controls.background[1] = std::string("\x1b[41m") + '\0';
    FrameWriter writer{controls, appearance, greenOnBlack};
    ScreenImage before = plainScreen();
    std::string first;
    writer.write(before, {}, first);
    ScreenImage after = before;
    writeText(after, 15, 5, "!", 10, 1);
    after.cursorRow = 15;
    after.cursorColumn = 6;
    std::string bytes;
    writer.write(after, changesBetween(before, after), bytes);
    EXPECT_EQ(bytes,
              std::string("\x1b[15;5H\x1b[1m\x1b[41m") + '\0' + "!\x1b(B\x1b[m\x1b[39;49;32;40m");
}

}  // namespace
}  // namespace varno

namespace varno {
namespace {

// The move under test does not start at fromColumn: the x written there takes the cursor one
// column on. With fromColumn 30 the move starts at column 31.
struct RelativeCase {
    const char* what;
    int fromRow;
    int fromColumn;
    int toRow;
    int toColumn;
    std::string bytes;
};

void PrintTo(const RelativeCase& c, std::ostream* out) {
    *out << c.what;
}

class RelativeMoves : public ::testing::TestWithParam<RelativeCase> {};

// A cell changed at one place, the cursor then at another: the move between
// is the shortest the terminal has.
TEST_P(RelativeMoves, TakeTheShortestMoveTheTerminalHas) {
    const RelativeCase& c = GetParam();
    TestAppearance appearance{greenOnBlack, false};
    FrameWriter writer{relativeControls(), appearance, greenOnBlack};
    std::string first;
    writer.write(plainScreen(), {}, first);
    ScreenImage next = plainScreen();
    writeText(next, c.fromRow, c.fromColumn, "x");
    next.cursorRow = c.toRow;
    next.cursorColumn = c.toColumn;
    std::string bytes;
    writer.write(next, {{c.fromRow, c.fromColumn}}, bytes);
    EXPECT_EQ(bytes, csi("\x1b[%d;%dH", c.fromRow, c.fromColumn) + "x" + c.bytes) << c.what;
}

// From column 31 to 40, ESC [ 9 C takes four bytes against five for ESC [ 40 G. Column 32 needs
// only one blank, and column 29 two backspaces. For column 60 a row down, LF with ESC [ 60 G takes
// six bytes against seven for a full placement.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeMoves,
    ::testing::Values(
        RelativeCase{"to the first column: CR", 4, 30, 4, 1, "\r"},
        RelativeCase{"the next row, first column: CR LF", 4, 30, 5, 1, "\r\n"},
        RelativeCase{"the next row, same column: LF", 4, 30, 5, 31, "\n"},
        RelativeCase{"the next row elsewhere: LF and a column", 4, 30, 5, 60, "\n\x1b[60G"},
        RelativeCase{"a column right: the blank between written again", 4, 30, 4, 32, " "},
        RelativeCase{"some columns right: shorter than the column", 4, 30, 4, 40, "\x1b[9C"},
        RelativeCase{"a few left: backspaces", 4, 30, 4, 29, "\b\b"},
        RelativeCase{"far left: the column", 4, 30, 4, 20, "\x1b[20G"},
        RelativeCase{"rows away: placed", 4, 30, 9, 5, "\x1b[9;5H"}));

TEST(FrameWriterBlanks, BlankCellsKeepTheForegroundTheyDoNotShow) {
    TestAppearance appearance{greenOnBlack, false};
    FrameWriter writer{xtermControls(), appearance, greenOnBlack};
    std::string first;
    writer.write(plainScreen(), {}, first);
    ScreenImage next = plainScreen();
    // Both cells are 7 on 1, so a single control serves the letter and the blank after it.
    writeText(next, 3, 10, "A ", 7, 1);
    // Only the background of this blank can be seen, so 44 is sent without 32. The foreground is
    // then still 7 at the end of the frame, and the return to the resting look has to set both
    // colours.
    writeText(next, 3, 12, " ", 2, 4);
    next.cursorRow = 3;
    next.cursorColumn = 13;
    std::string bytes;
    writer.write(next, {{3, 10}, {3, 11}, {3, 12}}, bytes);
    // The blank on blue keeps the white it does not show.
    EXPECT_EQ(bytes, "\x1b[3;10H\x1b[37;41mA \x1b[44m \x1b[32;40m");
}

}  // namespace
}  // namespace varno
