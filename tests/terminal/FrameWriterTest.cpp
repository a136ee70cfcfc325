// The bytes for the cells that changed between two screen images, replayed on
// a terminal model of the same kind: what it then shows is the new image, in
// the looks the cells have, with the cursor where the image has it and the
// attributes back in the look between frames. Some frames are also checked
// byte by byte where the shortest way is plain (runs, gaps, erasing, colours).
#include "terminal/FrameWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/TerminalModel.h"

namespace varno {
namespace {

using testing::ShownCell;
using testing::ShownColour;
using testing::TerminalModel;
using testing::TerminalTraits;

// The look handed to the writers as the one to rest in between frames. It matches the blanks of
// plainScreen(), so a frame in the plain colours needs no change of attributes.
constexpr CellLook greenOnBlack{2, 0, false};

// The format decides how many of the numbers are used. printf ignores arguments left over, so a
// format with one %d can leave b at its default.
std::string csi(const char* format, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The strings of an xterm-like terminal.
TerminalControls xtermControls() {
    TerminalControls controls;
    // The writer passes rows and columns counted from 0 and the terminal counts from 1:
    // cursorTo(6, 48) gives ESC [ 7 ; 49 H. The same holds for columnTo and rowTo.
    controls.cursorTo = [](int row, int column) { return csi("\x1b[%d;%dH", row + 1, column + 1); };
    controls.columnTo = [](int column) { return csi("\x1b[%dG", column + 1); };
    controls.rowTo = [](int row) { return csi("\x1b[%dd", row + 1); };
    controls.eraseToEnd = "\x1b[K";
    controls.erasesInColour = true;
    controls.clearAll = "\x1b[H\x1b[2J";
    // The index is a text-mode colour, but here it goes out as the terminal's number without
    // changing the order, so background 1 is sent as 41. The tests that compare bytes count on
    // this; controlsFor() maps the colours properly for the terminal model.
    for (int colour = 0; colour < 16; ++colour) {
        controls.foreground[static_cast<std::size_t>(colour)] =
            colour < 8 ? csi("\x1b[3%dm", colour) : csi("\x1b[9%dm", colour - 8);
    }
    // Eight are enough, as backgrounds are never bright.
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
    // Everything else stays as in xtermControls(), so a test that uses these controls differs only
    // in the moves it has to choose from.
    TerminalControls controls = xtermControls();
    controls.carriageReturn = "\r";
    controls.lineDown = "\n";
    controls.left = "\b";
    controls.right = "\x1b[C";
    controls.rightBy = [](int columns) { return csi("\x1b[%dC", columns); };
    return controls;
}

// Lists the places row by row, from left to right, counted from 1. Cells are compared with their
// colours, so a blank that only changes its foreground is listed too. The cursor is not compared:
// an empty list can still go with a cursor that has to move.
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

// Blanks in the program's own green on black. Tests take this as the state before and after, so
// only the text they put on it becomes a change.
ScreenImage plainScreen() {
    ScreenImage image;
    for (auto& row : image.cells) {
        for (Cell& cell : row) {
            cell = {' ', 2, 0};
        }
    }
    return image;
}

// Writes one cell for each byte and does not wrap, so the text must end within its row.
void writeText(ScreenImage& image, int row, int column, const std::string& text,
               std::uint8_t foreground = 2, std::uint8_t background = 0) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        image.at(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]),
                                                       foreground, background};
    }
}

// The kinds of terminal the writer meets, as far as its bytes differ.
struct TerminalKind {
    // The fields below go to the controls and partly to the terminal model as well. The two must
    // agree, or the writer would send bytes whose effect on the model differs from what it
    // reckoned with.
    const char* name;
    ColourModel model;
    bool erasesInColour;
    bool hasErase;
    bool movesAlongLines;
    // False where the cursor must not be moved while bold is on, so the writer has to end bold
    // before it moves.
    bool movesInBold;
    bool movesRelatively;
};

