#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ScreenImage.h"

namespace varno {

// The 25 x 80 screen: cells, cursor and current colours. Rows 1 to 24 (the
// text window) scroll; row 25 never moves. Column 81 is the pending-wrap
// position: the next character written goes first to a new line.
class ScreenModel {
  public:
    static constexpr int textWindowBottom = 24;
    static constexpr int pendingWrapColumn = 81;

    ScreenModel();

    // Writes one character under the cursor in the current colours. Inline: the
    // program writes every character of every screen through it.
    void writeChar(std::uint8_t code) {
        if (column_ == pendingWrapColumn) {
            lineEnd();
        }
        Cell& target =
            image_.cells[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)];
        target = blank_;
        target.code = code;
        ++column_;
    }
    // Writes the characters one after the other as writeChar does, a row's
    // stretch at a time.
    void writeText(std::string_view text);
    // Writes `count` blanks (none when 0 or less) as writeText does.
    void writeBlanks(int count);
    // Column 1 of the next row, scrolling the text window on row 24.
    void lineEnd();
    void moveCursor(int row, int column);
    void setColours(int foreground, int background);
    // Blanks all rows in the current colours; the cursor goes home.
    void clearScreen();

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // Used width of the current line: 0 at column 1, 80 at the pending wrap.
    int usedWidth() const { return column_ - 1; }
    int foreground() const { return blank_.foreground; }
    int background() const { return blank_.background; }
    // How many times the text window has scrolled; lets an entry follow its text.
    std::uint64_t scrollCount() const { return scrolls_; }

    const Cell& cell(int row, int column) const { return image_.at(row, column); }
    // The characters of a row, 80 code page 437 bytes.
    std::string rowText(int row) const;
    // The image a terminal shows, with the cursor kept visible in column 80.
    const ScreenImage& image();

  private:
    void scrollTextWindow();
    // A row of blanks in the current colours, copied whole into each row cleared.
    std::array<Cell, screenColumns> blankRow() const;
    // The cells from the cursor to the end of its row, after a pending wrap
    // has moved it to a new line.
    Cell* runStart();

    ScreenImage image_;
    int row_ = 1;
    int column_ = 1;
    // A blank in the current colours: every cell written starts from it.
    Cell blank_{' ', 7, 0};
    std::uint64_t scrolls_ = 0;
};

}  // namespace varno
