#pragma once
#include <cstdint>
#include <string>

#include "console/platform/ScreenImage.h"

namespace varno {

// The 25 x 80 screen: cells, cursor and current colours. Rows 1 to 24 (the
// text window) scroll; row 25 never moves. Column 81 is the pending-wrap
// position: the next character written goes first to a new line.
class ScreenModel {
  public:
    static constexpr int textWindowBottom = 24;
    static constexpr int pendingWrapColumn = 81;

    ScreenModel();

    // Writes one character under the cursor in the current colours.
    void writeChar(std::uint8_t code);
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
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    // How many times the text window has scrolled; lets an entry follow its text.
    std::uint64_t scrollCount() const { return scrolls_; }

    const Cell& cell(int row, int column) const { return image_.at(row, column); }
    // The characters of a row, 80 code page 437 bytes.
    std::string rowText(int row) const;
    // The image a terminal shows, with the cursor kept visible in column 80.
    const ScreenImage& image();

  private:
    void scrollTextWindow();

    ScreenImage image_;
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::uint64_t scrolls_ = 0;
};

}  // namespace varno