// Most rows take one ability away from the first, so a failure points to the ability it depends
// on. The last uses eight colours because bright text is bold there; on sixteen bright colours
// have numbers of their own and bold would not occur.
const TerminalKind terminalKinds[] = {
    {"xterm-like", ColourModel::Sixteen, true, true, true, true, true},
    {"no relative moves", ColourModel::Sixteen, true, true, true, true, false},
    {"eight colours, bright in bold", ColourModel::Eight, true, true, true, true, true},
    {"no erasing in colour", ColourModel::Sixteen, false, true, true, true, true},
    {"no colours, bright in bold", ColourModel::None, false, true, true, true, true},
    {"placements only, no erasing", ColourModel::Sixteen, true, false, false, true, false},
    {"relative moves, no line moves", ColourModel::Sixteen, true, true, false, true, true},
    {"bold unsafe to move in", ColourModel::Eight, true, true, true, false, true},
};

void PrintTo(const TerminalKind& kind, std::ostream* out) {
    *out << kind.name;
}

// The SGR of an ANSI colour number, 0-15.
std::string colourControl(int base, int colour) {
    // Bright colours lie 60 above the plain ones: base 30 and colour 10 give 30 + 60 + 2 = 92.
    return colour < 8 ? csi("\x1b[%dm", base + colour) : csi("\x1b[%dm", base + 60 + colour - 8);
}

// Starts from the fullest set that fits the kind and takes away what it lacks. The colours are
// then written anew in the terminal's order, because mismatch() compares with colours mapped by
// the same functions.
TerminalControls controlsFor(const TerminalKind& kind) {
    TerminalControls controls = kind.movesRelatively ? relativeControls() : xtermControls();
    controls.erasesInColour = kind.erasesInColour;
    if (!kind.hasErase) {
        controls.eraseToEnd.clear();
    }
    // Leaves the writer with full placements and, where the kind has them, the relative moves.
    if (!kind.movesAlongLines) {
        controls.columnTo = nullptr;
        controls.rowTo = nullptr;
    }
    controls.movesInBold = kind.movesInBold;
    // Only the number is used here. On eight colours 10 and 2 get the same control, and the
    // brightness of 10 has to come from bold in the look.
    for (int colour = 0; colour < 16; ++colour) {
        controls.foreground[static_cast<std::size_t>(colour)] =
            kind.model == ColourModel::None
                ? ""
                : colourControl(30, foregroundColour(colour, kind.model).colour);
    }
    for (int colour = 0; colour < 8; ++colour) {
        controls.background[static_cast<std::size_t>(colour)] =
            kind.model == ColourModel::None
                ? ""
                : colourControl(40, backgroundColour(colour, kind.model));
    }
    // The tables are already without controls; this keeps a reset of the colours from being sent
    // to a terminal that has none.
    if (kind.model == ColourModel::None) {
        controls.plainColours.clear();
    }
    return controls;
}

// Gives the model the same behaviour the controls promise. If the two differed in erasing, an
// erased row end would show another background than the writer expects.
TerminalTraits traitsOf(const TerminalKind& kind) {
    TerminalTraits traits;
    traits.erasesInColour = kind.erasesInColour;
    traits.movesInBold = kind.movesInBold;
    traits.strictEdges = true;
    return traits;
}

// A text-mode cell as a terminal of the model shows it.
ShownCell shownOn(const Cell& cell, ColourModel model) {
    ShownCell shown;
    // One byte is one glyph, which holds for the ASCII codes these tests write.
    shown.glyph = std::string(1, static_cast<char>(cell.code));
    const TerminalColour foreground = foregroundColour(cell.foreground, model);
    // Without colours both stay at their defaults. Bold is set below for each model, since colour
    // 10 is still told from 2 by it on a terminal without colours.
    if (model != ColourModel::None) {
        shown.foreground = ShownColour::palette(foreground.colour);
        shown.background = ShownColour::palette(backgroundColour(cell.background, model));
    }
    shown.attributes = foreground.bold ? testing::attribute::bold : 0;
    return shown;
}

