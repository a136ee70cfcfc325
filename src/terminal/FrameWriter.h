#pragma once
// The one writer of the terminal: the bytes of every frame. A whole screen
// (the first, and every one after a size change) clears the terminal, however
// large, in the screens' black, and draws each row from an absolute
// placement; the notice likewise; otherwise, for each run of changed cells a
// cursor move, the attribute changes and the characters, blanks at the end of
// a row erased, then the cursor where the image has it. The terminal's
// strings are read once and a cursor placement is formatted only where one
// is sent, once, so a frame costs a small part of what weighing every
// possible cursor move would.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScreenImage.h"
#include "terminal/CellStyle.h"
#include "terminal/PaintPlanner.h"

namespace varno {

// The terminal's strings the writer sends, with 0-based rows and columns.
struct TerminalControls {
    // The cursor to a row and column (cup); to a column of its row (hpa)
    // and to a row in its column (vpa), where the terminal has them.
    std::function<std::string(int row, int column)> cursorTo;
    std::function<std::string(int column)> columnTo;
    std::function<std::string(int row)> rowTo;
    // Moves relative to where the cursor stands, each empty (or absent)
    // where the terminal has none: to the first column (cr), one row down
    // (cud1 or ind, never sent on the terminal's last row), one column left
    // (cub1), one or some columns right (cuf1, cuf).
    std::string carriageReturn;
    std::string lineDown;
    std::string left;
    std::string right;
    std::function<std::string(int columns)> rightBy;
    // Erases from the cursor to the end of its row (el), empty where the
    // terminal cannot; and whether the erased cells take the current
    // background (bce), else the terminal's own.
    std::string eraseToEnd;
    bool erasesInColour = false;
    // Clears the whole terminal and homes the cursor (clear).
    std::string clearAll;
    // Whether writing the bottom right cell of the terminal scrolls it (am
    // without xenl): that cell is never written.
    bool cornerScrolls = false;
    // Colours by the number a look gives them (setaf, setab); empty strings
    // on a terminal without colours.
    std::array<std::string, 16> foreground;
    std::array<std::string, 8> background;
    // Bold on (bold), every attribute off (sgr0), the terminal's own
    // colours back (op, may be empty).
    std::string bold;
    std::string plain;
    std::string plainColours;
    // Whether the cursor may move while bold is on (msgr).
    bool movesInBold = true;
};

class FrameWriter {
  public:
    // `resting` is the look the terminal has between frames, the screens'
    // plain green on black; the terminal is cleared in its background. The
    // style outlives the writer.
    FrameWriter(TerminalControls controls, const CellStyle& style, CellLook resting);

    // Appends the bytes that draw `cells` (1-based, row by row, as the
    // paint planner lists them) of `image`, and place the cursor. The
    // cursor starts where the last frame written here left it.
    void write(const ScreenImage& image, const std::vector<CellPlace>& cells, std::string& out);
    // Appends the bytes that clear the whole terminal of `rows` x `columns`
    // and draw every cell of `image` at its top left, each row from an
    // absolute placement: nothing the terminal showed or did before counts.
    void writeWhole(const ScreenImage& image, int rows, int columns, std::string& out);
    // Appends the bytes that clear the whole terminal in `look` and show
    // `text` from its top left, each of its lines ('\n' between them) in as
    // many rows as a narrow terminal needs (broken at blanks where it can
    // be), the cursor after it.
    void writeNotice(std::string_view text, const CellLook& look, int rows, int columns,
                     std::string& out);
    // The terminal was out of the program's hands (stopped, reset): where
    // its cursor stands and its attributes are no longer known.
    void forget();

  private:
    // Every attribute off and the terminal's own colours: the known start
    // of a frame whatever was sent before.
    void startAfresh(std::string& out);
    // Clears the terminal in `ground`; where the cleared cells do not take
    // its background, blanks in it cover the terminal from `fromColumn` of
    // the first `screenRows` rows and the whole of the rows below.
    void clearInLook(const CellLook& ground, int rows, int columns, int fromColumn,
                     std::string& out);
    // Whether clearing leaves the cells in this look's background.
    bool clearsTo(const CellLook& look) const;
    void drawRows(const ScreenImage& image, const std::vector<CellPlace>& cells, std::string& out);
    // The attributes back to the resting look and the cursor where the
    // image has it.
    void finish(const ScreenImage& image, std::string& out);
    struct Cursor {
        // 0-based; a row of -1 is not known (also after the last column,
        // where the terminal waits to wrap).
        int row = -1;
        int column = 0;
    };

    // Writes the changed cells of one row, [first, last) of `cells`.
    void writeRow(const ScreenImage& image, const std::vector<CellPlace>& cells, std::size_t first,
                  std::size_t last, std::string& out);
    // Writes one cell where the cursor stands and moves the cursor on.
    void putCell(const Cell& cell, int row, int column, std::string& out);
    // The cursor to a 0-based row and column, the shortest way of a few:
    // placed, along its row or column, relative to where it stands, or over
    // the cells between written again. A placement is formatted only where
    // it is sent.
    void moveTo(const ScreenImage& image, int row, int column, std::string& out);
    void changeLook(const CellLook& next, std::string& out);
    // The look to write the cell in: a blank shows only its background, so
    // it keeps the foreground and boldness the terminal has where it can.
    CellLook lookToWrite(const Cell& cell);
    // Whether the cell shows as a blank, in its look.
    bool isBlank(const Cell& cell, CellLook& look);
    // Whether the character shows as a blank, learnt once a character.
    bool blankCharacter(std::uint8_t code);
    bool canErase(const CellLook& look) const;
    const std::string& placement(int row, int column);
    // The move kept at `index`, formatted on first use.
    template <typename Format>
    static const std::string& kept(std::vector<std::string>& moves, int index,
                                   const Format& format) {
        std::string& move = moves[static_cast<std::size_t>(index)];
        if (move.empty()) {
            move = format();
        }
        return move;
    }

    TerminalControls controls_;
    const CellStyle& style_;
    // The length of the placement at the top left, the fewest digits a
    // placement has: a move no longer is taken without formatting one.
    std::size_t shortestPlacement_ = 0;
    CellLook resting_;
    CellLook now_;
    Cursor cursor_;
    // Whether the terminal is in the resting look at the start of a frame.
    bool lookKnown_ = false;
    // While a whole screen is drawn: every row starts from a placement.
    bool placeEachRow_ = false;
    // Whether the image's bottom right cell is the terminal's (a terminal
    // of 80 x 25, as far as the last whole screen knew).
    bool screenInCorner_ = true;
    std::vector<CellPlace> whole_;
    // Formatted cursor placements, made on first use.
    std::vector<std::string> placements_;
    std::vector<std::string> columnMoves_;
    std::vector<std::string> rowMoves_;
    std::vector<std::string> rightMoves_;
    // A move made of two strings, or of a repeated one.
    std::string composed_;
    std::string glyph_;
    // By character: 1 a blank, 0 not, -1 not known yet.
    std::array<signed char, 256> blankCharacters_;
    std::string scratch_;
};

}  // namespace varno
