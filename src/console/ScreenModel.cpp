/*
 * Keeps a grid of character cells with a 1-based cursor and fills it in runs that end at the row's
 * edge. Filling column 80 leaves the cursor at 81, and the next write calls lineEnd first, which
 * moves down or scrolls. A colour change touches no cell already written, since cells take their
 * colours from blank_ when written or cleared.
 */
#include "console/ScreenModel.h"

#include <algorithm>

namespace varno {

ScreenModel::ScreenModel() {
    clearScreen();
}

Cell* ScreenModel::runStart() {
    if (column_ == pendingWrapColumn) {
        lineEnd();
    }
    return &image_.cells[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)];
}

void ScreenModel::writeText(std::string_view text) {
    while (!text.empty()) {
        Cell* target = runStart();
        // At least 1, as runStart has resolved a pending wrap. From column 78, five characters
        // split into 3 here and 2 on the next line.
        const std::size_t room = static_cast<std::size_t>(pendingWrapColumn - column_);
        const std::size_t count = std::min(room, text.size());
        for (std::size_t k = 0; k < count; ++k) {
            target[k] = blank_;
            target[k].code = static_cast<std::uint8_t>(text[k]);
        }
        column_ += static_cast<int>(count);
        text.remove_prefix(count);
    }
}

void ScreenModel::writeBlanks(int count) {
    while (count > 0) {
        Cell* target = runStart();
        const int run = std::min(pendingWrapColumn - column_, count);
        std::fill(target, target + run, blank_);
        column_ += run;
        count -= run;
    }
}

void ScreenModel::lineEnd() {
    column_ = 1;
    if (row_ < textWindowBottom) {
        ++row_;
    } else {
        // Row 25 comes here too: the window scrolls and the cursor stays on row 25.
        scrollTextWindow();
    }
}

void ScreenModel::scrollTextWindow() {
    // Top to bottom, so that each row is copied before it is overwritten.
    for (int row = 1; row < textWindowBottom; ++row) {
        image_.cells[row - 1] = image_.cells[row];
    }
    image_.cells[textWindowBottom - 1] = blankRow();
    ++scrolls_;
}

void ScreenModel::moveCursor(int row, int column) {
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, screenColumns);
}

void ScreenModel::setColours(int foreground, int background) {
    // Only the low four bits count: 23 gives 7.
    blank_.foreground = static_cast<std::uint8_t>(foreground & 15);
    blank_.background = static_cast<std::uint8_t>(background & 15);
}

std::array<Cell, screenColumns> ScreenModel::blankRow() const {
    std::array<Cell, screenColumns> row;
    row.fill(blank_);
    return row;
}

// One blank row is made and copied into every row.
void ScreenModel::clearScreen() {
    const std::array<Cell, screenColumns> blanks = blankRow();
    for (auto& row : image_.cells) {
        row = blanks;
    }
    row_ = 1;
    column_ = 1;
}

std::string ScreenModel::rowText(int row) const {
    std::string text;
    text.reserve(screenColumns);
    for (const Cell& c : image_.cells[row - 1]) {
        text.push_back(static_cast<char>(c.code));
    }
    return text;
}

const ScreenImage& ScreenModel::image() {
    image_.cursorRow = row_;
    // The wrap stays pending: column_ keeps 81 while the image says 80.
    image_.cursorColumn = std::min(column_, screenColumns);
    return image_;
}

}  // namespace varno