// Where the terminal does not show the image, in the looks of the model (a
// blank only by its background); empty where it does.
std::string mismatch(const TerminalModel& terminal, const ScreenImage& image, ColourModel model) {
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            // The image counts from 1 and the terminal model from 0.
            const ShownCell wanted = shownOn(image.at(row + 1, column + 1), model);
            const ShownCell& shown = terminal.cell(row, column);
            // A blank shows no foreground, and the writer may leave the one in force. Comparing it
            // would fail frames that look right.
            const bool same = wanted.glyph == " " && shown.glyph == " "
                                  ? shown.background == wanted.background
                                  : shown == wanted;
            if (!same) {
                return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                       " shows " + describe(shown) + ", not " + describe(wanted);
            }
        }
    }
    return {};
}

// A changed screen: texts put, cut short and blanked, in the plain colours and
// others, also in the last column and the bottom right cell.
ScreenImage changedFrom(const ScreenImage& image, std::mt19937& random) {
    ScreenImage next = image;
    // Twenty characters, one of them a blank. The indices below run from 0 to 19 and so never
    // reach the terminating zero.
    const char glyphs[] = "0123456789.$ ABCxyz-";
    // With no edits only the cursor may differ, which tests a frame without changed cells.
    const int edits = std::uniform_int_distribution<int>(0, 12)(random);
    for (int edit = 0; edit < edits; ++edit) {
        const int row = std::uniform_int_distribution<int>(1, screenRows)(random);
        const int column = std::uniform_int_distribution<int>(1, screenColumns)(random);
        // The longest run ends exactly in the last column; from the last column itself the length
        // can only be 1.
        const int length =
            std::uniform_int_distribution<int>(1, screenColumns - column + 1)(random);
        // 3, 4 and 5 all fall to the default, so about half of the edits are text in the plain
        // colours.
        const int kind = std::uniform_int_distribution<int>(0, 5)(random);
        for (int at = column; at < column + length; ++at) {
            Cell& cell = next.at(row, at);
            switch (kind) {
                case 0:  // blanks to the end of the run
                    cell = {' ', 2, 0};
                    break;
                case 1:  // another colour, also bright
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
                    // About one cell in four keeps what it had. This leaves short gaps in the run,
                    // where the writer must choose between moving and writing the old cells again.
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

// Each session starts from a drawn screen and sends six frames through one writer. The terminal
// model plays the bytes, and after each frame its cells, cursor and attributes must be those of
// the new image.
TEST_P(WriterOnTerminalKinds, FramesBringTheTerminalToEachNewImage) {
    const TerminalKind& kind = GetParam();
    const CellStyle style(kind.model, false);
    const CellLook resting = style.look(Cell{' ', 2, 0});
    const ShownCell restingShown = shownOn(Cell{' ', 2, 0}, kind.model);
    // The fixed seed makes a failure repeat with the same standard library. The generator lives
    // outside the sessions, so each of them gets other screens.
    std::mt19937 random(20261224);
    for (int session = 0; session < 40; ++session) {
        TerminalModel terminal(screenRows, screenColumns, traitsOf(kind));
        ScreenImage shown = plainScreen();
        writeText(shown, 2, 18, "V A R N O");
        {
            // Another writer drew the screen before: the terminal's
            // attributes are not known.
            FrameWriter before(controlsFor(kind), style, resting);
            std::string bytes;
            before.writeWhole(shown, screenRows, screenColumns, bytes);
            // Bold and inverse are left on behind the new writer's back. If its first frame did
            // not reset them, the cells and the pen would be wrong below.
            terminal.feed(bytes + "\x1b[1;7m");
        }
        // Kept for all frames of the session: the later ones depend on the cursor and look it
        // remembers, and a new writer for each frame would never test that.
        FrameWriter writer(controlsFor(kind), style, resting);
        for (int frame = 0; frame < 6; ++frame) {
            const ScreenImage next = changedFrom(shown, random);
            std::string bytes;
            writer.write(next, changesBetween(shown, next), bytes);
            terminal.feed(bytes);
            // An assertion that ends the test, since each frame builds on the one before: after
            // one wrong screen the following differences would say nothing.
            ASSERT_EQ(mismatch(terminal, next, kind.model), "")
                << kind.name << ", session " << session << ", frame " << frame;
            ASSERT_EQ(terminal.problems(), std::vector<std::string>{}) << kind.name;
            ASSERT_EQ(terminal.scrolls(), 0);
            ASSERT_EQ(terminal.cursorRow(), next.cursorRow - 1);
            ASSERT_EQ(terminal.cursorColumn(), next.cursorColumn - 1);
            // After a glyph in the last column a terminal holds the wrap back until the next
            // glyph. The frame must not end in that state, even where the cursor belongs in that
            // column.
            ASSERT_FALSE(terminal.waitingToWrap());
            ASSERT_EQ(terminal.pen().foreground, restingShown.foreground);
            ASSERT_EQ(terminal.pen().background, restingShown.background);
            ASSERT_EQ(terminal.pen().attributes, restingShown.attributes);
            shown = next;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriterOnTerminalKinds, ::testing::ValuesIn(terminalKinds));

// The writer and the image it last showed go on together from frame to frame. A test that writes
// to the writer directly must leave shown equal to what the terminal then has.
class FrameWriterTest : public ::testing::Test {
  protected:
    // Bytes of a frame after one that has already set the look and the cursor.
    std::string nextFrame(const ScreenImage& next) {
        std::string bytes;
        writer.write(next, changesBetween(shown, next), bytes);
        shown = next;
        return bytes;
    }

    CellStyle style{ColourModel::Sixteen, false};
    // Must be declared after style, which its initialiser uses.
    FrameWriter writer{xtermControls(), style, greenOnBlack};
    ScreenImage shown = plainScreen();
};

// The first frame resets the attributes, places the cursor and sets both colours. After the 7 the
// cursor is already in column 11, so no move follows. The second frame stays in the row and needs
// only the column. forget() makes the next frame begin like the first.
TEST_F(FrameWriterTest, FirstFrameSetsTheLookAfreshLaterOnesDoNot) {
    ScreenImage next = shown;
    writeText(next, 5, 10, "7");
    next.cursorRow = 5;
    next.cursorColumn = 11;
    EXPECT_EQ(nextFrame(next), "\x1b[m\x1b[39;49m\x1b[5;10H\x1b[32;40m7");
    writeText(next, 5, 10, "8");
    EXPECT_EQ(nextFrame(next), "\x1b[10G8");
    // Nothing changed and the cursor where it was: not a byte.
    EXPECT_EQ(nextFrame(next), "");
    writer.forget();
    writeText(next, 5, 10, "9");
    EXPECT_EQ(nextFrame(next), "\x1b[m\x1b[39;49m\x1b[5;10H\x1b[32;40m9");
}

// Both texts start at the same place on a plain screen, so a shorter text after a longer one means
// blanks in the rest. The cursor ends in the same row, and bytes is the whole second frame.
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
    CellStyle style{ColourModel::Sixteen, false};
    FrameWriter writer{xtermControls(), style, greenOnBlack};
    ScreenImage before = plainScreen();
    writeText(before, c.row, c.column, c.before);
    // A first frame sets the look and leaves the cursor at row 1, column 1.
    std::string first;
    writer.write(before, changesBetween(plainScreen(), before), first);
    // Built from a plain screen and not from before, or the end of a longer old text would remain.
    ScreenImage after = plainScreen();
    writeText(after, c.row, c.column, c.after);
    after.cursorRow = c.row;
    after.cursorColumn = c.cursorColumn;
    std::string bytes;
    writer.write(after, changesBetween(before, after), bytes);
    EXPECT_EQ(bytes, c.bytes) << c.what;
}

// In the first case the texts differ from their third character on, so writing starts at 47 + 2 =
// 49, and the unchanged point is sent again within the run. In the third, the 4 stands in column
// 10 + 25 = 35, and five bytes of column move replace 24 blanks. In the fourth, the blank after
// "Loan" was there before, so erasing starts at 25.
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
    // A frame without changes gets the reset and the first colours out of the way, so the bytes
    // checked below hold only what the later frames need.
    writer.write(shown, {}, first);
    ScreenImage next = shown;
    writeText(next, 15, 6, "!!", 10, 0);
    writeText(next, 15, 8, "ok");
    next.cursorRow = 15;
    next.cursorColumn = 10;
    // The background is already black, so only the foreground goes from 92 to 32.
    EXPECT_EQ(nextFrame(next), "\x1b[15;6H\x1b[92m!!\x1b[32mok");
    writeText(next, 16, 1, "X", 7, 1);
    next.cursorRow = 17;
    next.cursorColumn = 1;
    // Both colours change and share one control. The resting look comes back before the cursor
    // moves to its last place.
    EXPECT_EQ(nextFrame(next), "\x1b[16;1H\x1b[37;41mX\x1b[32;40m\x1b[17;1H");
}

// After the 7 the cursor is in column 11, the column wanted one row down. Giving the row alone
// takes four bytes, a full placement seven.
TEST_F(FrameWriterTest, DownTheSameColumnOnlyTheRowIsGiven) {
    std::string first;
    writer.write(shown, {}, first);
    ScreenImage next = shown;
    writeText(next, 5, 10, "7");
    next.cursorRow = 6;
    next.cursorColumn = 11;
    EXPECT_EQ(nextFrame(next), "\x1b[5;10H7\x1b[6d");
}

// On eight colours 10 is foreground 2 in bold, so only bold is sent before the glyph. There is no
// control here that ends bold alone: the full reset also drops the colours, and 32;40 must follow
// it.
TEST(FrameWriterBold, GoesOffWithEveryAttributeAndTheColoursComeBack) {
    CellStyle style{ColourModel::Eight, false};
    FrameWriter writer{xtermControls(), style, greenOnBlack};
    ScreenImage before = plainScreen();
    std::string first;
    writer.write(before, {}, first);
    ScreenImage after = before;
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
    CellStyle style{ColourModel::Eight, false};
    TerminalControls controls = xtermControls();
    controls.plain = "\x1b(B\x1b[m";
    // The zero byte stands for padding after the control. It is added to a std::string because a
    // plain literal would end at it, and the expected bytes below are built in the same way.
    controls.background[1] = std::string("\x1b[41m") + '\0';
    FrameWriter writer{controls, style, greenOnBlack};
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

// from is the cell that is written, so the move to be tested starts one column to its right. All
// places count from 1.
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
// is the shortest the terminal has, and a placement is formatted only where
// one is sent.
TEST_P(RelativeMoves, TakeTheShortestMoveTheTerminalHas) {
    const RelativeCase& c = GetParam();
    CellStyle style{ColourModel::Sixteen, false};
    TerminalControls controls = relativeControls();
    // Shared, because the function is copied along with the controls: the copy the writer calls
    // must log into the list read here.
    auto placements = std::make_shared<std::vector<std::pair<int, int>>>();
    controls.cursorTo = [placements](int row, int column) {
        placements->emplace_back(row + 1, column + 1);
        return csi("\x1b[%d;%dH", row + 1, column + 1);
    };
    FrameWriter writer{controls, style, greenOnBlack};
    std::string first;
    writer.write(plainScreen(), {}, first);
    ScreenImage next = plainScreen();
    writeText(next, c.fromRow, c.fromColumn, "x");
    next.cursorRow = c.toRow;
    next.cursorColumn = c.toColumn;
    std::string bytes;
    // Forgets the placements of the first frame, which are not part of the case.
    placements->clear();
    writer.write(next, {{c.fromRow, c.fromColumn}}, bytes);
    EXPECT_EQ(bytes, csi("\x1b[%d;%dH", c.fromRow, c.fromColumn) + "x" + c.bytes) << c.what;
    std::vector<std::pair<int, int>> sent = {{c.fromRow, c.fromColumn}};
    // Among the moves in these cases only a full placement ends in H, so its presence tells
    // whether a second one may have been formatted.
    if (c.bytes.find('H') != std::string::npos) {
        sent.emplace_back(c.toRow, c.toColumn);
    }
    EXPECT_EQ(*placements, sent) << c.what;
}

// The moves start in column 31. To 40 it is nine columns, and ESC [ 9 C is one byte shorter than
// ESC [ 40 G. To 29 two backspaces are enough, but to 20 eleven of them would be longer than the
// five bytes of the column move.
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

// Three cells, with the foreground 7, 7 and 2. The last is a blank, so only its background 44 is
// sent, and the foreground 32 waits for the return to the resting look.
TEST(FrameWriterBlanks, BlankCellsKeepTheForegroundTheyDoNotShow) {
    CellStyle style{ColourModel::Sixteen, false};
    FrameWriter writer{xtermControls(), style, greenOnBlack};
    std::string first;
    writer.write(plainScreen(), {}, first);
    ScreenImage next = plainScreen();
    writeText(next, 3, 10, "A ", 7, 1);
    writeText(next, 3, 12, " ", 2, 4);
    next.cursorRow = 3;
    next.cursorColumn = 13;
    std::string bytes;
    writer.write(next, {{3, 10}, {3, 11}, {3, 12}}, bytes);
    // The blank on blue keeps the white it does not show.
    EXPECT_EQ(bytes, "\x1b[3;10H\x1b[37;41mA \x1b[44m \x1b[32;40m");
}

// The notice on a terminal narrower than it: broken at blanks, a word
// longer than a row cut, as many rows as the terminal has; never scrolled.
TEST(FrameWriterNotice, BreaksAtBlanksOnANarrowTerminal) {
    // shown holds the rows expected from the top, without the blanks at their ends; the rows below
    // them must be empty.
    struct Case {
        int rows;
        int columns;
        std::vector<std::string> shown;
    };
    const std::string notice = "VARNO needs a terminal of at least 80 columns and 25 rows";
    // The notice is 57 characters long and just fits the first case. Up to "80" it takes 37, so at
    // 36 columns that word goes to the next row. With four columns "needs" is cut, and its last
    // letter shares a row with "a". Words that no longer fit in the rows are left out.
    const Case cases[] = {
        {25, 57, {notice}},
        {10, 40, {"VARNO needs a terminal of at least 80", "columns and 25 rows"}},
        {10, 37, {"VARNO needs a terminal of at least 80", "columns and 25 rows"}},
        {10, 36, {"VARNO needs a terminal of at least", "80 columns and 25 rows"}},
        {10,
         10,
         {"VARNO", "needs a", "terminal", "of at", "least 80", "columns", "and 25", "rows"}},
        {3, 10, {"VARNO", "needs a", "terminal"}},
        {10, 4, {"VARN", "O", "need", "s a", "term", "inal", "of", "at", "leas", "t 80"}},
    };
    const CellStyle style{ColourModel::Sixteen, false};
    // Lines of their own start rows of their own.
    const std::string twoLines = "Too small\nMake it larger";
    const Case twoLineCases[] = {
        {5, 40, {"Too small", "Make it larger"}},
        {5, 6, {"Too", "small", "Make", "it", "larger"}},
    };
    const auto check = [&](const std::string& text, const Case& c) {
        FrameWriter writer{xtermControls(), style, greenOnBlack};
        TerminalTraits traits;
        traits.strictEdges = true;
        TerminalModel terminal(c.rows, c.columns, traits);
        std::string bytes;
        writer.writeNotice(text, CellLook{7, 0, false}, c.rows, c.columns, bytes);
        terminal.feed(bytes);
        const std::string where = std::to_string(c.columns) + "x" + std::to_string(c.rows);
        for (int row = 0; row < c.rows; ++row) {
            std::string text = terminal.screen().rowText(row);
            // In a row of blanks nothing is found and npos is returned; adding 1 wraps it to 0, so
            // the whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            const std::string wanted = row < static_cast<int>(c.shown.size())
                                           ? c.shown[static_cast<std::size_t>(row)]
                                           : "";
            EXPECT_EQ(text, wanted) << where << " row " << row + 1;
            // Checked in the empty rows as well, so the background must be black down the whole
            // first column and not only beside the text.
            EXPECT_EQ(terminal.cell(row, 0).background, ShownColour::palette(0)) << where;
        }
        EXPECT_EQ(terminal.problems(), std::vector<std::string>{}) << where;
        // Shows that a text filling the last row, as with three rows of ten columns, does not push
        // the first one off the screen.
        EXPECT_EQ(terminal.scrolls(), 0) << where;
    };
    for (const Case& c : cases) {
        check(notice, c);
    }
    for (const Case& c : twoLineCases) {
        check(twoLines, c);
    }
}

}  // namespace
}  // namespace varno
